/*
 * Builds and runs the modal "Com port for display" dialog on the shared display port. Five port
 * radios, a Test Display button and OK are laid out first. The radios and the button are then
 * enabled from the port's state at opening. A click on a radio opens that port at once. The help
 * viewer is started before the dialog runs and killed once exec() returns.
 */
#include "field_windows/display_port_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "field_test/sprint_display.h"
#include "platform/help_viewer.h"
#include "testkit/window_controls.h"
#include "presenters/window_translator.h"

namespace kinovar::field_windows {

void SelectCom2(QWidget* parent) {
  using field_test::DisplayPort;
  DisplayPort& port = DisplayPort::instance();
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SelectCom2"));
  dialog.setWindowTitle(translated("Com port for display"));
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"));
  auto* layout = new QVBoxLayout(&dialog);
  QButtonGroup* ports = nullptr;
  // The loop below looks the radios up by the ids 1 to kDisplayComPorts, so the group filled here
  // must hold them under those ids.
  QGroupBox* box = testkit::radios("COMMPORT", "", {"COM1", "COM2", "COM3", "COM4", "COM5"}, ports, &dialog);
  layout->addWidget(box);
  QPushButton* test = testkit::button("BUTTONTESTCOM2", "Test Display", &dialog, [&port] { port.sendTest(); });
  layout->addWidget(test);
  layout->addWidget(testkit::button("BUTTON1", "OK", &dialog, [&dialog] { dialog.accept(); }));
  // The open port's radio is usable and chosen; the others as far as they can be opened now.
  for (int k = 1; k <= field_test::kDisplayComPorts; ++k) {
    QAbstractButton* radio = ports->button(k);
    const bool open = port.isOpen() && port.comPort() == k;
    radio->setEnabled(open || DisplayPort::available(k));
    radio->setChecked(open);
  }
  test->setEnabled(port.isOpen());
  // Each click opens the clicked port straight away, and Test Display follows whether that open
  // left the port open.
  QObject::connect(ports, &QButtonGroup::idClicked, &dialog, [&port, test](int k) {
    port.open(k);
    test->setEnabled(port.isOpen());
  });
  TranslateWhenShown(&dialog);
  dialog.exec();
  // exec() blocks until the dialog closes, so the help viewer lives exactly as long as the dialog.
  help.Kill();
}

}  // namespace kinovar::field_windows
