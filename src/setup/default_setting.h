// DefaultSetting, the window "Global application setup" of the menu item "&System setup": the
// load unit, the language (for the next start), the unit model and COM port, the export folder and
// export file names, the reset of stored window places and the copy of a data folder. Every change
// is stored at once; there is no cancel.
#pragma once
#include <QDialog>
#include <functional>

#include "platform/help_viewer.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace kinovar {

class ProcedureScope;

class DefaultSettingWindow : public QDialog {
  Q_OBJECT
 public:
  // The folder dialog: the folder chosen, or an empty text when cancelled. Replaced in tests.
  using FolderChooser = std::function<QString(QWidget* parent, const QString& title, const QString& folder)>;
  static void setFolderChooser(FolderChooser chooser);

  explicit DefaultSettingWindow(QWidget* parent = nullptr);
  ~DefaultSettingWindow() override;

 private:
  void chooseLoadUnit(int unit);
  void chooseLanguage(int choice);
  void callWindow(const char* procedure);
  void chooseExportFolder();
  void takeTypedExportFolder();
  void showPortButton();

  std::unique_ptr<ProcedureScope> scope_;
  HelpViewer help_;
  QButtonGroup* loadUnits_ = nullptr;
  QButtonGroup* languages_ = nullptr;
  QPushButton* portButton_ = nullptr;
  QLineEdit* exportPath_ = nullptr;
};

// Runs the window on the caller's logical thread until it closes.
bool DefaultSetting(QWidget* parent);

}  // namespace kinovar
