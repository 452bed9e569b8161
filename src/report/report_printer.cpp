#include "report/report_printer.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <memory>

#include "platform/settings_store.h"
#include "translation/tp_str.h"

namespace kinovar::report {
namespace {

// Print Setup's paper and orientation, kept for the next run of the program.
const QString kPrintSetupKey = QStringLiteral("PrintSetup");
const QString kPaperName = QStringLiteral("PaperSize");
const QString kOrientationName = QStringLiteral("PageOrientation");

void keepPrintSetup(const QPrinter& printer) {
  SettingsStore::writeInt(kPrintSetupKey, kPaperName, int(printer.pageLayout().pageSize().id()));
  SettingsStore::writeInt(kPrintSetupKey, kOrientationName, printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
  SettingsStore::sync();
}

}  // namespace

void restorePrintSetup(QPrinter& printer) {
  if (SettingsStore::contains(kPrintSetupKey, kPaperName)) {
    const int64_t id = SettingsStore::readInt(kPrintSetupKey, kPaperName, -1);
    // A custom or unknown paper (or a value edited by hand) leaves the printer's own.
    if (id >= 0 && id < QPageSize::LastPageSize && QPageSize::PageSizeId(id) != QPageSize::Custom)
      printer.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
  }
  if (SettingsStore::contains(kPrintSetupKey, kOrientationName))
    printer.setPageOrientation(SettingsStore::readInt(kPrintSetupKey, kOrientationName) == 1 ? QPageLayout::Landscape
                                                                                              : QPageLayout::Portrait);
}

namespace {
std::unique_ptr<QPrinter>& madePrinter() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}
QMetaObject::Connection& releaseAtQuit() {
  static QMetaObject::Connection connection;
  return connection;
}
}  // namespace

QPrinter& reportPrinter() {
  // Made on first use: asking the print system for its printers is not free, and most runs of
  // the program never print.
  std::unique_ptr<QPrinter>& printer = madePrinter();
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer->pageLayout().pageSize().isValid()) printer->setPageSize(QPageSize(QPageSize::A4));
    restorePrintSetup(*printer);
    // A printer whose engine still talks to the platform's print plugin after the application
    // object went crashes the exit: it goes while the application is still there.
    if (QCoreApplication* app = QCoreApplication::instance())
      releaseAtQuit() = QObject::connect(app, &QCoreApplication::aboutToQuit, app, &releaseReportPrinter);
  }
  return *printer;
}

bool reportPrinterMade() { return madePrinter() != nullptr; }

void releaseReportPrinter() {
  QObject::disconnect(releaseAtQuit());
  madePrinter().reset();
}

QPageLayout printerPage() { return reportPrinter().pageLayout(); }

KeptPrinterSettings::KeptPrinterSettings(QPrinter& printer)
    : printer_(printer),
      page_(printer.pageLayout()),
      fullPage_(printer.fullPage()),
      range_(printer.printRange()),
      fromPage_(printer.fromPage()),
      toPage_(printer.toPage()),
      docName_(printer.docName()) {}

KeptPrinterSettings::~KeptPrinterSettings() {
  printer_.setFullPage(fullPage_);
  printer_.setPageLayout(page_);
  printer_.setPrintRange(range_);
  printer_.setFromTo(fromPage_, toPage_);
  printer_.setDocName(docName_);
}

bool PrintSetup(QWidget* parent) {
  QPageSetupDialog dialog(&reportPrinter(), parent);
  dialog.setObjectName(QStringLiteral("PrintSetup"));
  // Qt's own dialog keeps Qt's words; only the title is the program's.
  dialog.setWindowTitle(translated("Print Setup"));
  if (dialog.exec() != QDialog::Accepted) return false;
  keepPrintSetup(reportPrinter());
  return true;
}

}  // namespace kinovar::report
