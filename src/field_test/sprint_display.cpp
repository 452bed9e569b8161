/*
 * Builds the sprint display's frames and drives its one process-wide serial port. A split time is
 * rounded to hundredths and turned into STX, four ASCII digits and ETX, and the frame is written
 * only while a port is open. Opening reports each failure through a translated prompt.
 */
#include "field_test/sprint_display.h"

#include <QString>
#include <chrono>
#include <cmath>
#include <string>

#include "core/decimal_rounding.h"
#include "translation/tp_str.h"
#include "link/port_paths.h"
#include "link/unit_port.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"

namespace kinovar::field_test {
namespace {

constexpr uint8_t kStx = 0x02, kEtx = 0x03;
constexpr int kLargestShown = 9999;
constexpr size_t kPortBuffer = 128;

PortSettings displaySettings() {
  return PortSettings{.baud = 9600,
                      .dataBits = 7,
                      .parity = 'E',
                      .stopBits = 2,
                      .readTimeout = std::chrono::milliseconds(100),
                      .writeTimeout = std::chrono::milliseconds(100)};
}

void tellFailure(const char* what, const std::string& cause) {
  // The words are translated, the port's own cause is shown as it stands.
  PromptService::tellTranslated(translated(what) + QLatin1Char(' ') +
                                    QString::fromStdString(cause),
                                translated("Kinovar"));
}

}  // namespace

DisplayFrame displayFrame(int value) {
  DisplayFrame frame{kStx, '0', '0', '0', '0', kEtx};
  // Digits are filled from the right, and the zeros of the initial frame stay as leading zeros:
  // 507 gives '0','5','0','7'. A value of 0 or below leaves "0000", and a value above 9999 keeps
  // only its last four digits.
  for (size_t i = 4; i >= 1 && value > 0; --i, value /= 10) frame[i] = uint8_t('0' + value % 10);
  return frame;
}

std::optional<DisplayFrame> displayTimeFrame(float seconds) {
  // Rounded once as the split's decimal reads, as the list beside it and the report round it:
  // 1.005 s, kept as 1.00499999, shows 1.01.
  const double hundredths = roundedScaled(storedDecimal(seconds), 2);
  // The negated test also rejects NaN, for which both comparisons are false.
  if (!(hundredths >= 0 && hundredths <= kLargestShown)) return std::nullopt;
  return displayFrame(int(hundredths));
}

DisplayPort& DisplayPort::instance() {
  static DisplayPort port;
  return port;
}

bool DisplayPort::available(int k) {
  const QString path = comPortPath(k);
  // The path is looked up before k is range-checked. An empty path, or a device that cannot be
  // opened, makes the port unavailable.
  return k >= 1 && k <= kDisplayComPorts && !path.isEmpty() && canOpenTty(path.toStdString());
}

bool DisplayPort::open(int k) {
  close();
  // comPort_ is set before the open can fail, so comPort() reports the last choice even when
  // opening failed.
  comPort_ = k;
  std::string error;
  std::unique_ptr<UnitPort> port = openTtyPort(comPortPath(k).toStdString(), &error, kPortBuffer);
  if (!port) {
    tellFailure(shownText("SetupCommError:"), error);
    return false;
  }
  if (!port->configure(displaySettings())) {
    tellFailure(shownText("SetCommStateError:"), "9600 7E2");  // the port is closed again and never counts as open
    return false;
  }
  port_ = std::move(port);
  return true;
}

void DisplayPort::close() { port_.reset(); }

void DisplayPort::send(const DisplayFrame& frame) {
  // With no open port the frame is dropped without a word. A write's result is ignored.
  if (port_) port_->write(frame.data(), frame.size());
}

void DisplayPort::sendTime(float seconds) {
  if (const auto frame = displayTimeFrame(seconds)) send(*frame);
}

void DisplayPort::sendZero() { send(displayFrame(0)); }

void DisplayPort::sendTest() { send(displayFrame(1234)); }

}  // namespace kinovar::field_test
