// TPStr: the one translation object of the program. The user interface is written in English;
// with another language configured, TPStr loads that language's table of source texts and
// replacements, and every text shown to the user passes through it.
//
// The object's lock is re-entrant and is held for a whole load, its progress window included, so
// a window that asks for a text during the load gets it once the load has ended.
// The service links no widgets: the windows' translator is presenters/window_translator.h.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kinovar {

class LanguageTable;

class TPStr {
 public:
  enum Flag : unsigned {
    LoadFlag = 0x01,    // load the language table while initialising
    ExportFlag = 0x02,  // keep the texts that have no translation and write them out at release
    OffFlag = 0x10,     // translation switched off: texts pass through unchanged
  };

  // Milliseconds from any fixed origin; paces the load (tests give their own).
  using Clock = std::function<int64_t()>;

  // The declared names of the translation log and of the table loaded when no language file
  // has been named; both live in the program folder.
  static constexpr const char* kLogFile = ".\\VAVOErr.LOG";
  static constexpr const char* kDefaultTableName = "\\VAVO_.STR";

  TPStr();
  TPStr(const TPStr&) = delete;
  TPStr& operator=(const TPStr&) = delete;

  // The program's one object.
  static TPStr& instance();

  // Sets the object up with `flags`; with LoadFlag the table named by DefaultExportName is
  // loaded at once (it is created empty when missing).
  void TPStrInit(unsigned flags);
  // Releases the translations, writing out the texts kept without a translation first (ExportFlag):
  // afterwards every text passes unchanged.
  void TPStrKill();
  void SetFlags(unsigned flags);
  // Makes the translations available (empty): lookups may run.
  void InitQueues();
  void ClearTranslations();

  // Names the language table by its declared name ("lang\deu.tps").
  void SetLanguageFile(const QString& declaredName);
  void DefaultExportName();
  const QString& languageFile() const { return fullPath_; }
  // Names the table the texts without a translation go to; empty: the language table itself.
  void SetExportFile(const QString& path) { exportPath_ = path; }

  // The texts asked for and not found while ExportFlag is set, each by its first 255 characters.
  QStringList notFound() const;
  // Writes the texts kept without a translation into the export table (a language table: each
  // text a record with a blank replacement, added when the table lacks it) and forgets them.
  // False when the table cannot be written; the texts are kept then.
  bool PrepareExport();

  // Opens the language table for loading; logs the outcome to kLogFile. A missing table is
  // created empty.
  bool OpenTranslationFile(LanguageTable& table);
  // Reads the language table into memory under a progress window shown while there are records.
  void LoadTranslations();
  // Adds or replaces one pair; false when nothing was added (blank replacement, not initialised).
  bool AddTranslation(const QString& source, const QString& replacement);

  // The replacement of `text` (exact, case-sensitive, trailing blanks ignored, first 255
  // characters), or the text without its trailing blanks.
  QString TranslateString(const QString& text) const;
  // Translates the "~title~" parts and the "@s...@" pictures of a list format.
  QString TranslateListFormat(const QString& format) const;
  // The display picture of an entry, spin box, combo box or variable string: "@s" pictures are
  // looked up as "@S..."; any other picture is returned unchanged.
  QString TranslatePicture(const QString& picture) const;

  bool initialized() const;
  bool switchedOff() const;
  int size() const;

  void setClock(Clock clock);

  // The progress window of a load: opened when a load with records begins, it returns the
  // function the load tells each percent to; that function closes the window when it goes.
  // Installed by the program (presenters/presenters.h); without it a load shows nothing.
  using ProgressWindow = std::function<std::function<void(int percent)>()>;
  static void setProgressWindow(ProgressWindow window);
  std::recursive_mutex& lock() const { return lock_; }

 private:
  void writeLog(const QString& text) const;

  mutable std::recursive_mutex lock_;
  std::atomic<bool> initialized_{false};
  bool loadFlag_ = false;
  std::atomic<bool> exportFlag_{false};
  std::atomic<bool> offFlag_{false};
  QString fullPath_;
  QString exportPath_;
  QHash<QString, QString> replacements_;
  mutable QSet<QString> notFound_;
  Clock clock_;
};

// The program's translation through TPStr::instance(), for every window and message.
QString TranslateString(const QString& text);
// A literal of the source, translated: the one helper for a fixed English text the user sees.
QString translated(const char* english);
// A short text with two senses in English ("No": the answer, or a column of running numbers;
// "Time": a duration, or the time of day) whose senses other languages put in different words:
// the text names its sense in lower-case words before a '|' ("running number|No") and is the
// catalogue's text, so each sense has a translation of its own; without a translation the part
// after the '|' is shown. TranslateString reads such a text so wherever it is shown (a window's
// controls, a layout table's titles, a report); translatedSense names the intent at a literal.
QString translatedSense(const char* senseAndEnglish);
QString translatedSense(const QString& senseAndEnglish);
// `text` without the sense it names before a '|', if it names one.
QString withoutSense(const QString& text);
QString TranslateListFormat(const QString& format);

// The language table of a LanguageId: 1 "lang\deu.tps", 2 ita, 3 fra, 4 nor, 5 swe; empty for
// any other value.
QString LanguageFileName(int languageId);

// The start-up load of the language of `languageId` into TPStr::instance(): nothing for 0
// (English); otherwise the object is set up to load, pointed at the language table, and loaded,
// and number fields read and show the language's decimal comma (core/typed_number.h) until
// TPStrKill.
void LoadLanguage(int languageId);

}  // namespace kinovar
