// Which device files the link may open. A device path comes from the settings, so before the
// link opens it for reading and writing (and configures it) it must be a serial line or the
// far end of a pseudo-terminal: never a regular file, a FIFO, a disk, or a character device whose
// mere opening does something (a watchdog, the pseudo-terminal multiplexer). The kernel's list
// of tty drivers says which device numbers are serial lines.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kinovar {

// One line of /proc/tty/drivers: a driver's major number, its minor range and its type.
struct TtyDriver {
  unsigned major = 0;
  unsigned firstMinor = 0;
  unsigned lastMinor = 0;
  std::string type;  // "serial", "pty:slave", "system", ...
};

// The drivers listed in the text of /proc/tty/drivers; lines that do not parse are skipped.
std::vector<TtyDriver> parseTtyDrivers(std::string_view text);

// Whether a character device with this number is a serial line or a pseudo-terminal's slave end.
// Without a driver list the well-known numbers decide (serial ports, pseudo-terminals, USB
// serial converters).
bool isSerialDevice(dev_t device, const std::vector<TtyDriver>& drivers);

// The check for a path: the number of the character device it names (following symbolic links)
// when that is a serial line; nothing otherwise. Reads /proc/tty/drivers.
std::optional<dev_t> serialDeviceAt(const std::string& path);

}  // namespace kinovar
