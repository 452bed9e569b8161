#include "tables/name_variables.h"

#include <mutex>

namespace kinovar::tables {

namespace {

// Set by start-up on the GUI thread, read wherever a table opens (the unit reader included).
std::mutex languageMutex;
QString languageCode = QStringLiteral("   ");

QString withCode(QLatin1StringView stem) {
  QString name = stem + LanguageCode();
  while (name.endsWith(u' ')) name.chop(1);
  return name;
}

}  // namespace

void setLanguageCode(const QString& code) {
  const std::lock_guard lock(languageMutex);
  languageCode = code.left(3).leftJustified(3, u' ');
}

QString LanguageCode() {
  const std::lock_guard lock(languageMutex);
  return languageCode;
}

QString StdFileName() { return withCode(QLatin1StringView(R"(lang\STD)")); }
QString SportFileName() { return withCode(QLatin1StringView(R"(lang\SPO)")); }

}  // namespace kinovar::tables
