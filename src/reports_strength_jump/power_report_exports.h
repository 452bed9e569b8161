// The power and endurance window's exports, provided under the procedure names its commands
// call (StartPowerExcelExport, FVSummaryToExcel, MaxPowerTextExport, EnduranceTextExport,
// ExportMaxPowerExchange, ExportTrainingExchange), the session's next-export request, and its
// EXPORT button: up to three files per exercise into the export folder without asking for names.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace kinovar::reports_strength_jump {

class PowerReportWindow;

void providePowerExports();
// Ctrl+E in the session window repeats the window's Excel export at the session's new row.
void repeatPowerExcelExport(PowerReportWindow& window);

// The exercise's names of the automatic export files (ExcersiseExportFile FILENAME1..3),
// trailing blanks removed; blank when the exercise has none.
std::array<QString, 3> exerciseExportNames(int32_t exerciseId);

// The EXPORT button: the force-velocity summary text (FILENAME1, max power only), the test text
// of the kind (FILENAME2) and the force-velocity graph picture (FILENAME3, PNG), each into
// GLO:EXPORTPATH. Without an export folder, or for a name that would leave it, the user is told
// and that file is not written. The files are one set (report_selection::writeAutomaticExports):
// a cancel or a failure at any file leaves all of them as they were; once written, they are told.
void PowerAutomaticExports(PowerReportWindow& window);

// Writes the force-velocity graph of MaxPowRep1a and MaxPowRep1b as a picture file; true when it
// was written. The power window sets it to the graph window's picture when it is provided.
using ForceVelocityPicture = std::function<bool(const QString& path, QWidget* parent)>;
ForceVelocityPicture& forceVelocityPicture();

}  // namespace kinovar::reports_strength_jump
