// "Data file import" (DataFileImport, menu "&Import Data"): brings the tests of an exchange file
// into the database. The run itself is exchange::ExchangeImport; this window chooses the file,
// asks the run's questions with message boxes and "Synchronize Groups", shows its progress line
// and counters, and tells once what was left out.
#pragma once
#include "exchange/exchange_import.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kinovar::file_windows {

// The file chooser of the window (title, start folder, masks); returns the path, empty when
// cancelled. Tests replace it.
using ImportFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                                                const QString& filter)>;
void setImportFileChooser(ImportFileChooser chooser);

// The chooser's masks: each kind's text with both spellings of its extension, in the chooser's order.
QString importFileFilter();
// The questions of the person and exercise checks, translated.
QString samePersonQuestion(const tables::Record& database, const tables::Record& file);
QString sameExerciseQuestion(const tables::Record& database, const tables::Record& file);

class DataFileImportWindow : public QDialog, private exchange::ImportDialogue {
 public:
  explicit DataFileImportWindow(QWidget* parent);
  ~DataFileImportWindow() override;

  // "Start file import".
  void startImport();

 private:
  void lookupFile();
  void setInfo(const QString& line);

  bool samePerson(const tables::Record& database, const tables::Record& file) override;
  bool sameExercise(const tables::Record& database, const tables::Record& file) override;
  void synchroniseGroups(std::vector<exchange::GroupRow> database, std::vector<exchange::GroupRow> file) override;
  void info(const QString& line) override;
  void duplicatesFound(int count) override;
  void imported(int count) override;

  QLabel* info_ = nullptr;
  QGroupBox* duplicateGroup_ = nullptr;
  QLabel* duplicates_ = nullptr;
  QGroupBox* importedGroup_ = nullptr;
  QLabel* imported_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  bool keepDuplicates_ = false;
};

void DataFileImport(QWidget* parent);

}  // namespace kinovar::file_windows
