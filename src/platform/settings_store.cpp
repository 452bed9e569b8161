/*
 * Holds all settings in one QSettings INI object behind a single mutex. That object is created on
 * first use, from the file KINOVAR_SETTINGS names or else the per-user file. Each subkey and name
 * is mapped by keyOf to a slash-separated path under kRootKey. Every value is stored as text: the
 * number writers format into text, and the number readers parse back what readText returns.
 */
#include "platform/settings_store.h"

#include <QSettings>
#include <memory>
#include <mutex>

namespace kinovar {

namespace {

// This mutex is not recursive, so readInt and readReal lock only through readText; taking it twice
// would deadlock.
std::mutex storeMutex;

// Every caller already holds storeMutex.
std::unique_ptr<QSettings>& store() {
  static std::unique_ptr<QSettings> settings;
  if (!settings) {
    // The variable is read only when the store is first made; after that, only redirect() changes
    // the file.
    const QString file = qEnvironmentVariable("KINOVAR_SETTINGS");
    if (file.isEmpty())
      settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Tavrix"), QStringLiteral("Kinovar"));
    else
      settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
  }
  return settings;
}

// QSettings separates groups with '/', so each backslash of kRootKey and of the subkey becomes a
// group level: subkey "Forms\Main" with name "Width" gives <root>/Forms/Main/Width.
QString keyOf(const QString& subkey, const QString& name) {
  QString path = QString::fromLatin1(SettingsStore::kRootKey) + QLatin1Char('\\') + subkey;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path + QLatin1Char('/') + name;
}

}  // namespace

void SettingsStore::redirect(const QString& iniFile) {
  std::lock_guard lock(storeMutex);
  // The old file is synced first, so pending writes reach its disk file before it is replaced.
  if (store()) store()->sync();
  if (iniFile.isEmpty())
    store() = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                          QStringLiteral("Tavrix"), QStringLiteral("Kinovar"));
  else
    store() = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

QString SettingsStore::fileName() {
  std::lock_guard lock(storeMutex);
  return store()->fileName();
}

QString SettingsStore::readText(const QString& subkey, const QString& name, const QString& fallback) {
  std::lock_guard lock(storeMutex);
  const QVariant value = store()->value(keyOf(subkey, name));
  // Only a missing key gives the fallback; a stored empty text reads as empty.
  return value.isValid() ? value.toString() : fallback;
}

int64_t SettingsStore::readInt(const QString& subkey, const QString& name, int64_t fallback) {
  // "42" gives 42, "3.9" gives 3, "-3.9" gives -3, while "" or "abc" gives the fallback.
  const QString text = readText(subkey, name).trimmed();
  if (text.isEmpty()) return fallback;
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  if (ok) return value;
  // A real stored where a whole number is read keeps its whole part, as a registry reader would.
  const double real = text.toDouble(&ok);
  return ok ? int64_t(real) : fallback;
}

double SettingsStore::readReal(const QString& subkey, const QString& name, double fallback) {
  const QString text = readText(subkey, name).trimmed();
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? value : fallback;
}

bool SettingsStore::contains(const QString& subkey, const QString& name) {
  std::lock_guard lock(storeMutex);
  return store()->contains(keyOf(subkey, name));
}

void SettingsStore::writeText(const QString& subkey, const QString& name, const QString& value) {
  std::lock_guard lock(storeMutex);
  store()->setValue(keyOf(subkey, name), value);
}

void SettingsStore::writeInt(const QString& subkey, const QString& name, int64_t value) {
  writeText(subkey, name, QString::number(qlonglong(value)));
}

void SettingsStore::writeReal(const QString& subkey, const QString& name, double value) {
  // Written with 15 significant digits, so 0.1 is stored as "0.1" rather than a longer binary
  // expansion.
  writeText(subkey, name, QString::number(value, 'g', 15));
}

void SettingsStore::remove(const QString& subkey, const QString& name) {
  std::lock_guard lock(storeMutex);
  store()->remove(keyOf(subkey, name));
}

void SettingsStore::sync() {
  std::lock_guard lock(storeMutex);
  store()->sync();
}

}  // namespace kinovar
