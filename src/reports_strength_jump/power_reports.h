// The printed reports of the power and endurance window over the work tables its commands have
// just filled, each a ReportLayout run by ReportRun (progress window, then the preview, or a PDF
// for tests): the max power summary (TESTReport), the muscle endurance report with and without
// its repetition lines (TRAIN1Rep with TRAIN2Rep and TRAIN3Rep) and the force-velocity report
// (MaxPowRep1a with MaxPowRep1b). They compute nothing: every figure comes from the tables.
#pragma once
#include <QString>
#include <cstdint>

#include "report/report_layout.h"
#include "report/report_run.h"

class QWidget;

namespace kinovar::reports_strength_jump {

// `loadUnitText` follows every load and the body weight ("kg" or "lb"); `groupText` prints after
// "Group:" (cut to 30 characters).
report::ReportLayout maxPowerSummaryLayout(const QString& loadUnitText, const QString& groupText);
report::ReportLayout enduranceLayout(const QString& loadUnitText, bool withRepetitions);
report::ReportLayout forceVelocityLayout(const QString& loadUnitText, const QString& groupText);

report::ReportOutcome MaxPowReportText(const QString& groupText, QWidget* parent = nullptr);
report::ReportOutcome TRReportText(QWidget* parent = nullptr);
report::ReportOutcome TRReportSumText(QWidget* parent = nullptr);

// 1 while the force-velocity report has not been printed since it last started: set when it
// starts, cleared only when the user printed from its preview. The graph window reads it after
// "&Print Report" to know whether the graph is to be printed as well.
int32_t& ReportPrintPending();
report::ReportOutcome FVReportText(const QString& groupText, QWidget* parent = nullptr);

// Hands the four reports to the window entry points by procedure name, where the power window's
// commands call them.
void providePowerReports();

}  // namespace kinovar::reports_strength_jump
