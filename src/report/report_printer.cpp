#include "report/report_printer.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <memory>

#include "translation/window_translator.h"

namespace kinovar::report {

QPrinter& reportPrinter() {
  // Made on first use: asking the print system for its printers is not free, and most runs of
  // the program never print.
  static const std::unique_ptr<QPrinter> printer = [] {
    auto made = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!made->pageLayout().pageSize().isValid()) made->setPageSize(QPageSize(QPageSize::A4));
    return made;
  }();
  return *printer;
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
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  TranslateWhenShown(&dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kinovar::report
