// The report engine's printer: one for the program. "P&rint Setup..." sets it up, and every print
// after that (and the paper of every report whose layout leaves it open) uses its choice.
#pragma once
#include <QPageLayout>

class QPrinter;
class QWidget;

namespace kinovar::report {

QPrinter& reportPrinter();
// The paper and orientation of the engine's printer.
QPageLayout printerPage();

// "P&rint Setup...": the printer set-up dialog on the engine's printer. True when the user
// accepted it.
bool PrintSetup(QWidget* parent = nullptr);

}  // namespace kinovar::report
