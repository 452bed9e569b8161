// The stored endurance sets: the list, the refused insert, a load correction that rescales the set
// and every repetition (numbering gaps included) and is stored at once, and a delete that takes the
// repetitions with it. A set of 50 kg total (80 kg, 0 %, 50 kg) corrected to 60 kg scales by 1.2.
#include <QPushButton>

#include "browse_form/record_form.h"
#include "numeric/person_maths.h"
#include "stored_tests/endurance_sets.h"
#include "stored_tests/load_correction.h"
#include "stored_tests_fixture.h"
#include "tables/sqlite_database.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

class EnduranceSets : public StoredTestsTest {
 protected:
  // Stores one TRAIN1 header (80 kg body weight, 50 kg external load, 50 kg total, average power
  // 500, target power 800) and one TRAIN2 repetition for each number given, all with the same
  // results, and returns the header's test number. Any list of numbers is stored as given, so {1,
  // 2, 4} leaves out repetition 3.
  int32_t set(std::initializer_list<uint16_t> repetitions) {
    // The test number is read back from the stored header so that every repetition can point to it
    // through TR2:TESTNO.
    const int32_t testNo = store("TRAIN1", [&](tables::Record& r) {
                             r.set(u"TR1:ATHLETEID", anna_);
                             r.set(u"TR1:MACHINEID", legPress_);
                             r.set(u"TR1:DATE", day_);
                             r.set(u"TR1:TIME", time_);
                             r.set(u"TR1:SIDE", 1);
                             r.set(u"TR1:BODYWEIGHT", 80.0f);
                             r.set(u"TR1:EXTERNALLOAD", 50.0f);
                             // TR1:LOAD is the stored total that a correction scales from. A new
                             // total of 60 turns TOTAVGPOW 500 into 600 and each AVGP of 1000 into
                             // 1200.
                             r.set(u"TR1:LOAD", 50.0f);
                             r.set(u"TR1:TOTAVGPOW", 500.0f);
                             r.set(u"TR1:TRAINPOWER", 800.0f);
                           }).get<int32_t>(u"TR1:TESTNO");
    for (uint16_t rep : repetitions)
      store("TRAIN2", [&](tables::Record& r) {
        r.set(u"TR2:TESTNO", testNo);
        r.set(u"TR2:REPNO", rep);
        r.set(u"TR2:AVGP", 1000.0f);
        r.set(u"TR2:AVGF", 600.0f);
        r.set(u"TR2:AVGPECC", 300.0f);
        r.set(u"TR2:AVGFECC", 500.0f);
        r.set(u"TR2:AVGV", 1.5f);
      });
    return testNo;
  }
  // Highlights set testNo in the list and changes it. The script answers the modal windows in the
  // order they open: step in the record form, then answer in the load dialog that step opens
  // through CorrectLoadButton. A pending() of 0 shows that both windows opened.
  void change(int32_t testNo, const std::function<void(QWidget*)>& step, const std::function<void(QWidget*)>& answer) {
    BrowseWindow browse(enduranceSetBrowse());
    highlight(browse, QString::number(testNo));
    ModalScript script;
    script.then(step);
    script.then(answer);
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
  }
};

// The columns are number, person, exercise, date, time, load and target power. Cells are trimmed
// so that only their text is compared.
TEST_F(EnduranceSets, TheListShowsLoadAndTargetPower) {
  const int32_t testNo = set({1});
  BrowseWindow browse(enduranceSetBrowse());
  ASSERT_EQ(browse.model().rowCount(), 1);
  QStringList cells = row(browse, 0);
  for (QString& cell : cells) cell = cell.trimmed();
  // "50.0" is TR1:LOAD and "800.0" is TR1:TRAINPOWER, each shown with one decimal.
  EXPECT_EQ(cells, (QStringList{QString::number(testNo), "Berg, Anna", "Leg press", "05/03/2024",
                                         "10:30:15", "50.0", "800.0"}));
}

// A set is made by the test: the browse offers no Insert, and the Insert key makes none.
TEST_F(EnduranceSets, NoInsertIsOfferedAndNoneIsMade) {
  set({1});
  BrowseWindow browse(enduranceSetBrowse());
  // findChild returning null means that no Insert button exists at all, not merely that it is
  // hidden.
  EXPECT_EQ(browse.findChild<QPushButton*>(QStringLiteral("Insert")), nullptr);
  ModalScript script;
  // insertRecord is called directly, as the Insert key would call it. No window opens and TRAIN1
  // still holds the one stored set.
  browse.insertRecord();
  EXPECT_EQ(script.opened(), 0);
  EXPECT_EQ(count("TRAIN1"), 1);
}

TEST_F(EnduranceSets, ACorrectionRescalesEveryRepetitionAndIsStoredAtOnce) {
  const int32_t testNo = set({1, 2, 4});
  change(
      testNo,
      [](QWidget* form) {
        // The correction is stored when the dialog closes. Cancel on the form afterwards shows
        // that the stored correction stays.
        click(form, "CorrectLoadButton");
        click(form, "Cancel");
      },
      correction(kCorrectExternalLoad, QStringLiteral("60")));
  const tables::Record header = stored("TRAIN1", "TR1:TESTNO", testNo);
  // The total goes from 50 to 60, a factor of 1.2, so TOTAVGPOW goes from 500 to 600.
  EXPECT_FLOAT_EQ(header.get<float>(u"TR1:LOAD"), 60);
  EXPECT_FLOAT_EQ(header.get<float>(u"TR1:TOTAVGPOW"), 600);
  // No repetition 3 exists, and repetition 4 must still be rescaled.
  for (uint16_t rep : {1, 2, 4}) {
    // stored() looks the repetition up by REPNO alone. This works only because the test has a
    // single set.
    const tables::Record r = stored("TRAIN2", "TR2:REPNO", rep);
    EXPECT_FLOAT_EQ(r.get<float>(u"TR2:AVGP"), 1200) << rep;
    EXPECT_FLOAT_EQ(r.get<float>(u"TR2:AVGF"), 720) << rep;
    EXPECT_FLOAT_EQ(r.get<float>(u"TR2:AVGPECC"), 360) << rep;
    EXPECT_FLOAT_EQ(r.get<float>(u"TR2:AVGFECC"), 600) << rep;
    // AVGV is a velocity and stays at 1.5, while the power and force figures scale.
    EXPECT_FLOAT_EQ(r.get<float>(u"TR2:AVGV"), 1.5f) << rep;
  }
  // Written at once, and said so.
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The load correction has been stored; Cancel on this form does not undo it"));
}

TEST_F(EnduranceSets, ACorrectionInPoundsIsStoredInKilograms) {
  // With the global load unit set to pounds, the dialog reads the typed 132.3 as pounds and stores
  // it as kilograms.
  glo().loadUnit = kLoadUnitPounds;
  glo().loadUnitText = QStringLiteral("lb");
  const int32_t testNo = set({1});
  change(
      testNo,
      [](QWidget* form) {
        click(form, "CorrectLoadButton");
        click(form, "Cancel");
      },
      correction(kCorrectExternalLoad, QStringLiteral("132.3")));
  const float kg = ConvertLoad(kLoadToKilograms, 132.3f, kLoadUnitPounds);
  // 132.3 lb is about 60.01 kg at 0.45359 kg per pound.
  EXPECT_NEAR(kg, 132.3 * 0.45359, 1e-3);
  EXPECT_NEAR(stored("TRAIN1", "TR1:TESTNO", testNo).get<float>(u"TR1:EXTERNALLOAD"), kg, 1e-4);
  // With body weight counting 0 %, the new total is the external load alone. AVGP therefore
  // becomes 1000 × about 60.01 / 50, roughly 1200.2.
  EXPECT_NEAR(stored("TRAIN2", "TR2:REPNO", 1).get<float>(u"TR2:AVGP"), 1000.0 * kg / 50.0, 1e-2);
}

// The header and the repetitions are written together or not at all: a header that another window
// changed meanwhile takes the already rescaled repetitions back with it, and a repetition that cannot
// be written leaves the header as stored.
TEST_F(EnduranceSets, AFailedCorrectionLeavesHeaderAndRepetitionsAsStored) {
  // Each case makes the stored write fail while the form is open, just before the correction is
  // asked for.
  const std::pair<const char*, std::function<void(int32_t)>> failures[] = {
      {"header changed by another window",
       [this](int32_t testNo) {
         // The header is changed through the second context other_, outside the form's own table
         // access. Its TRAINPOWER of 900 no longer matches the record the form read.
         tables::TableAccess& t = table("TRAIN1", &other_);
         ASSERT_TRUE(t.open());
         t.record().clear();
         t.record().set(u"TR1:TESTNO", testNo);
         ASSERT_TRUE(t.fetch(t.key(u"TR1:TestNoKey")));
         t.record().set(u"TR1:TRAINPOWER", 900.0f);
         // The update is Silent, so prompts_ counts only what the form reports.
         ASSERT_TRUE(t.update(tables::Prompting::Silent));
         t.close();
       }},
      {"repetitions refused by the storage",
       [](int32_t) {
         QString why;
         tables::SqliteDatabase* db =
             tables::Databases::forKind(tables::Database::Main, tables::Databases::mainFile(), &why);
         ASSERT_TRUE(db) << why.toStdString();
         // The trigger aborts every update on TRAIN2, so no repetition can be rewritten. It is
         // never dropped, so every later TRAIN2 update in this test is refused as well.
         ASSERT_TRUE(db->exec("CREATE TRIGGER refuse_reps BEFORE UPDATE ON TRAIN2 BEGIN SELECT RAISE(ABORT, 'refused'); "
                              "END"));
       }},
  };
  for (const auto& [name, fail] : failures) {
    SCOPED_TRACE(name);
    // Each case gets a fresh set, so the second case does not reuse the first case's set.
    const int32_t testNo = set({1, 2});
    // The failed correction must add at least one prompt to this count.
    const size_t toldBefore = prompts_.shown().size();
    change(
        testNo,
        [&](QWidget* form) {
          fail(testNo);
          click(form, "CorrectLoadButton");
          // The form shows the set as it was, not a correction that was never stored.
          EXPECT_FLOAT_EQ(static_cast<RecordForm*>(form)->record().get<float>(u"TR1:EXTERNALLOAD"), 50);
          click(form, "Cancel");
        },
        correction(kCorrectExternalLoad, QStringLiteral("60")));
    const tables::Record header = stored("TRAIN1", "TR1:TESTNO", testNo);
    EXPECT_FLOAT_EQ(header.get<float>(u"TR1:EXTERNALLOAD"), 50);
    EXPECT_FLOAT_EQ(header.get<float>(u"TR1:LOAD"), 50);
    EXPECT_FLOAT_EQ(header.get<float>(u"TR1:TOTAVGPOW"), 500);
    tables::TableAccess& reps = table("TRAIN2", &other_);
    ASSERT_TRUE(reps.open());
    // With no order, every repetition of every set is read. All of them must still carry 1000 and
    // 600, because none may have been rescaled.
    reps.setOrder(nullptr);
    while (reps.next()) {
      EXPECT_FLOAT_EQ(reps.record().get<float>(u"TR2:AVGP"), 1000);
      EXPECT_FLOAT_EQ(reps.record().get<float>(u"TR2:AVGF"), 600);
    }
    reps.close();
    EXPECT_GT(prompts_.shown().size(), toldBefore);
  }
}

TEST_F(EnduranceSets, DeletingASetTakesItsRepetitionsWithIt) {
  const int32_t kept = set({1, 2});
  const int32_t deleted = set({1, 2, 4});
  BrowseWindow browse(enduranceSetBrowse());
  highlight(browse, QString::number(deleted));
  // This answers Yes to the delete question.
  prompts_.then(ButtonYes);
  browse.deleteRecord();
  EXPECT_EQ(count("TRAIN1"), 1);
  EXPECT_EQ(rowsWith("TRAIN2", "TR2:TESTNO", deleted), 0);
  // The set that was kept still has both of its repetitions.
  EXPECT_EQ(rowsWith("TRAIN2", "TR2:TESTNO", kept), 2);
}

// rescaleSetRepetitions is called directly and returns whether a rescale was made. From 50 to 50
// it succeeds with a factor of 1. From an old total of 0 no ratio can be formed, so it returns
// false and AVGP stays at 1000.
TEST_F(EnduranceSets, AnOldTotalOfZeroCorrectsTheFiguresButScalesNothing) {
  const int32_t testNo = set({1});
  ASSERT_TRUE(rescaleSetRepetitions(testNo, 50, 50));
  EXPECT_FALSE(rescaleSetRepetitions(testNo, 0, 60));
  EXPECT_FLOAT_EQ(stored("TRAIN2", "TR2:REPNO", 1).get<float>(u"TR2:AVGP"), 1000);
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
