// Where the unit is found: the device path of each COM port and of the USB unit. The settings
// under the subkey "Link" override the defaults, which is how the simulated unit is reached:
//   ComPort1 .. ComPort10  device path of COM1 .. COM10 (default /dev/ttyS0 .. /dev/ttyS9)
//   UsbDevice              device path of the USB unit (default: found by its product description)
#pragma once
#include <QString>
#include <QStringList>

namespace kinovar {

inline constexpr int kComPortCount = 10;

// The USB product descriptions of the unit's serial converter, in the order they are tried.
QStringList usbUnitDescriptions();

// The device path of COM port k (1..10); empty for any other k.
QString comPortPath(int k);

// The device paths to try for the USB unit, in order: the "UsbDevice" setting alone when it is
// set, else every serial converter whose product description is one of the unit's, taken in the
// order of the descriptions. sysfsRoot and deviceRoot let tests give trees of their own.
QStringList usbUnitCandidates(const QString& sysfsRoot = QStringLiteral("/sys/class/tty"),
                    const QString& deviceRoot = QStringLiteral("/dev"));

}  // namespace kinovar
