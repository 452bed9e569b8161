// Keeping rehab trials in Rehab1D and saving them into Rehab1: the numbers, the header and the
// curve field by field, the full list, a failed insert, and a save killed between its two
// databases.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QThread>
#include <chrono>

#include "core/last_test_numbers.h"
#include "multichannel_test/rehab_save.h"
#include "platform/program_folder.h"
#include "rehab_fixture.h"
#include "support/raw_connection.h"
#include "support/sqlite_integrity.h"

namespace kinovar::multichannel_test::testing {
namespace {

using kinovar::testing::RawConnection;
using tables::TableAccess;


class RehabSaveTest : public RehabFixture {
 protected:
  RehabSaveTest() {
    LastTestNumbers::clear();
    rehab.header.group = 7;
    rehab.header.description = QStringLiteral("after surgery");
    rehab.header.side = 2;
    rehab.header.externalLoad = 15;
    rehab.header.startAngle = 45;
    rehab.choices.forceThreshold = 30;
  }

  // A concentric trial of `samples` samples, stored in Rehab1D.
  void storeTrial(int samples) {
    RehabTrial trial;
    for (int i = 0; i < samples; ++i) {
      trial.values[size_t(i)] = 1.0f;
      trial.positions[size_t(i)] = 0.01f * float(i + 1);
    }
    trial.length = samples;
    ASSERT_EQ(StoreRehabTrial(trial, rehab.choices, rehab.header, rehab.clock(), list), RehabStored::Stored);
  }

  static std::vector<int32_t> numbers(const char* label, const char* field) {
    std::vector<int32_t> out;
    TableAccess& t = table(label);
    t.setOrder(&t.table().keys.front());
    while (t.next()) out.push_back(t.record().get<int32_t>(QString::fromLatin1(field)));
    t.close();
    return out;
  }
  std::vector<int32_t> listed() const {
    std::vector<int32_t> out;
    for (const ListedTrial& t : list.rows) out.push_back(t.samples);
    return out;
  }
};

TEST_F(RehabSaveTest, TrialsAreNumberedFromTheHighestStored) {
  for (int samples : {20, 30, 40}) storeTrial(samples);
  EXPECT_EQ(numbers("Rehab1D", "REH1D:TESTNO"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list.rows[2].number, 3);
  EXPECT_EQ(list.refreshes, 3);
}

TEST_F(RehabSaveTest, TheHeaderAsStored) {
  storeTrial(25);
  TableAccess& t = table("Rehab1D");
  ASSERT_TRUE(t.last(&t.table().keys.front()));
  const tables::Record& r = t.record();
  EXPECT_EQ(r.get<int32_t>(u"REH1D:TESTTYPE"), 1);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:SUBTYPE"), 12);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:GROUPNO"), 7);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:SUBJECTIDCODE"), rehab.header.person);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:AGE"), 39);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:EXERCISENO"), rehab.header.exercise);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:SAMPLERATE"), 100);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:DATE"), kDay);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:TIME"), 12 * 360000);
  EXPECT_EQ(r.text(t.field(u"REH1D:TESTDESCR")), QStringLiteral("after surgery"));
  EXPECT_EQ(r.get<int32_t>(u"REH1D:SAMPLES"), 25);
  EXPECT_EQ(r.get<float>(u"REH1D:THRESHOLD"), 30);
  EXPECT_EQ(r.get<int32_t>(u"REH1D:SIDE"), 2);
  EXPECT_EQ(r.get<float>(u"REH1D:EXTERNALLOAD"), 15);
  EXPECT_EQ(r.get<float>(u"REH1D:TOTALLOAD"), 20);
  EXPECT_EQ(r.get<float>(u"REH1D:SETANGLE"), 45);
  EXPECT_EQ(r.get<float>(u"REH1D:DATA", 49), 0.25f);  // displacement of sample 25
  EXPECT_EQ(r.get<float>(u"REH1D:DATA", 50), 0.0f);   // past the trial
  t.close();
}

TEST_F(RehabSaveTest, SavingMovesTheTrialsInListOrder) {
  insertRecord("Rehab1", "REH1:TESTNO", 41);
  for (int samples : {20, 30, 40}) storeTrial(samples);
  std::swap(list.rows[0], list.rows[2]);  // the list's order, not the numbers', decides
  std::vector<QString> infos;
  prompts.then(ButtonYes);
  EXPECT_EQ(SaveRehabTrials(list, [&](const QString& text) { infos.push_back(text); }), 3);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("All tests in list will be saved. OK?")});
  EXPECT_TRUE(list.rows.empty());
  EXPECT_EQ(infos, std::vector<QString>{QStringLiteral("Ready")});
  EXPECT_EQ(numbers("Rehab1", "REH1:TESTNO"), (std::vector<int32_t>{41, 42, 43, 44}));
  EXPECT_EQ(numbers("Rehab1", "REH1:SAMPLES"), (std::vector<int32_t>{0, 40, 30, 20}));
  EXPECT_TRUE(numbers("Rehab1D", "REH1D:TESTNO").empty());
  EXPECT_EQ(LastTestNumbers::get(TestFamily::Rehab1), 44);

  TableAccess& stored = table("Rehab1");
  stored.record().set(u"REH1:TESTNO", 44);
  ASSERT_TRUE(stored.fetch(stored.key(u"REH1:KeyTestNo")));
  EXPECT_EQ(stored.record().get<int32_t>(u"REH1:SUBJECTIDCODE"), rehab.header.person);
  EXPECT_EQ(stored.record().text(stored.field(u"REH1:TESTDESCR")), QStringLiteral("after surgery"));
  EXPECT_FLOAT_EQ(stored.record().get<float>(u"REH1:DATA", 39), 0.20f);
  stored.close();
}

TEST_F(RehabSaveTest, NothingToSave) {
  prompts.then(ButtonYes);
  EXPECT_EQ(SaveRehabTrials(list), 0);
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_EQ(prompts.shown()[1].text, QStringLiteral("No tests marked"));
  // An information, as the list buttons of every test say it.
  EXPECT_EQ(prompts.shown()[1].title, QStringLiteral("Information"));
  EXPECT_EQ(prompts.shown()[1].icon, PromptIcon::Information);

  storeTrial(20);
  prompts.then(ButtonNo);
  EXPECT_EQ(SaveRehabTrials(list), 0);
  EXPECT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(numbers("Rehab1D", "REH1D:TESTNO").size(), 1u);
}

// A trial Rehab1 refuses stays in Rehab1D and in the list; the others are saved.
TEST_F(RehabSaveTest, AFailedInsertKeepsThatTrial) {
  for (int samples : {20, 25, 30}) storeTrial(samples);
  {
    table("Rehab1").close();  // made
    RawConnection main(tables::Databases::mainFile());
    ASSERT_TRUE(main.exec("CREATE TRIGGER refuse BEFORE INSERT ON Rehab1 WHEN NEW.SAMPLES = 25 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  prompts.then(ButtonYes);
  EXPECT_EQ(SaveRehabTrials(list), 2);
  EXPECT_EQ(listed(), std::vector<int32_t>{25});
  EXPECT_EQ(numbers("Rehab1D", "REH1D:SAMPLES"), std::vector<int32_t>{25});
  EXPECT_EQ(numbers("Rehab1", "REH1:TESTNO"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(numbers("Rehab1", "REH1:SAMPLES"), (std::vector<int32_t>{20, 30}));
  EXPECT_TRUE(prompts.texts().last().contains(QStringLiteral("not saved")));
}

TEST_F(RehabSaveTest, TwentyTrialsFillTheList) {
  frame(0);
  for (int i = 0; i < 21; ++i) {
    repeat(20, 10);
    frame(0);
  }
  EXPECT_EQ(list.rows.size(), 20u);
  EXPECT_EQ(infos, std::vector<QString>{QStringLiteral("Maximum number of tests reached")});
  EXPECT_EQ(numbers("Rehab1D", "REH1D:TESTNO").size(), 20u);
}

// The trials wait in Rehab1D from one run to the next.
TEST_F(RehabSaveTest, TrialsStayBetweenRuns) {
  storeTrial(20);
  context.releaseSlots();
  tables::Databases::closeAll();
  ASSERT_TRUE(openRehabTrials());
  EXPECT_EQ(TableAccess::of(u"Rehab1D").records(), 1);
  TableAccess::of(u"Rehab1D").close();
}

// A Rehab1D the table layer cannot open (an earlier layout it cannot convert) is made anew, and
// the module database's other tables keep their rows.
TEST_F(RehabSaveTest, ARehab1DThatCannotBeOpenedIsMadeAnew) {
  insertRecord("DCon", "DCON:PERSONID", 3);
  context.releaseSlots();
  tables::Databases::closeAll();
  {
    RawConnection module(tables::Databases::moduleFile());
    const QByteArray earlier =
        "CREATE TABLE \"Rehab1D\" (\"NAME\" TEXT COLLATE " + QByteArray(tables::kTextCollation) + ")";
    ASSERT_TRUE(module.exec(earlier.constData()));
  }
  EXPECT_TRUE(openRehabTrials());
  EXPECT_EQ(prompts.shown().size(), 1u);  // the failed open, as the table layer tells it
  EXPECT_EQ(TableAccess::of(u"Rehab1D").records(), 0);
  TableAccess::of(u"Rehab1D").close();
  EXPECT_EQ(numbers("DCon", "DCON:PERSONID"), std::vector<int32_t>{3});
  storeTrial(20);
  EXPECT_EQ(list.rows.back().number, 1);
}

// A save killed after the Rehab1 commit, before the Rehab1D delete: the trial is in Rehab1 and
// still waits in Rehab1D, so nothing is lost.
TEST_F(RehabSaveTest, AKillBetweenTheTwoDatabasesLosesNoTrial) {
  storeTrial(20);
  table("Rehab1").close();
  context.releaseSlots();
  tables::Databases::closeAll();  // the child must not share the parent's connections

  RawConnection module(tables::Databases::moduleFile());
  ASSERT_TRUE(module.exec("BEGIN IMMEDIATE"));  // the child's delete waits for this lock
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ThreadContext saver(QStringLiteral("saver"));
    ContextActivation active(saver);
    ScriptedPrompts answers;
    answers.then(ButtonYes);
    SaveRehabTrials(list);
    _exit(3);
  }
  RawConnection main(tables::Databases::mainFile());
  bool committed = false;
  for (int i = 0; i < 1500 && !committed; ++i) {
    committed = main.number("SELECT COUNT(*) FROM Rehab1") == 1;
    if (!committed) QThread::msleep(1);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(committed);
  ASSERT_TRUE(module.exec("ROLLBACK"));

  EXPECT_EQ(kinovar::testing::integrityOf(ProgramFolder::resolve(tables::Databases::mainFile())), "ok");
  EXPECT_EQ(kinovar::testing::integrityOf(ProgramFolder::resolve(tables::Databases::moduleFile())), "ok");
  EXPECT_EQ(numbers("Rehab1", "REH1:SAMPLES"), std::vector<int32_t>{20});
  EXPECT_EQ(numbers("Rehab1D", "REH1D:SAMPLES"), std::vector<int32_t>{20});
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
