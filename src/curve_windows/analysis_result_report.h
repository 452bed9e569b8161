// "&Print result" of the curve windows: the interval result table of the loaded test, printed
// with a page header naming the person, the exercise and the test. PrintAnalysisResult copies the
// window's result rows into the report work table AdvRep and builds the nine header texts;
// AdvResultReport prints AdvRep in stored order under them, through the report engine with its
// progress window and preview.
//
//   PrintAnalysisResult(resultRows, {.person = name, .exercise = exercise, .test = {.date = day, ...}}, this);
//
// The page header's GLO:PERSON and GLO:EXERCISE are the loaded test's person and exercise as the
// window kept them when it loaded the test (ResultHeader), not the drop lists, which may have
// moved on since; the load unit is GLO:LOADUNITTEXT. Runs modally on the caller's logical thread.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "report/report_layout.h"
#include "report/report_run.h"

class QWidget;

namespace kinovar::curve_windows {

// The cells of a result row, in the order of the result table: Y1 Val, Y2 Val, Min, Min@, Max,
// Max@, Avg, Std Dev, RMS, Slope, Integral, Span, Path.
inline constexpr int kResultCells = 13;
// Their titles, untranslated, as the printed result, the text export and the Excel sheets head them.
inline constexpr std::array<const char*, kResultCells> kResultCellTitles{
    "Y1 Val", "Y2 Val", "Min", "Min@", "Max", "Max@", "Avg", "Std Dev", "RMS", "Slope", "Integral", "Span", "Path"};

// One row of the result table as the window lists it.
struct PrintedResultRow {
  QString item;                                // the curve's caption
  std::array<QString, kResultCells> cells{};   // as shown, 8 characters each
};

// What the page header tells of the analysed test, its values as the window holds them.
struct PrintedTestFacts {
  int32_t date = 0;  // day number
  int32_t time = 0;  // hundredths of a second since midnight
  int side = 0;      // the side code (SideNames)
  double externalLoad = 0;
  double totalLoad = 0;
  QString description;
  double t1 = 0, t2 = 0;  // the cursor times in seconds
};

// What a loaded test's results say of it (the print's page header, the Excel row, the text
// exports' header block): the person, the exercise, and the test's facts.
struct ResultHeader {
  QString person{};
  QString exercise{};
  PrintedTestFacts test{};
};

// The nine header texts, each translated label followed directly by its value: Date (short
// date), Time (long time), Side, External load and Total load (one decimal, then the load
// unit), Description, t1, t2 and Interval (two decimals).
std::array<QString, 9> analysisResultTexts(const PrintedTestFacts& test);

// The force plate window's nine texts: Date, Time, Side, Condition (Eyes open, Eyes closed or
// Biofeedback by `swayTestType`), an empty fifth where the advanced window has its loads,
// Description, t1, t2 and Interval; the first four and Description with a blank after the label.
std::array<QString, 9> platformResultTexts(const PrintedTestFacts& test, int16_t swayTestType);

// The layout of the printed result: header.person and header.exercise are GLO:PERSON and
// GLO:EXERCISE, the nine texts the variables LOC:STR1 .. LOC:STR9, each cut to 50 characters.
report::ReportLayout analysisResultLayout(const ResultHeader& header, const std::array<QString, 9>& texts);

// Prints AdvRep under the header; Cancel in the progress window previews the rows so far.
report::ReportOutcome AdvResultReport(const ResultHeader& header, const std::array<QString, 9>& texts,
                                      QWidget* parent = nullptr);

// Fills AdvRep with `rows` in their order, in one transaction (the table emptied first), and
// prints it. When AdvRep cannot be written the user is told and nothing is printed.
report::ReportOutcome PrintAnalysisResult(const std::vector<PrintedResultRow>& rows, const ResultHeader& header,
                                          const std::array<QString, 9>& texts, QWidget* parent = nullptr);
// The advanced window's print: the nine texts of analysisResultTexts.
inline report::ReportOutcome PrintAnalysisResult(const std::vector<PrintedResultRow>& rows, const ResultHeader& header,
                                                 QWidget* parent = nullptr) {
  return PrintAnalysisResult(rows, header, analysisResultTexts(header.test), parent);
}

}  // namespace kinovar::curve_windows
