// The settings store: every setting is a text value under "SOFTWARE\Tavrix\Kinovar\<subkey>"
// of the current user, kept in an INI file. A missing value reads as the caller's default and
// defaults are never written unless a window writes all its values back.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kinovar {

class SettingsStore {
 public:
  static constexpr const char* kRootKey = "SOFTWARE\\Tavrix\\Kinovar";

  // Points the store at an INI file (tests, or KINOVAR_SETTINGS); empty restores the default
  // file of the current user.
  static void redirect(const QString& iniFile);
  static QString fileName();

  static QString readText(const QString& subkey, const QString& name, const QString& fallback = {});
  static int64_t readInt(const QString& subkey, const QString& name, int64_t fallback = 0);
  static double readReal(const QString& subkey, const QString& name, double fallback = 0.0);
  static bool contains(const QString& subkey, const QString& name);

  static void writeText(const QString& subkey, const QString& name, const QString& value);
  static void writeInt(const QString& subkey, const QString& name, int64_t value);
  static void writeReal(const QString& subkey, const QString& name, double value);
  static void remove(const QString& subkey, const QString& name);

  // Writes pending changes to disk.
  static void sync();
};

}  // namespace kinovar
