// The data check on older-version tables built in a scratch program folder: what each step
// carries over, which targets it must leave alone, and the group links it adds.
#include "conversion/conversion.h"
#include "conversion/conversion_chain.h"
#include "conversion/progress_window.h"
#include "conversion_fixture.h"

#include <QFile>
#include <map>
#include <sqlite3.h>

namespace kinovar::conversion {
namespace {

using tables::Record;

using testing::RecordingView;

// Runs the chain against a RecordingView so the tests can read the info lines it showed; the
// tables come from the fixture's scratch program folder.
class ConversionChainTest : public testing::ConversionTest {
 protected:
  // The outcome carries succeeded() and the problems text that failure messages print.
  ConversionOutcome run() { return runConversionChain(view_); }
  RecordingView view_;
};

// Fills one record of the oldest person register; sex, weight and memo are checked after the last
// step to show that whole, float and text fields all come through.
void oldPerson(Record& r, int id, const char* name) {
  r.set(u"ATHO:ATHID", id);
  r.setText(r.table().field(u"ATHO:ATHNAME"), QString::fromLatin1(name));
  r.set(u"ATHO:SEX", 2);
  r.set(u"ATHO:BODYWEIGHT", 71.5);
  r.setText(r.table().field(u"ATHO:ATHMEMO"), QStringLiteral("knee surgery 2004"));
}

TEST_F(ConversionChainTest, OldestPersonRegisterReachesTheCurrentOneWithItsNumbers) {
  // Two persons numbered 7 and 12; they must pass through ATHLETE2 on the way to ATHLETE, which is
  // why both registers are counted.
  put("ATHLETEOLD", [](Record& r) { oldPerson(r, 7, "Anna Berg"); });
  put("ATHLETEOLD", [](Record& r) { oldPerson(r, 12, "Olav Lund"); });

  const ConversionOutcome outcome = run();

  // On failure, the problems are joined one per line into the message.
  EXPECT_TRUE(outcome.succeeded()) << outcome.problems.join(u'\n').toStdString();
  EXPECT_EQ(all("ATHLETE2").size(), 2u);
  const auto persons = all("ATHLETE");
  ASSERT_EQ(persons.size(), 2u);
  // Tests refer to persons by number: a renumbered person would lose every test.
  EXPECT_EQ(persons[0].get<int>(u"ATH:ATHID"), 7);
  EXPECT_EQ(persons[1].get<int>(u"ATH:ATHID"), 12);
  EXPECT_EQ(persons[1].text(persons[1].table().field(u"ATH:ATHNAME")), QStringLiteral("Olav Lund"));
  // oldPerson sets no last name, so the current record must hold an empty one.
  EXPECT_EQ(persons[1].text(persons[1].table().field(u"ATH:LASTNAME")), QString());
  EXPECT_EQ(persons[1].get<int>(u"ATH:SEX"), 2);
  EXPECT_FLOAT_EQ(persons[1].get<float>(u"ATH:BODYWEIGHT"), 71.5f);
  EXPECT_EQ(persons[1].text(persons[1].table().field(u"ATH:ATHMEMO")), QStringLiteral("knee surgery 2004"));
  EXPECT_TRUE(view_.infos.contains(QStringLiteral("Converting Athlete file V1 to V2")));
  EXPECT_TRUE(view_.infos.contains(QStringLiteral("Converting Athlete file V2 to V3")));
  // The older tables are only read.
  EXPECT_EQ(all("ATHLETEOLD").size(), 2u);
}

TEST_F(ConversionChainTest, OnlyAMissingOrEmptyTargetIsFilled) {
  struct Case {
    const char* name;
    // Besides -1, the value is the number of records put into ATHLETE before the run: 0 makes the
    // table exist with none.
    int personsAlreadyThere;  // -1: the current register does not exist yet
    size_t expected;
  };
  for (const Case& c : {Case{"missing", -1, 3}, Case{"empty", 0, 3}, Case{"holding records", 1, 1}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh database: slots are released and databases closed before the
    // main file is deleted, together with its -wal and -shm companions, so no state from the case
    // before is left.
    context_.releaseSlots();
    tables::Databases::closeAll();
    for (const char* file : {"data/kinovar.db", "data/kinovar.db-wal", "data/kinovar.db-shm"})
      QFile::remove(home_.path(QString::fromLatin1(file)));
    // The source: three persons numbered 1 to 3 in ATHLETE2.
    for (int id = 1; id <= 3; ++id) put("ATHLETE2", [id](Record& r) { r.set(u"ATH2:ATHID", id); });
    if (c.personsAlreadyThere >= 0) {
      // Opening and closing makes the current register exist with no records.
      ASSERT_TRUE(table("ATHLETE").open());
      table("ATHLETE").close();
    }
    // Every existing record gets number 40; with one such record the expected count stays 1,
    // showing that the three source persons were not added.
    for (int id = 1; id <= c.personsAlreadyThere; ++id) put("ATHLETE", [](Record& r) { r.set(u"ATH:ATHID", 40); });

    // A target left alone still counts as a successful run.
    EXPECT_TRUE(run().succeeded());
    EXPECT_EQ(all("ATHLETE").size(), c.expected);
  }
}

// Each step: what the older record holds, and what must arrive in the current one.
struct StepCase {
  const char* name;
  const char* source;
  const char* target;
  // Writes the older record in the source table.
  std::function<void(Record&)> fill;
  // Inspects the single record that must arrive in the target.
  std::function<void(const Record&)> check;
};

TEST_F(ConversionChainTest, EachStepCarriesItsFieldsOver) {
  const std::vector<StepCase> cases = {
      {"jump", "JumpTest1V1", "JumpTest1",
       [](Record& r) {
         r.set(u"JUMP1V1:TESTNO", 55);
         r.set(u"JUMP1V1:ATHID", 7);
         r.set(u"JUMP1V1:HCG", 0.42);
         r.set(u"JUMP1V1:STIFFNESS", 12.5);
       },
       [](const Record& r) {
         EXPECT_EQ(r.get<int>(u"JUMP1:TESTNO"), 55);
         EXPECT_EQ(r.get<int>(u"JUMP1:ATHID"), 7);
         EXPECT_FLOAT_EQ(r.get<float>(u"JUMP1:HCG"), 0.42f);
         EXPECT_DOUBLE_EQ(r.get<double>(u"JUMP1:STIFFNESS"), 12.5);
         // SENSORTYPE 2 is not in the older record, so the step supplies it.
         EXPECT_EQ(r.get<int>(u"JUMP1:SENSORTYPE"), 2);
       }},
      {"rehab", "Rehab1V1", "Rehab1",
       [](Record& r) {
         r.set(u"REH1V1:TESTNO", 3);
         // The third argument is an element index; 1279 checks that a high element of the array
         // carries over.
         r.set(u"REH1V1:DATA", 8.25, 1279);
         r.set(u"REH1V1:BODYWEIGHT", 80.0);
       },
       [](const Record& r) {
         EXPECT_EQ(r.get<int>(u"REH1:TESTNO"), 3);
         EXPECT_FLOAT_EQ(r.get<float>(u"REH1:DATA", 1279), 8.25f);
         EXPECT_FLOAT_EQ(r.get<float>(u"REH1:BODYWEIGHT"), 80.0f);
         // STDMACHINEID 1 comes from the step, not from the older record.
         EXPECT_EQ(r.get<int>(u"REH1:STDMACHINEID"), 1);
       }},
      {"force platform", "ForcePlatformTest1V1", "ForcePlatformTest1",
       [](Record& r) {
         r.set(u"FPLT1V1:TESTNO", 4);
         r.set(u"FPLT1V1:ANGG", 1.75);
         r.set(u"FPLT1V1:ANG1O1", 0.5);
         // Only element 3 is set; the check also reads element 4 to prove it stays 0.
         r.set(u"FPLT1V1:EMGMAX", 900, 3);
         r.setText(r.table().field(u"FPLT1V1:EMG4DESCR"), QStringLiteral("Vastus lateralis"));
       },
       [](const Record& r) {
         // The single angle's gain is the first angle's gain now; losing it zeroes every angle.
         EXPECT_FLOAT_EQ(r.get<float>(u"FPLT1:ANG1G"), 1.75f);
         EXPECT_FLOAT_EQ(r.get<float>(u"FPLT1:ANG1O1"), 0.5f);
         // ANG2G stays 0: the single gain goes to the first angle only.
         EXPECT_EQ(r.get<float>(u"FPLT1:ANG2G"), 0.0f);
         EXPECT_EQ(r.get<int>(u"FPLT1:EMGMAX", 3), 900);
         EXPECT_EQ(r.get<int>(u"FPLT1:EMGMAX", 4), 0);
         EXPECT_EQ(r.text(r.table().field(u"FPLT1:EMG4DESCR")), QStringLiteral("Vastus lateralis"));
       }},
      {"exercise", "MACHINE_V1", "MACHINE",
       [](Record& r) {
         r.set(u"MACV1:MACHINEID", 9);
         r.setText(r.table().field(u"MACV1:MACHINE"), QStringLiteral("Leg press"));
         r.setText(r.table().field(u"MACV1:EXERCISEDETAILS"), QStringLiteral("Seat in hole 4"));
       },
       [](const Record& r) {
         EXPECT_EQ(r.get<int>(u"MAC:MACHINEID"), 9);
         EXPECT_EQ(r.text(r.table().field(u"MAC:MACHINE")), QStringLiteral("Leg press"));
         EXPECT_EQ(r.text(r.table().field(u"MAC:EXERCISEDETAILS")), QStringLiteral("Seat in hole 4"));
         // ENCODERNO 1 is supplied by the step.
         EXPECT_EQ(r.get<int>(u"MAC:ENCODERNO"), 1);
       }},
      {"advanced, two versions in one run", "Advanced1V2", "Advanced1",
       [](Record& r) {
         r.set(u"ADV1V2:TESTNO", 8);
         r.set(u"ADV1V2:AD1GAIN", 2.5);
         r.set(u"ADV1V2:EMGMAX", 300, 3);
         r.set(u"ADV1V2:SHORTFORM", 1);
       },
       [](const Record& r) {
         EXPECT_EQ(r.get<int>(u"ADV1:TESTNO"), 8);
         EXPECT_FLOAT_EQ(r.get<float>(u"ADV1:AD1GAIN"), 2.5f);
         EXPECT_EQ(r.get<int>(u"ADV1:EMGMAX", 3), 300);
         EXPECT_EQ(r.get<int>(u"ADV1:EMGMAX", 7), 0);
         EXPECT_EQ(r.get<int>(u"ADV1:SHORTFORM"), 1);
       }},
      {"sensor", "SensorV1", "Sensor",
       [](Record& r) {
         r.setText(r.table().field(u"SENV1:SENSORDESCR"), QStringLiteral("Encoder A"));
         r.set(u"SENV1:GAIN", 0.125);
         // 4000000000 is above INT32_MAX (2147483647), so it only reads back unchanged if every
         // step keeps the field unsigned 32-bit.
         r.set(u"SENV1:ENCODERTICKSMETER", 4000000000u);
       },
       [](const Record& r) {
         EXPECT_FLOAT_EQ(r.get<float>(u"SEN:GAIN"), 0.125f);
         EXPECT_EQ(r.get<uint32_t>(u"SEN:ENCODERTICKSMETER"), 4000000000u);
         // An element the older record never had arrives as 0.
         EXPECT_EQ(r.get<float>(u"SEN:GAINP", 3), 0.0f);
       }},
  };
  // All sources are filled before a single run, so the steps run together in one chain.
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.source, c.fill);
  }
  const ConversionOutcome outcome = run();
  EXPECT_TRUE(outcome.succeeded()) << outcome.problems.join(u'\n').toStdString();
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto records = all(c.target);
    // Exactly one record per target: no step wrote twice or into another step's target.
    ASSERT_EQ(records.size(), 1u);
    c.check(records[0]);
  }
}

TEST_F(ConversionChainTest, FlywheelRepetitionsFollowTheirTestsButTheLogStandsAlone) {
  // A repetition whose test number 1 has no test record; the empty VuVeSpin2 below shows it is not
  // carried over.
  put("VuVeSpin2V1", [](Record& r) { r.set(u"YOSP2V1:TESTNO", 1); });
  // The log has no test number and is carried over on its own.
  put("VuVeSpin3V1", [](Record& r) { r.set(u"YOSP3V1:PERSONID", 4); r.set(u"YOSP3V1:WORK", 310.0); });

  EXPECT_TRUE(run().succeeded());

  EXPECT_TRUE(all("VuVeSpin2").empty());
  const auto log = all("VuVeSpin3");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_FLOAT_EQ(log[0].get<float>(u"YOSP3:WORK"), 310.0f);
}

TEST_F(ConversionChainTest, GroupLinksAreAddedOnceAndNumberedAfterThoseInUse) {
  // Links 1 and 2 are in use, so new links must be numbered from 3.
  put("Group2", [](Record& r) { r.set(u"GRO2:GROUPNO", 9); r.set(u"GRO2:ATHID", 5); r.set(u"GRO2:IDNO", 1); });
  put("Group2", [](Record& r) { r.set(u"GRO2:GROUPNO", 3); r.set(u"GRO2:ATHID", 7); r.set(u"GRO2:IDNO", 2); });
  auto jump = [](int testNo, int group, int person) {
    return [=](Record& r) {
      r.set(u"JUMP1:TESTNO", testNo);
      r.set(u"JUMP1:GROUPNO", group);
      r.set(u"JUMP1:ATHID", person);
    };
  };
  // Worked result: tests 1 and 2 give one link, 3 (group 3, person 1); test 3 adds nothing since
  // link 2 already joins group 3 and person 7; test 4 gives link 4; the TESTDATA row gives link 5
  // (group 9, person 6).
  put("JumpTest1", jump(1, 3, 1));
  put("JumpTest1", jump(2, 3, 1));     // same person, same group: one link
  put("JumpTest1", jump(3, 3, 7));     // already linked
  put("JumpTest1", jump(4, -599, 2));  // "All persons" is taken as it is
  put("TESTDATA", [](Record& r) { r.set(u"TES:TESTNO", 1); r.set(u"TES:GROUPNO", 9); r.set(u"TES:ATHLETEID", 6); });

  const ConversionOutcome outcome = run();

  EXPECT_TRUE(outcome.succeeded()) << outcome.problems.join(u'\n').toStdString();
  std::map<int, std::pair<int, int>> links;  // link number -> group, person
  for (const Record& r : all("Group2"))
    links[r.get<int>(u"GRO2:IDNO")] = {r.get<int>(u"GRO2:GROUPNO"), r.get<int>(u"GRO2:ATHID")};
  const std::map<int, std::pair<int, int>> expected = {
      {1, {9, 5}}, {2, {3, 7}}, {3, {3, 1}}, {4, {-599, 2}}, {5, {9, 6}}};
  EXPECT_EQ(links, expected);
  EXPECT_TRUE(view_.infos.contains(QStringLiteral("Import from max power test")));
  // Test tables that were never made stay missing.
  EXPECT_FALSE(exists("IsoTest"));
}

TEST_F(ConversionChainTest, ATargetThatCannotBeReadIsReportedAndKept) {
  // A current person table whose stored layout is not the declared one (damaged, or left by
  // another build): it cannot be read, so it must neither be filled nor recreated.
  QString why;
  // forKind returns null and fills why when the main database cannot be had.
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, &why);
  ASSERT_NE(db, nullptr);
  // Raw SQL goes around the table layer, so the stored layout differs from the declared one and
  // the row holds x = 41.
  ASSERT_TRUE(db->exec(R"(CREATE TABLE "ATHLETE" (x INTEGER); INSERT INTO "ATHLETE" VALUES (41))"));
  // One source for the step whose target is damaged, and one jump source for a step that must
  // still run.
  put("ATHLETE2", [](Record& r) { r.set(u"ATH2:ATHID", 1); });
  put("JumpTest1V1", [](Record& r) { r.set(u"JUMP1V1:TESTNO", 1); });

  // The whole check reports through prompts_ and returns only whether everything succeeded.
  const bool succeeded = CheckFilesConsistency();

  EXPECT_FALSE(succeeded);
  // The table layer first says it could not rebuild the table's keys; the conversion then names
  // the table it left alone.
  ASSERT_FALSE(prompts_.shown().empty());
  EXPECT_TRUE(prompts_.texts().join(u'\n').contains(QStringLiteral("repairing key ATH:AthIdCodeKey")))
      << prompts_.texts().join(u'\n').toStdString();
  EXPECT_TRUE(prompts_.texts().join(u'\n').contains(QStringLiteral(" for ATHLETE.")))
      << prompts_.texts().join(u'\n').toStdString();
  EXPECT_TRUE(prompts_.texts().last().contains(QStringLiteral("ATHLETE (data\\ATHV3.TPS)")))
      << prompts_.texts().join(u'\n').toStdString();
  // One row with x = 41 shows that the damaged table was neither emptied, filled nor recreated.
  tables::Statement* count = db->prepare(R"(SELECT count(*), max(x) FROM "ATHLETE")");
  ASSERT_NE(count, nullptr);
  ASSERT_EQ(count->step(), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count->get(), 0), 1);
  EXPECT_EQ(sqlite3_column_int(count->get(), 1), 41);
  count->reset();
  // The other steps still ran.
  EXPECT_EQ(all("JumpTest1").size(), 1u);
}

TEST_F(ConversionChainTest, ADataFileThatIsNoDatabaseIsReportedAndLeftAsItIs) {
  const QString path = home_.path(QStringLiteral("data/kinovar.db"));
  // 8192 bytes of 'x' at the main database path: a file that is not an SQLite database.
  QByteArray garbage(8192, 'x');
  {
    // The scope closes the file, so its bytes are on disk before the check opens the path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
  }

  EXPECT_FALSE(CheckFilesConsistency());

  EXPECT_FALSE(prompts_.shown().empty());
  // Closing every database first releases any handle the check kept on the file.
  tables::Databases::closeAll();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Byte for byte the same: the check neither repaired nor replaced the file.
  EXPECT_EQ(file.readAll(), garbage);
}

TEST_F(ConversionChainTest, TheProgressWindowStaysUntilTheChainHasEnded) {
  // Three sprint tests give the chain something to convert while the window is shown.
  for (int id = 1; id <= 3; ++id) put("SprintTest2V1", [id](Record& r) { r.set(u"SPRT2V1:TESTNO", id); });
  ConversionProgressWindow window;
  window.show();
  // The window itself is passed as the chain's view.
  runConversionChain(window);
  EXPECT_TRUE(window.isVisible());
  window.close();  // the user cannot close it while the chain runs
  EXPECT_TRUE(window.isVisible());
  // finish ends the refusal; after it the window hides.
  window.finish();
  EXPECT_FALSE(window.isVisible());
  // The records converted while the window stayed open are all there.
  EXPECT_EQ(all("SprintTest2").size(), 3u);
}

}  // namespace
}  // namespace kinovar::conversion
