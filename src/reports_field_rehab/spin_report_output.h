// What the report window "VuVe Multi Gym" takes out of the program: the text file of its loaded
// sets or of its drawn history ("Export to &ASCII"), the exchange file of the shown tests
// ("Export to &Kinovr format", kind .YM5) and the printed graph (PrintVuVeSpin1). All run
// modally on the window's logical thread.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "field_test/spin_save.h"
#include "field_windows/spin_chart.h"
#include "reports_field_rehab/spin_report_sets.h"

class QWidget;

namespace kinovar::reports_field_rehab {

// What the text file tells: the window's person, exercise and side, and by the graph kind either
// every loaded repetition (Normal, always its work) or every bar of the history last drawn.
struct SpinTextOf {
  QString person;    // GLO:PERSON
  QString exercise;  // GLO:EXERCISE
  int16_t side = 1;
  field_windows::SpinGraph kind = field_windows::SpinGraph::History;
  const std::vector<SpinRepRow>& reps;
  const std::vector<field_test::SpinLogDay>& days;  // the drawn history's bars
  field_test::SpinMeasure measure = field_test::SpinMeasure::Power;  // what the bars showed
};

// The file's lines. The history's values stand under what they are: "Power[W]" when the bars
// showed power, "Work[J]" when they showed work.
QStringList spinTextLines(const SpinTextOf& text);

// "Export to &ASCII": asks for the name ("Give the ASCII file a name" and nothing written
// without one) and writes the lines; true when the file is complete.
bool ExportSpinText(const SpinTextOf& text, QWidget* parent);

// "Export to &Kinovr format": the .YM5 file of the person's tests of the exercise and side from
// `fromDate` on, with what they name (person, exercise, groups, memberships, reference level).
bool ExportSpinExchange(const field_test::SpinLogOf& of, int32_t fromDate, QWidget* parent);

// The graph's picture file, as the print reads it.
inline constexpr const char* kSpinGraphPicture = "TMPGRP1.WMF";

// PrintVuVeSpin1: one page with the person, the exercise, `title` (cut to 50 characters) and the
// graph's picture, written before under kSpinGraphPicture.
void PrintVuVeSpin1(const QString& title, const QString& person, const QString& exercise, QWidget* parent);

}  // namespace kinovar::reports_field_rehab
