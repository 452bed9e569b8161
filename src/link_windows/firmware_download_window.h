// "Update Kinovar program" (the byte-by-byte loader) and "Update VRX program" (the boot loader):
// a program image chosen by the user is checked, confirmed, and loaded into the USB unit. The link
// start, the loader contact and the transfer run on the link worker: the window stays alive, shows
// the progress on its timer, and Cancel stops a transfer at the next byte.
#pragma once
#include <QDialog>
#include <QTimer>
#include <memory>

#include "link/firmware_image.h"
#include "link/link_worker.h"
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

  // Reopens the USB link (queued); a link that does not open is said and closes the window.
  LinkTicket openLink();
  // Takes the file the user picked: checks its name and contents, then contacts the loader.
  void chooseFile(const QString& path);
  // "Start &data transfer": confirms file and unit, then loads the image.
  void startTransfer();
  // "Cancel": stops the contact or the transfer under way.
  void cancel();
  // "Send char" (boot loader): one character to the loader and its answer.
  void sendChar();
  // The close button.
  void closeByButton();

  LoaderStatus status() const { return status_; }
  // Whether a contact or a transfer is under way.
  bool busy() const { return busy_; }
  // The file chosen last for each loader; kept while the program runs.
  static QString& chosenFile(FirmwareLoader kind);

  // While the unit is busy the window does not close: Escape and the close box cancel instead.
  void reject() override;

 private:
  void build();
  bool loadImage(const QString& path, FirmwareImage& image);
  void contact();
  void setStatus(LoaderStatus status);
  void showProgress();
  void setBusy(bool busy);
  void transferEnded();

  FirmwareLoader kind_;
  LoaderStatus status_ = LoaderStatus::Blank;
  bool busy_ = false;
  LinkTicket job_;
  std::shared_ptr<SharedLoaderProgress> progress_ = std::make_shared<SharedLoaderProgress>();
  QTimer timer_;
  std::unique_ptr<WindowHelp> help_;
  QLineEdit* file_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* statusField_ = nullptr;
  QLabel* toTransfer_ = nullptr;
  QLabel* transferred_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  // Boot loader only.
  QLabel* received_ = nullptr;
  QLineEdit* charToSend_ = nullptr;
  QPushButton* sendChar_ = nullptr;
  QLabel* returnedChar_ = nullptr;
  QLabel* pageAddress_ = nullptr;
  QLabel* errorCounter_ = nullptr;
};

}  // namespace kinovar
