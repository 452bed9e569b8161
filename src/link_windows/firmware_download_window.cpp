/*
 * Runs one of two firmware loaders, byte by byte or boot, against a USB unit from a modal window.
 * Opening queues a reset and a USB open, plus a purge for the byte loader, and the window closes
 * itself if that fails. Choosing a file checks and loads the image, reopens the link the same way
 * and runs the loader's contact step on the link worker; only a Ready status enables Start. Start
 * reads the file again, asks for confirmation and runs the transfer as a link job that writes into
 * the shared progress_, which a 100 ms timer shows. job_ holds the latest job's ticket, so Cancel,
 * Escape and the destructor cancel that job.
 */
#include "link_windows/firmware_download_window.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/link_plan.h"
#include "link/unit_link.h"
#include "link_windows/link_windows.h"
#include "link_windows/window_help.h"
#include "platform/prompt.h"
#include "presenters/window_owner.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"

namespace kinovar {
namespace {

QString unitModelName(int32_t model) {
  static const char* const kNames[] = {"", "Q62x", "Q71", "Q71x", "Q73", "Q75x", "Q78"};
  // Models 1 to 6 get their names; any other value, 0 included, is shown as its number.
  return model >= 1 && model <= 6 ? QString::fromLatin1(kNames[model]) : QString::number(model);
}

QLabel* field(QWidget* parent, const QString& name, const char* picture) {
  auto* f = new QLabel(parent);
  f->setObjectName(name);
  f->setProperty(kPictureProperty, QString::fromLatin1(picture));
  return f;
}

// The tip is optional, and no tool tip is set when it is null.
QPushButton* button(QWidget* parent, const char* name, const char* text, const char* tip = nullptr) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  if (tip) b->setToolTip(QString::fromLatin1(tip));
  return b;
}

// A message whose fixed text is translated and whose value is shown as it stands.
void tellWithValue(const char* text, const QString& value, const char* title = "Error") {
  PromptService::tellTranslated(translated(text) + QStringLiteral("\n") + value,
                                translated(title));
}

}  // namespace

// Function-local statics keep one path per loader kind for the whole process, so a reopened window
// starts at the last file chosen for its kind. chooseFile writes the path through this reference.
QString& FirmwareDownloadWindow::chosenFile(FirmwareLoader kind) {
  static QString byteByByte;
  static QString boot;
  return kind == FirmwareLoader::Boot ? boot : byteByByte;
}

FirmwareDownloadWindow::FirmwareDownloadWindow(FirmwareLoader kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
  build();
  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, translated("Select file"),
                                                      chosenFile(kind_),
                                                      translated("All binary files") +
                                                          QStringLiteral(" (*.bin)"));
    if (!path.isEmpty()) chooseFile(path);
  });
  connect(start_, &QPushButton::clicked, this, [this] { startTransfer(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
  connect(close_, &QPushButton::clicked, this, [this] { closeByButton(); });
  // sendChar_ exists only in the boot window and is null otherwise.
  if (sendChar_) connect(sendChar_, &QPushButton::clicked, this, [this] { sendChar(); });
  connect(&timer_, &QTimer::timeout, this, [this] { showProgress(); });
  timer_.start(100);
  help_ = std::make_unique<WindowHelp>(this, QStringLiteral("KINOVAR_PROGRAM_DOWNLOAD.htm"));
  TranslateWhenShown(this);
}

// Cancels whatever job job_ last held, so a transfer does not go on after its window is gone.
FirmwareDownloadWindow::~FirmwareDownloadWindow() { job_.cancel(); }

void FirmwareDownloadWindow::build() {
  const bool boot = kind_ == FirmwareLoader::Boot;
  setWindowTitle(boot ? QStringLiteral("Update VRX program") : QStringLiteral("Update Kinovar program"));
  file_ = new QLineEdit(chosenFile(kind_), this);
  file_->setObjectName(QStringLiteral("FILENAME"));
  file_->setReadOnly(true);
  file_->setProperty(kPictureProperty, QStringLiteral("@s64"));
  browse_ = button(this, "BUTTONFILE", "...", "Press button to load data file to transfer");
  start_ = button(this, "BUTTONSTART", "Start &data transfer", "Press button to start data transfer to Kinovar");
  start_->setEnabled(false);
  cancel_ = button(this, "BUTTONCANCEL", "Cancel");
  cancel_->setEnabled(false);
  close_ = button(this, "BUTTONCLOSE", "Close", "Exit Kinovar programming utility");
  statusField_ = field(this, QStringLiteral("STATUS"), "@s20");
  toTransfer_ = field(this, QStringLiteral("BYTESTOTRANSFER"), "@n9");
  transferred_ = field(this, QStringLiteral("BYTESTRANSFERRED"), "@n9");
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("PROGRESS"));
  // The range is 0 to 1 until the first progress display sets the real maximum.
  progressBar_->setRange(0, 1);
  progressBar_->setValue(0);

  auto* grid = new QGridLayout;
  const auto row = [&](const char* label, QWidget* widget) {
    const int r = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), r, 0);
    grid->addWidget(widget, r, 1);
    // row returns the row it used, so the browse button can be placed in column 2 of the file row.
    return r;
  };
  grid->addWidget(browse_, row("Select file", file_), 2);
  row("Status:", statusField_);
  row("Bytes to transfer:", toTransfer_);
  row("Bytes transferred:", transferred_);
  // The boot-only controls stay null in the byte-by-byte window, and every later use checks them.
  if (boot) {
    received_ = field(this, QStringLiteral("RECEIVEDTEXT"), "@s7");
    charToSend_ = new QLineEdit(this);
    charToSend_->setObjectName(QStringLiteral("CHAR"));
    charToSend_->setMaxLength(1);
    charToSend_->setProperty(kPictureProperty, QStringLiteral("@s1"));
    sendChar_ = button(this, "BUTTONSENDCHAR", "Send char");
    returnedChar_ = field(this, QStringLiteral("RETURNEDCHAR"), "@s1");
    pageAddress_ = field(this, QStringLiteral("PAGEADDRESS"), "@n9");
    errorCounter_ = field(this, QStringLiteral("ERRORCOUNTER"), "@n9");
    grid->addWidget(received_, 1, 2);
    grid->addWidget(pageAddress_, 2, 2);
    grid->addWidget(errorCounter_, 3, 2);
    auto* chars = new QWidget(this);
    auto* charRow = new QHBoxLayout(chars);
    charRow->setContentsMargins(0, 0, 0, 0);
    charRow->addWidget(charToSend_);
    charRow->addWidget(sendChar_);
    charRow->addWidget(returnedChar_);
    row("Char:", chars);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(progressBar_);
  layout->addLayout(buttons);
}

LinkTicket FirmwareDownloadWindow::openLink() {
  LinkPlan plan;
  plan.reset().openUsb();
  if (kind_ == FirmwareLoader::ByteByByte) plan.purge();
  LinkTicket ticket = plan.run("firmware window link");
  ticket.then(this, [this](LinkOutcome outcome) {
    if (outcome == LinkOutcome::Done) return;
    tellLinkOutcome(outcome);
    // Calls QDialog::reject directly, past this class's reject, which would only cancel a job
    // while busy.
    QDialog::reject();  // nothing to do without the unit
  });
  return ticket;
}

void FirmwareDownloadWindow::setStatus(LoaderStatus status) {
  status_ = status;
  statusField_->setText(translated(loaderStatusText(status)));
}

// Leaving busy does not enable Start again; each caller decides that from the loader status.
void FirmwareDownloadWindow::setBusy(bool busy) {
  busy_ = busy;
  cancel_->setEnabled(busy);
  close_->setEnabled(!busy);
  browse_->setEnabled(!busy);
  if (sendChar_) sendChar_->setEnabled(!busy);
  if (busy) start_->setEnabled(false);
}

bool FirmwareDownloadWindow::loadImage(const QString& path, FirmwareImage& image) {
  // Returns true only for FirmwareProblem::None; each other problem is told together with the
  // path.
  switch (loadFirmwareImage(path.toStdString(), kind_, image)) {
    case FirmwareProblem::None: return true;
    case FirmwareProblem::Unreadable: tellWithValue("The file cannot be read:", path); break;
    case FirmwareProblem::Empty: tellWithValue("The file is empty:", path); break;
    case FirmwareProblem::TooLarge: tellWithValue("The file is too large for the unit:", path); break;
  }
  return false;
}

void FirmwareDownloadWindow::chooseFile(const QString& path) {
  // Ignored while a job runs. The name check comes before the file is read, and the path is stored
  // only once the image loads.
  if (busy_) return;
  if (!firmwareNameValid(path.toStdString())) {
    PromptService::tell(QStringLiteral("No valid file selected"), QStringLiteral("Error"));
    return;
  }
  FirmwareImage image;
  if (!loadImage(path, image)) return;  // a file no loader may get never wakes the loader
  chosenFile(kind_) = path;
  file_->setText(path);
  start_->setEnabled(false);
  // The Wait status makes showProgress skip while the link reopens, because progress_ still holds
  // the last job's numbers.
  setStatus(LoaderStatus::Wait);
  setBusy(true);
  // The link is opened again before the loader is woken, as when the window opened.
  LinkPlan plan;
  plan.reset().openUsb();
  if (kind_ == FirmwareLoader::ByteByByte) plan.purge();
  job_ = plan.run("firmware contact link");
  job_.then(this, [this](LinkOutcome outcome) {
    // On Done the contact step follows. Any other outcome is told and ends as Cancelled or
    // NoContact.
    if (outcome == LinkOutcome::Done) return contact();
    tellLinkOutcome(outcome);
    setBusy(false);
    setStatus(outcome == LinkOutcome::Cancelled ? LoaderStatus::Cancelled : LoaderStatus::NoContact);
  });
}

void FirmwareDownloadWindow::contact() {
  // word is shared, so the job writes it on the link worker and the callback reads it afterwards.
  // kind is copied, so the job does not touch the window.
  auto word = std::make_shared<std::string>();
  const FirmwareLoader kind = kind_;
  job_ = runLoaderOnLink("firmware contact", [kind, word](LoaderIo& io) {
    return kind == FirmwareLoader::ByteByByte ? ByteLoader(io).contact() : BootLoader(io).contact(word.get());
  }, progress_);
  job_.then(this, [this, word](LinkOutcome) {
    setBusy(false);
    setStatus(progress_->get().status);
    if (received_) received_->setText(QString::fromLatin1(word->data(), qsizetype(word->size())));
    // The status comes from progress_, which runLoaderOnLink sets from the contact step's result.
    start_->setEnabled(status_ == LoaderStatus::Ready);
  });
}

void FirmwareDownloadWindow::showProgress() {
  // Skips while idle and while the link reopens.
  if (!busy_ || status_ == LoaderStatus::Wait) return;
  const LoaderProgress p = progress_->get();
  // A Blank status from the loader does not overwrite the field.
  if (p.status != status_ && p.status != LoaderStatus::Blank) setStatus(p.status);
  // The maximum is at least 1, because a QProgressBar with both ends at 0 shows a busy indicator
  // instead of a bar.
  progressBar_->setMaximum(int(std::max<size_t>(p.bytesToTransfer, 1)));
  progressBar_->setValue(int(p.bytesTransferred));
  toTransfer_->setText(QString::number(p.bytesToTransfer));
  transferred_->setText(QString::number(p.bytesTransferred));
  if (errorCounter_) errorCounter_->setText(QString::number(p.errors));
}

void FirmwareDownloadWindow::startTransfer() {
  if (busy_) return;
  const QString path = chosenFile(kind_);
  FirmwareImage image;
  // The file is read again, so a file changed after it was chosen is checked and its new size
  // shown.
  if (!loadImage(path, image)) return;  // read again: what is confirmed is what is sent

  PromptRequest confirm;
  confirm.title = windowTitle();
  confirm.text = translated("Load this program into the unit?") +
                 QStringLiteral("\n\n%1\n%2 %3\n%4 %5")
                     .arg(path, QString::number(image.fileSize), translated("bytes"),
                          translated("Unit:"), unitModelName(unitLink().kvType));
  confirm.icon = PromptIcon::Question;
  confirm.buttons = ButtonYes | ButtonNo;
  confirm.defaultButton = ButtonNo;
  // Each piece of the text is already translated or is a plain value, so the prompt must not
  // translate it again.
  confirm.translateTexts = false;
  if (PromptService::ask(confirm) != ButtonYes) return;

  setBusy(true);
  if (pageAddress_) pageAddress_->setText(QStringLiteral("0"));
  // Seeded before the job starts, so the first timer tick shows this transfer and not the contact
  // step's numbers.
  progress_->set({LoaderStatus::Programming, image.bytes.size(), 0, 0});
  setStatus(LoaderStatus::Programming);
  const std::shared_ptr<SharedLoaderProgress> progress = progress_;
  const FirmwareLoader kind = kind_;
  // The image bytes move into the job. observe copies each progress report into the shared object
  // that the GUI timer reads.
  job_ = runLoaderOnLink("firmware transfer", [kind, bytes = std::move(image.bytes), progress](LoaderIo& io) {
    const LoaderObserver observe = [progress](const LoaderProgress& p) { progress->set(p); };
    return kind == FirmwareLoader::ByteByByte ? ByteLoader(io).transfer(bytes, observe)
                                              : BootLoader(io).transfer(bytes, observe);
  }, progress_);
  // The outcome is ignored here; transferEnded takes the result from progress_.
  job_.then(this, [this](LinkOutcome) { transferEnded(); });
}

void FirmwareDownloadWindow::transferEnded() {
  // Runs while busy_ is still true, since showProgress returns early once the window is idle, so
  // the final counts are shown.
  showProgress();
  setBusy(false);
  const LoaderStatus end = progress_->get().status;
  setStatus(end);
  if (!loaderSucceeded(end)) {
    tellWithValue("The program was not loaded completely. Load it again before the unit is used.",
                  translated(loaderStatusText(end)), "Kinovar");
  }
}

void FirmwareDownloadWindow::cancel() { job_.cancel(); }

void FirmwareDownloadWindow::sendChar() {
  const QString text = charToSend_->text();
  if (text.isEmpty() || busy_) return;
  returnedChar_->clear();
  // QChar::toLatin1 gives 0 for a character outside Latin-1, so that byte is sent.
  const uint8_t byte = uint8_t(text.at(0).toLatin1());
  auto answer = std::make_shared<uint8_t>(0);
  auto came = std::make_shared<bool>(false);
  setBusy(true);
  // The job returns Blank and gets a progress object of its own, so progress_ and the status field
  // stay as they were.
  job_ = runLoaderOnLink("firmware send char", [byte, answer, came](LoaderIo& io) {
    *came = BootLoader(io).sendChar(byte, *answer);
    return LoaderStatus::Blank;
  }, std::make_shared<SharedLoaderProgress>());
  job_.then(this, [this, answer, came](LinkOutcome) {
    setBusy(false);
    if (*came) returnedChar_->setText(QString(QChar(*answer)));
    else setStatus(LoaderStatus::TimeoutError);
  });
}

void FirmwareDownloadWindow::closeByButton() {
  if (busy_) return;
  // The boot window queues the loader's leave byte before it closes. A click while busy does
  // nothing.
  if (kind_ == FirmwareLoader::Boot) SendUnitBytes({loader::kBootLeave});
  accept();
}

void FirmwareDownloadWindow::reject() {
  // Escape or the close box cancels a running job instead of closing the window.
  if (busy_) return cancel();
  QDialog::reject();
}

namespace {
void runDownload(FirmwareLoader kind) {
  FirmwareDownloadWindow window(kind, dialogOwner());
  // The ticket is dropped, and openLink's callback rejects the window when the link fails.
  window.openLink();  // the window closes itself when the link does not open
  window.setWindowModality(Qt::WindowModal);
  window.exec();
}
}  // namespace

// These are the two entry points, one for each loader.
void KinovarDownload_V4() { runDownload(FirmwareLoader::ByteByByte); }
void KV5_Download() { runDownload(FirmwareLoader::Boot); }

}  // namespace kinovar
