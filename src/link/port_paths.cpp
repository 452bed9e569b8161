/*
 * Finds the device paths the unit may be reached on. A COM port maps to its setting or to
 * /dev/ttyS(k-1). The USB unit maps to its configured path, or else to the ttyUSB/ttyACM devices
 * whose USB product description, read from sysfs, is one of the known descriptions.
 */
#include "link/port_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/settings_store.h"

namespace kinovar {
namespace {

const QString kLinkSubkey = QStringLiteral("Link");

// The product description of the USB device behind a tty, read from sysfs: the tty's "device" is
// the USB interface, whose parent is the device with its "product" file.
QString productOf(const QString& ttyDir) {
  // canonicalFilePath is empty when the "device" link does not resolve, so such a tty gets an
  // empty product.
  const QString device = QFileInfo(ttyDir + QStringLiteral("/device")).canonicalFilePath();
  if (device.isEmpty()) return {};
  // The parent's product is tried first, then one on the device itself; the first file that opens
  // wins, even if it is empty.
  for (const QString& candidate : {device + QStringLiteral("/../product"), device + QStringLiteral("/product")}) {
    QFile file(candidate);
    if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll()).trimmed();
  }
  return {};
}

}  // namespace

QStringList usbUnitDescriptions() {
  return {QStringLiteral("USB <-> Serial"),          QStringLiteral("Kinovar"),
          QStringLiteral("US232B"),                  QStringLiteral("USB HS SERIAL CONVERTER"),
          QStringLiteral("FT245R USB FIFO"),         QStringLiteral("FT232R USB UART")};
}

QString comPortPath(int k) {
  if (k < 1 || k > kComPortCount) return {};
  // For example, k = 3 reads "ComPort3" and defaults to /dev/ttyS2.
  return SettingsStore::readText(kLinkSubkey, QStringLiteral("ComPort%1").arg(k),
                                 QStringLiteral("/dev/ttyS%1").arg(k - 1));
}

QStringList usbUnitCandidates(const QString& sysfsRoot, const QString& deviceRoot) {
  const QString configured = SettingsStore::readText(kLinkSubkey, QStringLiteral("UsbDevice")).trimmed();
  // A configured path is returned alone, without checking that it exists.
  if (!configured.isEmpty()) return {configured};

  const QStringList ttys = QDir(sysfsRoot).entryList(
      {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
      QDir::Name);
  QStringList products;
  // products is parallel to ttys by index; an empty product matches no description.
  for (const QString& tty : ttys) products << productOf(sysfsRoot + QLatin1Char('/') + tty);
  QStringList candidates;
  // Descriptions form the outer loop, so candidates are ordered by description first and by tty
  // name within one.
  for (const QString& description : usbUnitDescriptions())
    for (qsizetype i = 0; i < ttys.size(); ++i)
      if (products[i] == description) candidates << deviceRoot + QLatin1Char('/') + ttys[i];
  return candidates;
}

}  // namespace kinovar
