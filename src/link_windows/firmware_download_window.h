// "Update Kinovar program" (the byte-by-byte loader) and "Update VRX program" (the boot loader):
// a program image chosen by the user is checked, confirmed, and loaded into the USB unit.
#pragma once
#include <QDialog>
#include <memory>

#include "link/firmware_image.h"
#include "link/program_loaders.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kinovar {

class WindowHelp;

class FirmwareDownloadWindow : public QDialog {
 public:
  explicit FirmwareDownloadWindow(FirmwareLoader kind, QWidget* parent = nullptr);
  ~FirmwareDownloadWindow() override;

  // Reopens the USB link; false when it did not open (the window then has nothing to do).
  bool openLink();
  // Takes the file the user picked: checks its name and contents, then contacts the loader.
  void chooseFile(const QString& path);
  // "Start &data transfer": confirms file and unit, then loads the image.
  void startTransfer();
  // "Send char" (boot loader): one character to the loader and its answer.
  void sendChar();
  // The close button.
  void closeByButton();

  LoaderStatus status() const { return status_; }
  // The file chosen last for each loader; kept while the program runs.
  static QString& chosenFile(FirmwareLoader kind);

 private:
  bool loadImage(const QString& path, FirmwareImage& image);
  void setStatus(LoaderStatus status);
  void showProgress(const LoaderProgress& progress);

  FirmwareLoader kind_;
  LoaderStatus status_ = LoaderStatus::Blank;
  std::unique_ptr<WindowHelp> help_;
  QLineEdit* file_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* statusField_ = nullptr;
  QLabel* toTransfer_ = nullptr;
  QLabel* transferred_ = nullptr;
  QProgressBar* progress_ = nullptr;
  // Boot loader only.
  QLabel* received_ = nullptr;
  QLineEdit* charToSend_ = nullptr;
  QLabel* returnedChar_ = nullptr;
  QLabel* pageAddress_ = nullptr;
  QLabel* errorCounter_ = nullptr;
};

}  // namespace kinovar
