// The report engine's printer: one for the program. "P&rint Setup..." sets it up, and every print
// after that (and the paper of every report whose layout leaves it open) uses its choice.
#pragma once
#include <QPageLayout>
#include <QPrinter>
#include <QString>

class QWidget;

namespace kinovar::report {

// Made on first use and released when the application is about to quit (releaseReportPrinter);
// a use after a release makes a new one with Print Setup's kept paper and orientation.
QPrinter& reportPrinter();
bool reportPrinterMade();
void releaseReportPrinter();
// The paper and orientation of the engine's printer.
QPageLayout printerPage();

// "P&rint Setup...": the printer set-up dialog on the engine's printer. True when the user
// accepted it; the paper and orientation chosen are kept in the settings for the next run.
bool PrintSetup(QWidget* parent = nullptr);
// Gives `printer` the paper and orientation Print Setup last kept (the engine's printer gets
// them when it is made).
void restorePrintSetup(QPrinter& printer);

// Keeps what one print changes on a printer (paper, orientation, margins, full page, the page
// range chosen in the printer dialog, the document name) and puts it back when it goes.
class KeptPrinterSettings {
 public:
  explicit KeptPrinterSettings(QPrinter& printer);
  ~KeptPrinterSettings();
  KeptPrinterSettings(const KeptPrinterSettings&) = delete;
  KeptPrinterSettings& operator=(const KeptPrinterSettings&) = delete;

 private:
  QPrinter& printer_;
  QPageLayout page_;
  bool fullPage_;
  QPrinter::PrintRange range_;
  int fromPage_, toPage_;
  QString docName_;
};

}  // namespace kinovar::report
