// One endurance repetition measured at halfway values, read wherever the program shows it: the
// load window's list of the set, the stored set's form, the printed report; and the set's
// external load in the person's earlier tests and in the report. Each figure is rounded once, half
// away from zero, from the decimal measured, though the 4-byte real stored for it lies just
// below the half (812.35 is kept as 812.349976, which its binary value shows as 812.3). A window
// writes it in the program's language, as its number boxes do; a report with the decimal point.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "core/typed_number.h"
#include "load_windows/load_window_lists.h"
#include "reports_strength_jump/power_report_build.h"
#include "reports_strength_jump/power_reports.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "stored_tests/earlier_tests.h"
#include "stored_tests/endurance_sets.h"
#include "support/records_fixture.h"
#include "support/register_fixture.h"
#include "support/stored_power_tests.h"
#include "widgets/marked_list.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

// A figure of the repetition: the decimal measured and the figure worked out by hand at the
// places every reader gives it, in English notation.
struct Figure {
  const char* field;  // TRAIN2
  double measured;
  const char* figure;
};
// In the order the stored set's form lists them: time, repetition, the concentric averages.
const Figure kRepetition[] = {
    {"TR2:TIME", 8.155, "8.16"},         {"TR2:REPNO", 1, "1"},
    {"TR2:AVGP", 812.35, "812.4"},       {"TR2:AVGF", 45.55, "45.6"},
    {"TR2:AVGV", 0.285, "0.29"},         {"TR2:PEAKVEL", 2.675, "2.68"},
    {"TR2:TIMETOPEAKVEL", 1.005, "1.01"}, {"TR2:DISPLACEMENT", 99.95, "100.0"},
    {"TR2:TIMECON", 0.575, "0.58"},
};
constexpr float kExternalLoad = 4.35f;  // kept as 4.34999990
const char* const kLoadFigure = "4.4";

QString inLanguage(const char* figure, DecimalSign sign) {
  QString text = QString::fromLatin1(figure);
  return sign == DecimalSign::Comma ? text.replace(u'.', u',') : text;
}

class ShownFiguresTest : public RegisterFixture, public ::testing::WithParamInterface<DecimalSign> {
 protected:
  ShownFiguresTest() {
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = t("kg");
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
    person_ = person(t("Berg, Anna"));
    squat_ = exercise(t("Squat"), 1);
    testNo_ = storeEnduranceSet({.person = person_, .exercise = squat_, .date = kDay, .time = k9h, .load = kExternalLoad});
    // Each measured value stored as the load test stores it, as a 4-byte real.
    const auto kept = [](int n) { return std::pair{kRepetition[n].field, QVariant(float(kRepetition[n].measured))}; };
    storeRecord("TRAIN2",
                {{"TR2:TESTNO", testNo_}, kept(0), kept(1), kept(2), kept(3), kept(4), kept(5), kept(6), kept(7), kept(8)});
    setFieldDecimalSign(GetParam());
  }
  ~ShownFiguresTest() override {
    setFieldDecimalSign(DecimalSign::Point);
    report::ReportRun::writePdfInstead({});
    glo().loadUnit = 0;
  }

  // The repetitions the stored set's form lists (its list BROWSE:2), row 0.
  QStringList formRow() {
    QStringList cells;
    browse_form::BrowseWindow browse(stored_tests::enduranceSetBrowse());
    EXPECT_EQ(browse.model().rowCount(), 1);
    browse.list()->setCurrentIndex(browse.model().index(0, 0));
    ModalScript script;
    script.then([&](QWidget* form) {
      auto* list = form->findChild<QTableWidget*>(t("BROWSE:2"));
      for (int c = 0; list && list->rowCount() > 0 && c < list->columnCount(); ++c) cells << list->item(0, c)->text();
      click(form, "Cancel");
    });
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
    return cells;
  }
  // The external load the person's earlier tests list for the set.
  QString earlierLoad() {
    QString load;
    ModalScript script;
    script.then([&](QWidget* window) {
      auto* list = window->findChild<QTreeWidget*>(t("EarlierTestsList"));
      if (list && list->topLevelItemCount() == 1) load = list->topLevelItem(0)->text(5);
      window->close();
    });
    stored_tests::AllEarlierTests(t("Berg, Anna"), person_);
    EXPECT_EQ(script.pending(), 0);
    return load;
  }
  // The endurance report with its repetitions, as pdftotext reads it.
  QString printed() {
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat_, .kind = PowerTestKind::Endurance});
    for (PowerListRow& row : rows) row.mark = 1;
    EXPECT_TRUE(BuildTrainReports(rows, t("Squat")).written);
    const report::ReportOutcome outcome = TRReportText();
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), outcome.pdfFile, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }

  int person_ = 0, squat_ = 0, testNo_ = 0;
};

TEST_P(ShownFiguresTest, TheLoadWindowTheStoredFormAndTheReportShowEachFigureAlike) {
  const DecimalSign sign = GetParam();
  // The load window's list of the set holds the repetition as the test measured it.
  trials::TrialList<load_test::EnduranceRow> set;
  set.add({.time = float(kRepetition[0].measured), .repNo = 1, .avgPower = float(kRepetition[2].measured),
           .avgForce = float(kRepetition[3].measured), .avgVelocity = kRepetition[4].measured,
           .displacement = float(kRepetition[7].measured), .peakVelocity = float(kRepetition[5].measured),
           .timeToPeak = float(kRepetition[6].measured), .timeCon = float(kRepetition[8].measured)});
  QTableView view;
  const std::unique_ptr<MarkedList> marks = load_windows::enduranceListView(&view, set);
  const auto window = [&](int column) { return view.model()->index(0, column).data().toString().trimmed(); };
  // Its columns: time, repetition, AP, AF, AV, D, pV, tpV, t.
  const int windowColumn[] = {0, 1, 2, 3, 4, 6, 7, 5, 8};

  const QStringList form = formRow();
  ASSERT_EQ(form.size(), qsizetype(std::size(kRepetition)));
  const QString report = printed();
  QStringList printedLine;
  for (const Figure& f : kRepetition) {
    const QString figure = inLanguage(f.figure, sign);
    const int n = int(&f - kRepetition);
    EXPECT_EQ(form[n], figure) << f.field << " in the stored set's form";
    EXPECT_EQ(window(windowColumn[n]), figure) << f.field << " in the load window's list";
    printedLine << QRegularExpression::escape(t(f.figure));
  }
  // The report prints the repetition number first, then its time and the averages.
  printedLine.swapItemsAt(0, 1);
  EXPECT_TRUE(report.contains(QRegularExpression(printedLine.join(t(R"(\s+)")))))
      << printedLine.join(u' ').toStdString() << "\n" << report.toStdString();

  EXPECT_EQ(earlierLoad(), inLanguage(kLoadFigure, sign)) << "in the earlier tests";
  EXPECT_TRUE(report.contains(QRegularExpression(t(R"(External load:\s+)") + QRegularExpression::escape(t(kLoadFigure)))))
      << report.toStdString();
}

// A power above a thousand in the load window's list: grouped in English, never beside the
// decimal comma, where "1.268,8" could read as one point two to a user who types a point.
TEST_P(ShownFiguresTest, TheLoadWindowGroupsNoThousandsBesideTheDecimalComma) {
  trials::TrialList<load_test::EnduranceRow> set;
  set.add({.repNo = 1, .avgPower = 1268.75f});
  QTableView view;
  const std::unique_ptr<MarkedList> marks = load_windows::enduranceListView(&view, set);
  EXPECT_EQ(view.model()->index(0, 2).data().toString().trimmed(),
            GetParam() == DecimalSign::Comma ? t("1268,8") : t("1,268.8"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownFiguresTest, ::testing::Values(DecimalSign::Point, DecimalSign::Comma),
                         [](const ::testing::TestParamInfo<DecimalSign>& sign) {
                           return sign.param == DecimalSign::Comma ? std::string("DecimalComma") : std::string("DecimalPoint");
                         });

}  // namespace
}  // namespace kinovar::reports_strength_jump
