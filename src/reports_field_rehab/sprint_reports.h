// The printed sprint reports: the single-test report over SprRep ("Text - &single tests"), the
// same with the graph's picture above it (from the graph window), and the columns report over
// SprintCol1 to SprintCol3 ("Text - &columns", at most 15 distances).
#pragma once
#include <QString>

#include "report/report_layout.h"
#include "report/report_run.h"

class QWidget;

namespace kinovar::reports_field_rehab {

// The graph's picture as the graph window writes it and its report prints it.
inline constexpr const char* kSprintGraphPicture = "TMPGRP1.WMF";
inline constexpr int kColumnsReportDistances = 15;

report::ReportLayout sprintTestLayout(bool withGraph);
// `distances`: how many distance columns the build holds (the report prints at most 15);
// `groupText` is what "Group:" prints.
report::ReportLayout sprintColumnsLayout(int distances, const QString& groupText);

report::ReportOutcome SprintTestReport(QWidget* parent);
report::ReportOutcome SprintGraphReport(QWidget* parent);
report::ReportOutcome SprintTestReport2(int distances, const QString& groupText, QWidget* parent);

}  // namespace kinovar::reports_field_rehab
