// The "Copy database" window: the user picks any file of another data folder (typically an
// earlier installation's) and copies that folder's files over this program folder's data
// folder, which is then checked and converted.
#pragma once
#include "platform/help_viewer.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace kinovar::conversion {

class CopyDataFolderWindow : public QDialog {
 public:
  // Asks for a file, starting in `folder`; an empty answer means the user cancelled. Replaced in
  // tests.
  using FileChooser =
      std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>;
  static void setFileChooser(FileChooser chooser);

  explicit CopyDataFolderWindow(QWidget* parent = nullptr);
  ~CopyDataFolderWindow() override;

  // Button "...": asks for a file of the source folder.
  void chooseSource();
  // Button "Copy data".
  void copyData();

  QString statusText() const;
  QString sourcePath() const;
  void setSourcePath(const QString& path);
  // This program folder's data folder.
  const QString& destinationFolder() const { return destination_; }
  // Where the file chooser starts: an earlier installation's data folder, when there is one.
  const QString& suggestedFolder() const { return suggested_; }

 private:
  void setStatus(const QString& text);

  QString destination_;
  QString suggested_;
  QLabel* status_;
  QLineEdit* source_;
  HelpViewer help_;
};

}  // namespace kinovar::conversion
