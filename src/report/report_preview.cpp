/*
 * Shows a report one page at a time in a dialog. Each page change, zoom change or resize under a
 * fitted zoom paints the page again through paintPage() into `rendered_`, at a resolution worked
 * out from the zoom; a PageView then draws that image on grey inside a scroll area. showPage() is
 * the one way to change page: the bar's page buttons, the page box, the go-to-page window and the
 * page keys all call it, and it clamps the number and keeps the page box in step. After a
 * successful print the dialog accepts itself, which is how showDocument() learns that the user
 * printed.
 */
#include "report/report_preview.h"

#include <QApplication>
#include <QPointer>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "report/report_painter.h"
#include "report/report_printer.h"
#include "report/window_placement.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "widgets/number_box.h"

namespace kinovar::report {

namespace {

// Used twice: once to size the view around the image and once to take the room for a fitted zoom
// out of the viewport.
constexpr int kViewMargin = 12;  // pixels of grey around the page
// A zoom of 100% draws at this resolution. At 150% the page is drawn at 144 dpi, so an A4 page of
// 210 mm becomes int(210 / 25.4 * 144) = 1190 pixels wide.
constexpr double kScreenDpi = 96;
// Each step is added to the zoom box after the two fitted choices, with the percentage itself as
// the item data that setZoom() receives.
const int kZoomSteps[] = {50, 75, 100, 150, 200};

// The buttons are not auto-default, so Enter pressed in the dialog, for example in the page box,
// presses none of the bar's buttons.
QPushButton* toolButton(QHBoxLayout* bar, const char* text, const char* name) {
  auto* button = new QPushButton(QString::fromLatin1(text));
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  bar->addWidget(button);
  return button;
}

}  // namespace

// Holds a reference to the dialog's `rendered_`, so it always paints the latest render.
// pageChanged() must follow each new render, so the fixed size, and with it the scroll area's
// range, follows the image's size.
class ReportPreview::PageView : public QWidget {
 public:
  explicit PageView(const QImage& page) : page_(page) { setObjectName(QStringLiteral("PageView")); }
  void pageChanged() {
    // The margin is added on every side: an 800×1131 image gives a 824×1155 widget.
    setFixedSize(page_.size() + QSize(2 * kViewMargin, 2 * kViewMargin));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // A dark rectangle is painted 3 pixels right of and below the page, before the page itself, so
    // it shows only as a shadow along the right and bottom edges.
    painter.fillRect(QRect(QPoint(kViewMargin + 3, kViewMargin + 3), page_.size()), QColor(64, 64, 64));
    painter.drawImage(QPoint(kViewMargin, kViewMargin), page_);
  }

 private:
  const QImage& page_;
};

ReportPreview::ReportPreview(const ReportDocument& document, QWidget* parent) : QDialog(parent), document_(document) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(document.title.isEmpty() ? QStringLiteral("Print Preview") : document.title);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  resize(800, 900);
  // The widgets must exist before showPage(), which uses the page box, the scroll area and the
  // view.
  buildWindow();
  restorePlacement(this, QString::fromLatin1(kPreviewPlacement));
  TranslateWhenShown(this);
  // On an empty document this returns at once and the view stays blank.
  showPage(1);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildWindow() {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  connect(toolButton(bar, "|<", "First"), &QPushButton::clicked, this, [this] { showPage(1); });
  connect(toolButton(bar, "<", "Previous"), &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  pageBox_ = new WholeNumberBox;
  pageBox_->setObjectName(QStringLiteral("PageNumber"));
  // The range stays at least 1 to 1, so the box still has a valid range when the document has no
  // pages.
  pageBox_->setRange(1, std::max(1, pageCount()));
  bar->addWidget(pageBox_);
  pageCountText_ = new QLabel(translated("of") + u' ' + QString::number(pageCount()));
  pageCountText_->setProperty(kPictureProperty, QStringLiteral("@s20"));
  bar->addWidget(pageCountText_);
  // The page box does not loop back: when showPage() sets the box itself, it blocks the box's
  // signals first.
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int number) { showPage(number); });
  connect(toolButton(bar, ">", "Next"), &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(toolButton(bar, ">|", "Last"), &QPushButton::clicked, this, [this] { showPage(pageCount()); });
  connect(toolButton(bar, "&Go to page...", "GoToPage"), &QPushButton::clicked, this, &ReportPreview::askPage);
  zoomBox_ = new QComboBox;
  zoomBox_->setObjectName(QStringLiteral("Zoom"));
  zoomBox_->addItem(translated("Whole page"), kWholePage);
  zoomBox_->addItem(translated("Page width"), kPageWidth);
  for (int step : kZoomSteps) zoomBox_->addItem(QStringLiteral("%1%").arg(step), step);
  // Index 1 is "Page width", which matches the initial `zoom_` of kPageWidth.
  zoomBox_->setCurrentIndex(1);
  bar->addWidget(zoomBox_);
  // activated fires only on the user's choice, so setCurrentIndex() inside setZoom() does not call
  // setZoom() again.
  connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
  bar->addStretch();
  QPushButton* printButton = toolButton(bar, "&Print...", "Print");
  printButton->setEnabled(pageCount() > 0);
  connect(printButton, &QPushButton::clicked, this, [this] { print(); });
  connect(toolButton(bar, "&Close", "Close"), &QPushButton::clicked, this, &QDialog::reject);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("Pages"));
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  view_ = new PageView(rendered_);
  scroll_->setWidget(view_);
  layout->addWidget(scroll_, 1);
}

bool ReportPreview::showDocument(const ReportDocument& document, QWidget* parent) {
  if (document.empty()) {
    PromptService::tell(QStringLiteral("The report is empty: there is nothing to preview."),
                        document.title.isEmpty() ? QStringLiteral("Print Preview") : document.title,
                        PromptIcon::Information);
    return false;
  }
  // The window the preview was asked from takes the focus back when it closes: left to the window
  // system, no window may be active and the report window's shortcuts (Ctrl+E) do nothing.
  const QPointer<QWidget> from = parent ? parent->window() : QApplication::activeWindow();
  ReportPreview preview(document, parent);
  // Window-modal: only the asking window is blocked, not the rest of the program.
  if (parent) preview.setWindowModality(Qt::WindowModal);
  preview.exec();
  if (from && from->isVisible()) {
    from->raise();
    from->activateWindow();
  }
  return preview.printed();
}

void ReportPreview::showPage(int number) {
  if (pageCount() == 0) return;
  // Out-of-range numbers land on the nearest page. Next on page 5 of 5 asks for 6, stays on 5 and
  // renders it again.
  page_ = std::clamp(number, 1, pageCount());
  if (pageBox_->value() != page_) {
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(page_);
  }
  render();
  // Every page starts at its top.
  scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(int percentOrChoice) {
  zoom_ = percentOrChoice;
  const int index = zoomBox_->findData(zoom_);
  // A percentage that is not in the box, such as 120, still applies; the box then keeps showing
  // its previous choice.
  if (index >= 0) zoomBox_->setCurrentIndex(index);
  render();
}

double ReportPreview::dotsPerInch() const {
  const QSizeF pageMm = document_.pageSizeMm();
  // Percentages scale 96 dpi with a floor of 10%. A fitted zoom on a page with no size also lands
  // here and gets 9.6 dpi.
  if (zoom_ > 0 || pageMm.isEmpty()) return kScreenDpi * std::max(zoom_, 10) / 100.0;
  const QSize room = scroll_->viewport()->size() - QSize(2 * kViewMargin, 2 * kViewMargin);
  const double byWidth = room.width() / (pageMm.width() / 25.4);
  const double byHeight = room.height() / (pageMm.height() / 25.4);
  // The fit is room per inch of paper. With 800 pixels of width and A4 (8.27 in wide), Page width
  // gives about 96.8 dpi. Whole page takes the smaller of the width and height fits, and neither
  // goes below 20 dpi.
  return std::max(20.0, zoom_ == kWholePage ? std::min(byWidth, byHeight) : byWidth);
}

void ReportPreview::render() {
  if (pageCount() == 0) return;
  const double dpi = dotsPerInch();
  const QSizeF pageMm = document_.pageSizeMm();
  // The image must be filled white first, because paintPage() draws no background.
  QImage image(QSize(int(pageMm.width() / 25.4 * dpi), int(pageMm.height() / 25.4 * dpi)), QImage::Format_RGB32);
  // The image's resolution is set so that its logical DPI is `dpi`, which is what PagePainter
  // scales millimetres by. 96 dpi gives 3779 dots per metre.
  image.setDotsPerMeterX(int(dpi / 0.0254));
  image.setDotsPerMeterY(int(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(painter, document_.pages[size_t(page_ - 1)]);
  painter.end();
  rendered_ = image;
  view_->pageChanged();
}

// KeptPrinterSettings puts back whatever the dialog changed, including its page range, once
// print() returns; printDocument() keeps its own copy of the settings for the paper it sets.
bool ReportPreview::print() {
  if (pageCount() == 0) return false;
  QPrinter& printer = reportPrinter();
  // The page range and paper chosen here are this report's: the next one starts afresh.
  const KeptPrinterSettings kept(printer);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setMinMax(1, pageCount());
  // This lets the dialog offer "current page", which is handled below.
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
  if (dialog.exec() != QDialog::Accepted) return false;
  int first = 1, last = pageCount();
  // Only a page range and the current page narrow the print; any other choice prints every page.
  // printDocument() clamps a range that overruns the document.
  if (printer.printRange() == QPrinter::PageRange) {
    first = printer.fromPage();
    last = printer.toPage();
  } else if (printer.printRange() == QPrinter::CurrentPage) {
    first = last = page_;
  }
  if (!printDocument(document_, printer, first, last)) {
    PromptService::tell(QStringLiteral("The report could not be printed."), windowTitle());
    return false;
  }
  printed_ = true;
  // Closing with accept() is what lets showDocument() return true.
  accept();
  return true;
}

void ReportPreview::askPage() {
  QDialog ask(this);
  ask.setObjectName(QStringLiteral("AskPage"));
  ask.setWindowTitle(QStringLiteral("Go to page"));
  auto* layout = new QHBoxLayout(&ask);
  layout->addWidget(new QLabel(QStringLiteral("Page:")));
  auto* number = new WholeNumberBox;
  number->setObjectName(QStringLiteral("AskPageNumber"));
  number->setRange(1, std::max(1, pageCount()));
  number->setValue(page_);
  layout->addWidget(number);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  restorePlacement(&ask, QString::fromLatin1(kAskPagesPlacement));
  TranslateWhenShown(&ask);
  const bool go = ask.exec() == QDialog::Accepted;
  // The placement is saved whether the user pressed OK or Cancel.
  savePlacement(&ask, QString::fromLatin1(kAskPagesPlacement));
  // The box's range already bounds the number, and showPage() clamps it again.
  if (go) showPage(number->value());
}

void ReportPreview::done(int result) {
  // Every way the dialog ends goes through done(): Close, Esc and accept() after a print. The
  // placement is saved once, here.
  savePlacement(this, QString::fromLatin1(kPreviewPlacement));
  QDialog::done(result);
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown: showPage(page_ + 1); return;
    case Qt::Key_PageUp: showPage(page_ - 1); return;
    case Qt::Key_Home:
      // Home and End move pages only with Ctrl. Without it they go to QDialog's handling below.
      if (event->modifiers() & Qt::ControlModifier) return showPage(1);
      break;
    case Qt::Key_End:
      if (event->modifiers() & Qt::ControlModifier) return showPage(pageCount());
      break;
    case Qt::Key_F1:
      // The preview has no help page of its own: the window whose report it shows answers F1.
      if (QWidget* owner = parentWidget()) {
        // A fresh copy is sent to the owner's top-level window. Without an owner, F1 falls through
        // to QDialog.
        QKeyEvent again(event->type(), event->key(), event->modifiers());
        QCoreApplication::sendEvent(owner->window(), &again);
        return;
      }
      break;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only the fitted zooms (0 and -1) depend on the viewport's size; a percentage zoom keeps its
  // image when the window is resized.
  if (zoom_ <= 0) render();
}

}  // namespace kinovar::report
