/*
 * Decides whether a path names a serial line. serialDeviceAt stats the path, reads the kernel's
 * driver list, parses it with parseTtyDrivers, and passes both to isSerialDevice. That function
 * matches the device's major and minor numbers against each driver's range. An empty list falls
 * back to a fixed set of well-known numbers.
 */
#include "link/tty_device.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace kinovar {
namespace {

bool parseNumber(std::string_view text, unsigned& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: "12x" stops early and is rejected, and empty text fails in from_chars.
  return error == std::errc() && end == text.data() + text.size();
}

bool usableType(const std::string& type) { return type == "serial" || type == "pty:slave"; }

// The numbers of serial ports (4, from minor 64), pseudo-terminal slaves (136-143), ACM modems
// (166) and USB serial converters (188), when the kernel's list cannot be read.
bool wellKnownSerial(unsigned major, unsigned minor) {
  return (major == 4 && minor >= 64) || (major >= 136 && major <= 143) || major == 166 || major == 188;
}

}  // namespace

std::vector<TtyDriver> parseTtyDrivers(std::string_view text) {
  std::vector<TtyDriver> drivers;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, path, major, minors, type;
    // A line with fewer than five fields, such as a header, is skipped.
    if (!(fields >> name >> path >> major >> minors >> type)) continue;
    TtyDriver driver;
    driver.type = type;
    const size_t dash = minors.find('-');
    const std::string_view first = std::string_view(minors).substr(0, dash);
    // "64-111" gives first 64 and last 111; "5" has no dash, so both ends are 5.
    const std::string_view last = dash == std::string::npos ? first : std::string_view(minors).substr(dash + 1);
    if (!parseNumber(major, driver.major) || !parseNumber(first, driver.firstMinor) ||
        !parseNumber(last, driver.lastMinor))
      continue;
    drivers.push_back(driver);
  }
  return drivers;
}

bool isSerialDevice(dev_t device, const std::vector<TtyDriver>& drivers) {
  const unsigned maj = ::major(device);
  const unsigned min = ::minor(device);
  // A list that could not be read, or in which no line parsed, is empty and leads here.
  if (drivers.empty()) return wellKnownSerial(maj, min);
  for (const TtyDriver& d : drivers)
    if (d.major == maj && min >= d.firstMinor && min <= d.lastMinor) return usableType(d.type);
  return false;
}

std::optional<dev_t> serialDeviceAt(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
  std::ifstream list("/proc/tty/drivers");
  std::stringstream text;
  // If the file cannot be opened, the text stays empty and the well-known numbers decide.
  if (list) text << list.rdbuf();
  if (!isSerialDevice(info.st_rdev, parseTtyDrivers(text.str()))) return std::nullopt;
  return info.st_rdev;
}

}  // namespace kinovar
