#include "link_windows/firmware_download_window.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "translation/tp_str.h"
#include "translation/window_translator.h"
#include "link/unit_link.h"
#include "link_windows/link_windows.h"
#include "link_windows/window_help.h"
#include "platform/window_owner.h"
#include "platform/prompt.h"

namespace kinovar {
namespace {

QString unitModelName(int32_t model) {
  static const char* const kNames[] = {"", "Q62x", "Q71", "Q71x", "Q73", "Q75x", "Q78"};
  return model >= 1 && model <= 6 ? QString::fromLatin1(kNames[model]) : QString::number(model);
}

QLabel* field(QWidget* parent, const QString& name, const char* picture) {
  auto* f = new QLabel(parent);
  f->setObjectName(name);
  f->setProperty(kPictureProperty, QString::fromLatin1(picture));
  return f;
}

// A message whose fixed text is translated and whose value is shown as it stands.
void tellWithValue(const char* text, const QString& value, const char* title = "Error") {
  PromptRequest request;
  request.title = TranslateString(QString::fromLatin1(title));
  request.text = TranslateString(QString::fromLatin1(text)) + QStringLiteral("\n") + value;
  request.icon = PromptIcon::Exclamation;
  request.translateTexts = false;
  PromptService::ask(request);
}

}  // namespace

QString& FirmwareDownloadWindow::chosenFile(FirmwareLoader kind) {
  static QString byteByByte;
  static QString boot;
  return kind == FirmwareLoader::Boot ? boot : byteByByte;
}

FirmwareDownloadWindow::FirmwareDownloadWindow(FirmwareLoader kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
  const bool boot = kind == FirmwareLoader::Boot;
  setWindowTitle(boot ? QStringLiteral("Update VRX program") : QStringLiteral("Update Kinovar program"));

  file_ = new QLineEdit(chosenFile(kind), this);
  file_->setObjectName(QStringLiteral("FILENAME"));
  file_->setReadOnly(true);
  file_->setProperty(kPictureProperty, QStringLiteral("@s64"));
  browse_ = new QPushButton(QStringLiteral("..."), this);
  browse_->setObjectName(QStringLiteral("BUTTONFILE"));
  browse_->setToolTip(QStringLiteral("Press button to load data file to transfer"));
  start_ = new QPushButton(QStringLiteral("Start &data transfer"), this);
  start_->setObjectName(QStringLiteral("BUTTONSTART"));
  start_->setToolTip(QStringLiteral("Press button to start data transfer to Kinovar"));
  start_->setEnabled(false);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  close_->setObjectName(QStringLiteral("BUTTONCLOSE"));
  close_->setToolTip(QStringLiteral("Exit Kinovar programming utility"));
  statusField_ = field(this, QStringLiteral("STATUS"), "@s20");
  toTransfer_ = field(this, QStringLiteral("BYTESTOTRANSFER"), "@n9");
  transferred_ = field(this, QStringLiteral("BYTESTRANSFERRED"), "@n9");
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("PROGRESS"));
  progress_->setRange(0, 1);
  progress_->setValue(0);

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Select file"), this), row, 0);
  grid->addWidget(file_, row, 1);
  grid->addWidget(browse_, row++, 2);
  grid->addWidget(new QLabel(QStringLiteral("Status:"), this), row, 0);
  grid->addWidget(statusField_, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Bytes to transfer:"), this), row, 0);
  grid->addWidget(toTransfer_, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Bytes transferred:"), this), row, 0);
  grid->addWidget(transferred_, row++, 1);
  if (boot) {
    received_ = field(this, QStringLiteral("RECEIVEDTEXT"), "@s7");
    charToSend_ = new QLineEdit(this);
    charToSend_->setObjectName(QStringLiteral("CHAR"));
    charToSend_->setMaxLength(1);
    charToSend_->setProperty(kPictureProperty, QStringLiteral("@s1"));
    auto* sendChar = new QPushButton(QStringLiteral("Send char"), this);
    sendChar->setObjectName(QStringLiteral("BUTTONSENDCHAR"));
    connect(sendChar, &QPushButton::clicked, this, [this] { this->sendChar(); });
    returnedChar_ = field(this, QStringLiteral("RETURNEDCHAR"), "@s1");
    pageAddress_ = field(this, QStringLiteral("PAGEADDRESS"), "@n9");
    errorCounter_ = field(this, QStringLiteral("ERRORCOUNTER"), "@n9");
    grid->addWidget(received_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Char:"), this), row, 0);
    auto* chars = new QHBoxLayout;
    chars->addWidget(charToSend_);
    chars->addWidget(sendChar);
    chars->addWidget(returnedChar_);
    grid->addLayout(chars, row++, 1);
    grid->addWidget(pageAddress_, 2, 2);
    grid->addWidget(errorCounter_, 3, 2);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(progress_);
  layout->addLayout(buttons);

  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, TranslateString(QStringLiteral("Select file")),
                                                      chosenFile(kind_),
                                                      TranslateString(QStringLiteral("All binary files")) +
                                                          QStringLiteral(" (*.bin)"));
    if (!path.isEmpty()) chooseFile(path);
  });
  connect(start_, &QPushButton::clicked, this, [this] { startTransfer(); });
  connect(close_, &QPushButton::clicked, this, [this] { closeByButton(); });

  help_ = std::make_unique<WindowHelp>(this, QStringLiteral("KINOVAR_PROGRAM_DOWNLOAD.htm"));
  TranslateWhenShown(this);
}

FirmwareDownloadWindow::~FirmwareDownloadWindow() = default;

bool FirmwareDownloadWindow::openLink() {
  ResetUnit();
  OpenUsbUnit();
  if (unitLink().unitLinkOpen == 0) return false;
  if (kind_ == FirmwareLoader::ByteByByte) {
    PurgeUnit();
    start_->setEnabled(false);
  }
  return true;
}

void FirmwareDownloadWindow::setStatus(LoaderStatus status) {
  status_ = status;
  statusField_->setText(TranslateString(QString::fromLatin1(loaderStatusText(status))));
  statusField_->repaint();
}

bool FirmwareDownloadWindow::loadImage(const QString& path, FirmwareImage& image) {
  switch (loadFirmwareImage(path.toStdString(), kind_, image)) {
    case FirmwareProblem::None: return true;
    case FirmwareProblem::Unreadable: tellWithValue("The file cannot be read:", path); break;
    case FirmwareProblem::Empty: tellWithValue("The file is empty:", path); break;
    case FirmwareProblem::TooLarge: tellWithValue("The file is too large for the unit:", path); break;
  }
  return false;
}

void FirmwareDownloadWindow::chooseFile(const QString& path) {
  if (!firmwareNameValid(path.toStdString())) {
    PromptService::tell(QStringLiteral("No valid file selected"), QStringLiteral("Error"));
    return;
  }
  FirmwareImage image;
  if (!loadImage(path, image)) return;  // a file no loader may get never wakes the loader
  chosenFile(kind_) = path;
  file_->setText(path);
  start_->setEnabled(false);
  if (!openLink()) {
    setStatus(LoaderStatus::NoContact);
    return;
  }
  setStatus(LoaderStatus::Wait);
  LoaderIo& io = unitLinkLoaderIo();
  if (kind_ == FirmwareLoader::ByteByByte) {
    setStatus(ByteLoader(io).contact());
  } else {
    std::string word;
    setStatus(BootLoader(io).contact(&word));
    received_->setText(QString::fromLatin1(word.data(), int(word.size())));
  }
  start_->setEnabled(status_ == LoaderStatus::Ready);
}

void FirmwareDownloadWindow::showProgress(const LoaderProgress& p) {
  if (p.status != status_) setStatus(p.status);
  progress_->setMaximum(int(std::max<size_t>(p.bytesToTransfer, 1)));
  progress_->setValue(int(p.bytesTransferred));
  toTransfer_->setText(QString::number(p.bytesToTransfer));
  transferred_->setText(QString::number(p.bytesTransferred));
  if (errorCounter_) errorCounter_->setText(QString::number(p.errors));
  progress_->repaint();
  transferred_->repaint();
}

void FirmwareDownloadWindow::startTransfer() {
  const QString path = chosenFile(kind_);
  FirmwareImage image;
  if (!loadImage(path, image)) return;  // read again: what is confirmed is what is sent

  PromptRequest confirm;
  confirm.title = windowTitle();
  confirm.text = TranslateString(QStringLiteral("Load this program into the unit?")) +
                 QStringLiteral("\n\n%1\n%2 %3\n%4 %5")
                     .arg(path, QString::number(image.fileSize), TranslateString(QStringLiteral("bytes")),
                          TranslateString(QStringLiteral("Unit:")), unitModelName(unitLink().kvType));
  confirm.icon = PromptIcon::Question;
  confirm.buttons = ButtonYes | ButtonNo;
  confirm.defaultButton = ButtonNo;
  confirm.translateTexts = false;
  if (PromptService::ask(confirm) != ButtonYes) return;

  close_->setEnabled(false);
  start_->setEnabled(false);
  if (pageAddress_) pageAddress_->setText(QStringLiteral("0"));
  const auto observe = [this](const LoaderProgress& p) { showProgress(p); };
  LoaderIo& io = unitLinkLoaderIo();
  const LoaderStatus end = kind_ == FirmwareLoader::ByteByByte ? ByteLoader(io).transfer(image.bytes, observe)
                                                               : BootLoader(io).transfer(image.bytes, observe);
  setStatus(end);
  close_->setEnabled(true);
  if (!loaderSucceeded(end)) {
    tellWithValue("The program was not loaded completely. Load it again before the unit is used.",
                  TranslateString(QString::fromLatin1(loaderStatusText(end))), "Kinovar");
  }
}

void FirmwareDownloadWindow::sendChar() {
  const QString text = charToSend_->text();
  if (text.isEmpty()) return;
  uint8_t answer = 0;
  returnedChar_->clear();
  if (BootLoader(unitLinkLoaderIo()).sendChar(uint8_t(text.at(0).toLatin1()), answer))
    returnedChar_->setText(QString(QChar(answer)));
  else
    setStatus(LoaderStatus::TimeoutError);
}

void FirmwareDownloadWindow::closeByButton() {
  if (kind_ == FirmwareLoader::Boot) BootLoader(unitLinkLoaderIo()).leave();
  accept();
}

namespace {
void runDownload(FirmwareLoader kind) {
  FirmwareDownloadWindow window(kind, dialogOwner());
  if (!window.openLink()) return;  // the link has said "Kinovar is not connected"
  window.setWindowModality(Qt::WindowModal);
  window.exec();
}
}  // namespace

void KinovarDownload_V4() { runDownload(FirmwareLoader::ByteByByte); }
void KV5_Download() { runDownload(FirmwareLoader::Boot); }

}  // namespace kinovar
