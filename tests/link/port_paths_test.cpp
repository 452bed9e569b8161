/*
 * Checks how port_paths turns a sysfs-like tree and the Link settings into device paths.
 * usbUnitCandidates matches each tty's USB product description, and a UsbDevice setting replaces
 * the scan. comPortPath maps COM 1 to 10 onto ttyS0 to ttyS9 unless a ComPortN setting names
 * another path.
 */
#include "link/port_paths.h"

#include <QDir>
#include <QFile>

#include "platform/settings_store.h"
#include "support/temp_home.h"

namespace kinovar::testing {
namespace {

// A sysfs-like tree: class/tty/<tty>/device -> the USB interface, whose parent holds "product".
void addTty(const TempHome& home, const QString& tty, const QString& product) {
  // The product file sits in the parent of the interface folder that class/tty/<tty>/device links
  // to, so a finder reaches it by following the link and reading one level up.
  const QString usb = home.path(QStringLiteral("devices/") + tty);
  QDir().mkpath(usb + QStringLiteral("/interface"));
  QFile file(usb + QStringLiteral("/product"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(product.toUtf8() + "\n");
  QDir().mkpath(home.path(QStringLiteral("class/tty/") + tty));
  QFile::link(usb + QStringLiteral("/interface"), home.path(QStringLiteral("class/tty/%1/device").arg(tty)));
}

TEST(PortPaths, UsbUnitFoundByDescriptionInTheirOrder) {
  TempHome home;
  addTty(home, QStringLiteral("ttyUSB0"), QStringLiteral("FT232R USB UART"));
  addTty(home, QStringLiteral("ttyUSB1"), QStringLiteral("Some modem"));
  addTty(home, QStringLiteral("ttyUSB2"), QStringLiteral("Kinovar"));
  const QString sysfs = home.path(QStringLiteral("class/tty"));
  // Only the converter and the unit descriptions count, and the modem is left out. ttyUSB2 comes
  // before ttyUSB0, so matches are ordered by description, not by tty number.
  EXPECT_EQ(usbUnitCandidates(sysfs, QStringLiteral("/dev")),
            (QStringList{QStringLiteral("/dev/ttyUSB2"), QStringLiteral("/dev/ttyUSB0")}));

  // A saved UsbDevice path is returned alone, without any scan results.
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QStringLiteral("/tmp/unit"));
  EXPECT_EQ(usbUnitCandidates(sysfs, QStringLiteral("/dev")), QStringList{QStringLiteral("/tmp/unit")});
}

TEST(PortPaths, NoConverterNoCandidate) {
  TempHome home;
  // A sysfs folder that does not exist yields an empty list rather than an error.
  EXPECT_TRUE(usbUnitCandidates(home.path(QStringLiteral("missing")), QStringLiteral("/dev")).isEmpty());
}

TEST(PortPaths, ComPortsMapToDevicePaths) {
  TempHome home;
  EXPECT_EQ(comPortPath(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(comPortPath(10), QStringLiteral("/dev/ttyS9"));
  // 0 and 11 fall outside the ten ports and give an empty path.
  EXPECT_TRUE(comPortPath(0).isEmpty());
  EXPECT_TRUE(comPortPath(11).isEmpty());
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort4"), QStringLiteral("/dev/ttyUSB3"));
  EXPECT_EQ(comPortPath(4), QStringLiteral("/dev/ttyUSB3"));
}

}  // namespace
}  // namespace kinovar::testing
