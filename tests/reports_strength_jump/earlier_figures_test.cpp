// A lift stored by an earlier version, whose total load and lowering figures were worked out on
// the binary values of their inputs (50.4499969 kg for 40.6 kg at 75 % with 20 kg; 0.16499999 m/s
// for 6.6 cm in 0.40 s), read after the data check through the readers of those figures: the
// power list, the report's work table (which the printed report and the workbook print) and the
// text export all show the figures a lift stored now shows.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include "conversion/conversion_chain.h"
#include "core/decimal_rounding.h"
#include "reports_strength_jump/power_exports.h"
#include "reports_strength_jump/power_list.h"
#include "reports_strength_jump/power_report_build.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "tables/catalogue/catalogue.h"
#include "export_expectations.h"
#include "report_test_values.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

class QuietView : public conversion::ConversionView {
 public:
  void showInfo(const QString&) override {}
  void showCounts(qint64, qint64, int) override {}
};

class EarlierFiguresReadTest : public RegisterFixture {
 protected:
  EarlierFiguresReadTest() {
    fixedTexts().fill({});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    glo().loadUnitText = t("kg");
    anna = person(t("Anna"));
    squat = exercise(t("Squat"), 1);
    testNo = storeRecord("TESTDATA", {{"TES:ATHLETEID", anna},        {"TES:MACHINEID", squat},
                                      {"TES:DATE", 100},              {"TES:TIME", k9h},
                                      {"TES:SIDE", 1},                {"TES:TESTTYPE", 2},
                                      {"TES:LOAD", 50.4499969F},      {"TES:EXTERNALLOAD", 20.0F},
                                      {"TES:BODYWEIGHT", 40.6F},      {"TES:PERCENTBW", 75.0F},
                                      {"TES:AVGV", 0.6F},             {"TES:AVGF", 800.0F},
                                      {"TES:AVGP", 480.0F},           {"TES:DISPLACEMENT", 40.0F},
                                      {"TES:TIMEECC", 0.40F},         {"TES:DISPLECC", 6.6F},
                                      {"TES:AVGVECC", 0.164999992F},  {"TES:AVGFECC", 515.725098F},
                                      {"TES:AVGPECC", 85.094635F}});
    QuietView view;
    const conversion::ConversionOutcome outcome = conversion::runConversionChain(view);
    EXPECT_TRUE(outcome.succeeded()) << outcome.problems.join(u'\n').toStdString();
  }
  ~EarlierFiguresReadTest() override { QLocale::setDefault(QLocale::c()); }

  std::vector<PowerListRow> marked() {
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat});
    for (PowerListRow& row : rows) row.mark = 1;
    return rows;
  }

  int anna = 0, squat = 0, testNo = 0;
};

TEST_F(EarlierFiguresReadTest, TheListTheWorkTableAndTheTextFileShowTheMendedFigures) {
  const std::vector<PowerListRow> rows = marked();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(roundedToPlaces(rows[0].load, 1), 50.5) << "power list: " << rows[0].load;

  const PowerBuildResult built = BuildTESTReport(rows, t("Squat"));
  ASSERT_TRUE(built.written) << built.error.toStdString();
  const auto report = storedRows("TESTReport");
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(roundedToPlaces(storedDecimal(report[0].at(t("TESREP:LOAD")).toFloat()), 1), 50.5);
  EXPECT_EQ(roundedToPlaces(storedDecimal(report[0].at(t("TESREP:AVGVECC")).toFloat()), 2), 0.17);

  const QString path = home.path(t("max.txt"));
  tables::catalogue::asciiFileName() = path;
  ASSERT_TRUE(MaxPowerTextExport());
  const QStringList fields = fileLines(path).value(1).split(u';');
  ASSERT_EQ(fields.size(), 28) << fileLines(path).value(1).toStdString();
  EXPECT_EQ(fields[8].trimmed(), t("50,5"));    // load
  EXPECT_EQ(fields[26].trimmed(), t("0,17"));   // the lowering's velocity
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
