#include "translation/tp_str.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <chrono>

#include "core/shown_names.h"
#include "core/typed_number.h"
#include "translation/language_table.h"
#include "translation/load_batcher.h"
#include "platform/program_folder.h"

namespace kinovar {

namespace {

QString rightTrimmed(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return end == text.size() ? text : text.left(end);
}

// The key a text is looked up by: its first 255 characters, trailing blanks not counting.
QString lookupKey(const QString& text) { return rightTrimmed(text.left(LanguageTable::kFieldLength)); }

int64_t steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TPStr::ProgressWindow& progressWindow() {
  static TPStr::ProgressWindow instance;
  return instance;
}

}  // namespace

TPStr::TPStr() = default;

TPStr& TPStr::instance() {
  static TPStr object;
  return object;
}

void TPStr::TPStrInit(unsigned flags) {
  if (initialized()) TPStrKill();
  SetFlags(flags);
  InitQueues();
  // Every date a picture writes names its month and weekday in the loaded language.
  daytime::setNameLookup(&kinovar::TranslateString);
  if (loadFlag_) {
    DefaultExportName();
    LoadTranslations();
  }
}

void TPStr::TPStrKill() {
  std::lock_guard guard(lock_);
  setFieldDecimalSign(DecimalSign::Point);  // the program speaks English again
  if (initialized_) PrepareExport();
  replacements_.clear();
  notFound_.clear();
  initialized_ = false;
}

void TPStr::SetFlags(unsigned flags) {
  loadFlag_ = (flags & LoadFlag) != 0;
  exportFlag_ = (flags & ExportFlag) != 0;
  offFlag_ = (flags & OffFlag) != 0;
}

QStringList TPStr::notFound() const {
  std::lock_guard guard(lock_);
  QStringList texts(notFound_.cbegin(), notFound_.cend());
  texts.sort();
  return texts;
}

bool TPStr::PrepareExport() {
  std::lock_guard guard(lock_);
  if (!exportFlag_ || notFound_.isEmpty()) return true;
  const QString path = ProgramFolder::resolve(exportPath_.trimmed().isEmpty() ? fullPath_ : exportPath_);
  if (path.isEmpty()) return false;
  QString error;
  if (!LanguageTable::addSources(path, notFound(), &error)) {
    writeLog(QStringLiteral("Error 4: ") + error);
    return false;
  }
  notFound_.clear();
  return true;
}

void TPStr::InitQueues() {
  std::lock_guard guard(lock_);
  replacements_.clear();
  notFound_.clear();
  initialized_ = true;
}

void TPStr::ClearTranslations() {
  std::lock_guard guard(lock_);
  replacements_.clear();
}

void TPStr::SetLanguageFile(const QString& declaredName) { fullPath_ = declaredName; }

void TPStr::DefaultExportName() { fullPath_ = QString::fromLatin1(kDefaultTableName); }

void TPStr::setClock(Clock clock) { clock_ = std::move(clock); }

void TPStr::setProgressWindow(ProgressWindow window) { progressWindow() = std::move(window); }

bool TPStr::initialized() const { return initialized_; }

bool TPStr::switchedOff() const { return offFlag_; }

int TPStr::size() const {
  std::lock_guard guard(lock_);
  return int(replacements_.size());
}

void TPStr::writeLog(const QString& text) const {
  // Every open overwrites the one value, so the log shows the outcome of the last open.
  QSettings log(ProgramFolder::resolve(QString::fromLatin1(kLogFile)), QSettings::IniFormat);
  log.setValue(QStringLiteral("File Error/File Open Error"), text);
  log.sync();
}

bool TPStr::OpenTranslationFile(LanguageTable& table) {
  // Resolved inside the program folder, so a missing table is never created anywhere else.
  const QString path = ProgramFolder::resolve(fullPath_);
  table.close();
  switch (table.open(path)) {
    case LanguageTable::OpenStatus::Opened:
      writeLog(QStringLiteral("None: ") + path);
      return true;
    case LanguageTable::OpenStatus::NotFound: {
      bool created = true;
      QString error;
      if (!LanguageTable::create(path, &error)) {
        writeLog(QStringLiteral("Error 1: %1: %2").arg(path, error));
        created = false;
      }
      if (table.open(path) != LanguageTable::OpenStatus::Opened) {
        writeLog(QStringLiteral("Error 2: %1: %2").arg(path, table.errorText()));
        return false;
      }
      writeLog(QStringLiteral("Error 3: %1: %2").arg(path, table.errorText()));
      return created;
    }
    case LanguageTable::OpenStatus::Failed: break;
  }
  writeLog(QStringLiteral("Error 4: ") + table.errorText());
  return false;
}

void TPStr::LoadTranslations() {
  if (offFlag_ || !initialized_) return;
  LanguageTable table;
  // A table that cannot be opened loads nothing and shows nothing; the log holds the reason.
  if (!OpenTranslationFile(table)) return;

  std::lock_guard guard(lock_);
  const int64_t total = table.count();
  if (total <= 0) return;

  const std::function<void(int)> progress = progressWindow() ? progressWindow()() : nullptr;
  LoadBatcher batcher(total, clock_ ? clock_ : LoadBatcher::Clock(steadyMilliseconds));
  QString source;
  QString replacement;
  const LoadBatcher::ReadOne readOne = [&] {
    // TPStrKill from a window that ran during the load ends it.
    if (!initialized_ || !table.next(&source, &replacement)) return false;
    AddTranslation(source, replacement);  // a blank replacement adds nothing
    return true;
  };
  while (!batcher.complete()) {
    batcher.step(readOne);
    if (progress) {
      progress(batcher.percent());
      QCoreApplication::processEvents();
    }
  }
}

bool TPStr::AddTranslation(const QString& source, const QString& replacement) {
  const QString text = rightTrimmed(replacement);
  if (text.isEmpty()) return false;
  std::lock_guard guard(lock_);
  if (!initialized_) return false;
  // A later record of the same source replaces an earlier one.
  replacements_.insert(lookupKey(source), text);
  return true;
}

QString TPStr::TranslateString(const QString& text) const {
  const QString trimmed = rightTrimmed(text);
  if (trimmed.isEmpty() || !initialized_ || offFlag_) return withoutSense(trimmed);
  std::lock_guard guard(lock_);
  // Checked again under the lock: TPStrKill may have run on another thread meanwhile.
  if (!initialized_) return withoutSense(trimmed);
  const QString key = lookupKey(text);
  const auto found = replacements_.constFind(key);
  if (found != replacements_.cend()) return *found;
  if (exportFlag_) notFound_.insert(key);
  return withoutSense(trimmed);
}

QString TPStr::TranslateListFormat(const QString& format) const {
  if (!initialized_ || offFlag_ || format.isEmpty()) return rightTrimmed(format);
  QString work = format.left(2000);
  // Pictures: "@s40@" asks for "@s40"; other pictures ("@n6@") stay as they are.
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = work.indexOf(QLatin1Char('@'), from);
    if (open < 0) break;
    const qsizetype close = work.indexOf(QLatin1Char('@'), open + 1);
    if (close < 0) break;
    from = close + 1;
    if (work.mid(open, 2).toUpper() != QLatin1String("@S")) continue;
    const QString translated = TranslateString(work.mid(open, close - open));
    work.replace(open, close - open, translated);
    from = open + translated.size() + 1;
  }
  // Titles: the text strictly between each pair of '~'.
  from = 0;
  for (;;) {
    const qsizetype open = work.indexOf(QLatin1Char('~'), from);
    if (open < 0) break;
    const qsizetype close = work.indexOf(QLatin1Char('~'), open + 1);
    if (close < 0) break;
    const QString translated = TranslateString(work.mid(open + 1, close - open - 1));
    work.replace(open + 1, close - open - 1, translated);
    from = open + 1 + translated.size() + 1;
  }
  return rightTrimmed(work);
}

QString TPStr::TranslatePicture(const QString& picture) const {
  if (!initialized_ || offFlag_) return picture;
  QString working = picture.left(40);
  if (!working.startsWith(QLatin1Char('@'))) working.prepend(QLatin1Char('@'));
  if (working.left(2).toUpper() != QLatin1String("@S")) return picture;
  // A table can widen or narrow a text field ("@S20" to "@S30").
  return TranslateString(QStringLiteral("@S") + working.mid(2));
}

QString TranslateString(const QString& text) { return TPStr::instance().TranslateString(text); }

QString translated(const char* english) { return TranslateString(QString::fromLatin1(english)); }

QString translatedSense(const char* senseAndEnglish) { return TranslateString(QString::fromLatin1(senseAndEnglish)); }

QString translatedSense(const QString& senseAndEnglish) { return TranslateString(senseAndEnglish); }

QString withoutSense(const QString& text) {
  // The sense: lower-case words before the first '|' ("time of day|Time"); a message whose lines
  // '|' parts ("This record could not be deleted.|File: %File") starts otherwise.
  if (text.isEmpty() || !text.at(0).isLower() || !text.contains(QLatin1Char('|'))) return text;
  static const QRegularExpression sense(QStringLiteral("^[a-z][a-z ]*\\|(?=.)"));
  const QRegularExpressionMatch match = sense.match(text);
  return match.hasMatch() ? text.mid(match.capturedLength()) : text;
}

QString TranslateListFormat(const QString& format) { return TPStr::instance().TranslateListFormat(format); }

QString LanguageFileName(int languageId) {
  switch (languageId) {
    case 1: return QStringLiteral("lang\\deu.tps");
    case 2: return QStringLiteral("lang\\ita.tps");
    case 3: return QStringLiteral("lang\\fra.tps");
    case 4: return QStringLiteral("lang\\nor.tps");
    case 5: return QStringLiteral("lang\\swe.tps");
    default: return {};
  }
}

void LoadLanguage(int languageId) {
  if (languageId == 0) return;
  TPStr& tpStr = TPStr::instance();
  tpStr.TPStrInit(TPStr::LoadFlag);
  const QString file = LanguageFileName(languageId);
  if (file.isEmpty()) return;  // an unknown language stays English
  // Every language the program speaks besides English writes a decimal comma.
  setFieldDecimalSign(DecimalSign::Comma);
  tpStr.SetLanguageFile(file);
  tpStr.ClearTranslations();
  tpStr.LoadTranslations();
}

}  // namespace kinovar
