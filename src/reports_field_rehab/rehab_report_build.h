// The rehab report's work table RehabRep: one row per marked test in list order, with the test's
// conditions as texts, its results and the comparison of the list. BuildRehabRep writes the
// window's graph as the picture the printed report shows, then empties the table and fills it in
// one transaction. RehabCompareReport prints it ("Rehab - comparison").
#pragma once
#include <QSize>
#include <QString>
#include <array>
#include <vector>

#include "charts/chart_model.h"
#include "report/report_layout.h"
#include "report/report_run.h"
#include "reports_field_rehab/rehab_report_rows.h"

class QWidget;

namespace kinovar::reports_field_rehab {

// The picture of the graph: the name BuildRehabRep writes and the report reads.
inline constexpr const char* kRehabGraphPicture = "TMPGRP1.WMF";

// What a row takes from the window besides the row and its test.
struct RehabRepChoices {
  QString testTypeText;   // the chosen test type, "Dynamic with Load" or "Isometric"
  QString parameterText;  // the chosen parameter
  int16_t loadUnit = 0;   // GLO:LOADUNIT
};

struct RehabRepRow {
  QString name{};
  int32_t date = 0, time = 0;
  QString side{}, externalLoad{}, totalLoad{}, description{}, percentBw{}, bodyWeight{}, testType{};
  QString forceCondition{}, angleCondition{}, displacementCondition{}, displacementEcc{}, displacementCon{};
  float timeCon = 0, timeEcc = 0;
  QString compareParameter{}, id{};
  std::array<QString, 9> resultText{}, resultData{};  // elements 1 to 9
};

// The RehabRep row of a listed row and its stored test.
RehabRepRow rehabRepRow(const RehabListRow& row, const RehabTest& test, const RehabRepChoices& choices);

struct RehabRepOutcome {
  bool written = false;
  bool pictureNotWritten = false;  // the graph's picture could not be written (told already): nothing built
  QString error;              // why the tables were not written
  std::vector<int32_t> gone;  // marked tests no longer stored, left out
};

// Writes the graph picture (at `graphSize`), then RehabRep from every marked row in list order;
// a picture that cannot be written is told and builds nothing.
RehabRepOutcome BuildRehabRep(const std::vector<RehabListRow>& rows, const RehabRepChoices& choices,
                              const charts::ChartModel& graph, QSize graphSize);

// The printed comparison: the picture and the exercise under the title, one framed band per row.
report::ReportLayout rehabCompareLayout(const QString& exercise, const QString& loadUnitText);
report::ReportOutcome RehabCompareReport(const QString& exercise, QWidget* parent = nullptr);

}  // namespace kinovar::reports_field_rehab
