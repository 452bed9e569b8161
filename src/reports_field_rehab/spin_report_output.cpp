/*
 * Turns the report window's data into its three outputs: text lines written to a named ASCII file,
 * an exchange file of stored test numbers, and a one-page landscape print of the graph picture.
 * spinTextLines writes the header lines and then either the repetition block or the history block,
 * chosen by the graph kind. ExportSpinText asks for the file name first and writes those lines
 * only after one is given. ExportSpinExchange reads the test headers without their repetitions and
 * passes on only the test numbers. The print fills its header fields from report variables and
 * prints a single detail row.
 */
#include "reports_field_rehab/spin_report_output.h"

#include <memory>
#include <utility>

#include "charts/chart_output.h"
#include "core/picture.h"
#include "exchange/exchange_kind.h"
#include "exchange/exchange_writer.h"
#include "file_windows/exchange_export.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "shell/fixed_texts.h"
#include "tables/catalogue/catalogue.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {
namespace {

using file_windows::fieldLine;
using file_windows::labelLine;
using file_windows::titleLine;

// The window titles the Normal graph with the same @D17 picture, so the file and the chart show a
// date the same way.
QString spinDateText(int32_t date) { return formatPicture(u"@D17", double(date)); }

QString spinValueText(float value) { return commaNumber(value, 8, 2); }

void addSpinRepetitionLines(QStringList& lines, const std::vector<SpinRepRow>& reps) {
  lines << QString() << titleLine({QStringLiteral("Rep no"), QStringLiteral("Work[J]")});
  // Both start at 0, so the first row opens a Date line and a Set line unless its own date or set
  // number is 0.
  int32_t date = 0, setNo = 0;
  for (const SpinRepRow& row : reps) {
    // Rows come sorted by day, so each date heads one run of rows.
    if (row.date != date) lines << QString() << labelLine(QStringLiteral("Date:"), spinDateText(row.date));
    // Set numbers start again each day: a day whose set has the number of the one before gets no
    // block of its own.
    if (row.setNo != setNo) lines << QString() << translated("Set no:") + QString::number(row.setNo);
    // Remembered after both checks, so each row is compared with the row before it. For example,
    // rows (date 5, set 1), (5, 2), (6, 1) print Date 5, Set 1, Set 2, Date 6, Set 1.
    date = row.date;
    setNo = row.setNo;
    // Only the repetition number and its work are written; the repetition's time and power stay
    // out of the file.
    lines << fieldLine({formatPicture(u"@n6", double(row.rep.repNo)), spinValueText(row.rep.work)});
  }
}

// The value column is headed by what it holds: a reader must not take watts for joules.
void addSpinHistoryLines(QStringList& lines, const SpinTextOf& text) {
  // The caller passes the measure the history was drawn with, not the window's current choice, so
  // the header matches the bars.
  const bool power = text.measure == field_test::SpinMeasure::Power;
  lines << QString() << titleLine({QStringLiteral("Date"), power ? QStringLiteral("Power[W]") : QStringLiteral("Work[J]")});
  // One line per day, in the order of text.days; an empty history leaves only the title line.
  for (const field_test::SpinLogDay& day : text.days) lines << fieldLine({spinDateText(day.date), spinValueText(power ? day.power : day.work)});
}

}  // namespace

QStringList spinTextLines(const SpinTextOf& text) {
  // The three header lines are always written, even when no rows follow.
  QStringList lines{labelLine(QStringLiteral("Name:"), text.person),
                    labelLine(QStringLiteral("Exercise:"), text.exercise),
                    labelLine(QStringLiteral("Side:"), SideNames(text.side))};
  // Any kind other than Normal gets the history block.
  if (text.kind == field_windows::SpinGraph::Normal) addSpinRepetitionLines(lines, text.reps);
  else addSpinHistoryLines(lines, text);
  return lines;
}

bool ExportSpinText(const SpinTextOf& text, QWidget* parent) {
  // Cleared first, so a name left from an earlier export cannot pass the check below when the
  // dialog gives none.
  tables::catalogue::asciiFileName().clear();
  // A name made only of spaces counts as no name.
  if (!file_windows::AsciiName(parent) || tables::catalogue::asciiFileName().trimmed().isEmpty()) {
    PromptService::tell(QStringLiteral("Give the ASCII file a name"), QStringLiteral("Error"), PromptIcon::Exclamation);
    return false;
  }
  file_windows::TextExport out;
  out.add(spinTextLines(text));
  // The export's result is whatever finish reports.
  return out.finish();
}

bool ExportSpinExchange(const field_test::SpinLogOf& of, int32_t fromDate, QWidget* parent) {
  std::vector<SpinStoredTest> tests;
  // withReps false: only the headers are read. A failed read ends the export with false before the
  // exchange file is started.
  if (!readSpinTests(of, fromDate, false, tests)) return false;
  std::vector<int32_t> numbers;
  numbers.reserve(tests.size());
  for (const SpinStoredTest& test : tests) numbers.push_back(test.testNo);
  // The person's level for the exercise goes in even when no test of the side qualifies.
  return file_windows::exportExchangeFile(*exchange::kindOfExtension(QStringLiteral("YM5")), numbers, parent,
                                          {{.person = of.person, .exercise = of.exercise}});
}

void PrintVuVeSpin1(const QString& title, const QString& person, const QString& exercise, QWidget* parent) {
  using namespace report;
  ReportLayout layout;
  layout.title = QStringLiteral("VuVe Multi Gym");
  layout.page.size = QPageSize(QPageSize::A4);
  layout.page.orientation = QPageLayout::Landscape;
  // The header band is 22 high, with three fields stacked at 0, 8 and 15.
  layout.pageHeader = band(22, {field({0, 0, 180, 7}, QStringLiteral("GLO:PERSON"), QStringLiteral("@s30")).withFont(boldFont(12)),
                                field({0, 8, 180, 6}, QStringLiteral("GLO:EXERCISE"), QStringLiteral("@s30")),
                                field({0, 15, 180, 6}, QStringLiteral("REP:TESTIDSTRING"), QStringLiteral("@s50"))});
  // The detail is only the picture file, which printGraph writes before it calls this.
  layout.detail = band(150, {imageFile({0, 0, 267, 150}, charts::pictureFileName(QStringLiteral("tmpgrp1.wmf")))});
  layout.variables.insert(QStringLiteral("GLO:PERSON"), person);
  layout.variables.insert(QStringLiteral("GLO:EXERCISE"), exercise);
  // Cut to 50 characters to match the @s50 picture of its field.
  layout.variables.insert(QStringLiteral("REP:TESTIDSTRING"), title.left(50));
  // The page prints whatever test was read last: it shows the window's chart, not a stored test.
  bool given = false;
  // std::exchange returns the old value and stores true. The first call sees false and yields a
  // row; the second sees true and ends. The result is one detail row on one page.
  auto page = std::make_unique<CallbackRows>([&given](RowWriter&) { return !std::exchange(given, true); }, 1);
  ReportRun(QStringLiteral("PrintVuVeSpin1"), std::move(layout), std::move(page)).run(parent);
}

}  // namespace kinovar::reports_field_rehab
