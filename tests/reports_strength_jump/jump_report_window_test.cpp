// The jump report window end to end: counter-movement jumps recorded by TestJump against the
// simulated unit, then the report window opened from its menu entry, rows marked in the list view,
// the text report written as a PDF, the kinds and the person filter; and a picture of the window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTableView>

#include "jump_windows/jump_window_fixture.h"
#include "platform/prompt.h"
#include "report/report_run.h"
#include "reports_strength_jump/jump_report_window.h"
#include "support/stored_jumps.h"

namespace kinovar::reports_strength_jump {
namespace {

using jump_test::JumpType;
using kinovar::testing::storeJumpSeries;
using kinovar::testing::storeSingleJump;

QString t(const char* text) { return QString::fromLatin1(text); }

class JumpReportWindowTest : public jump_windows::JumpWindowTest {
 protected:
  void SetUp() override {
    JumpWindowTest::SetUp();
    provideJumpReportWindow();
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
  }
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    report_.reset();
    JumpWindowTest::TearDown();
  }

  // Counter-movement jumps of jump_singles.txt for `personId`, saved.
  void recordJumps() {
    unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 2);
    ScriptedPrompts prompts;
    jump_windows::JumpTestWindow& w = openChosen(JumpType::CounterMovementJump, personId);
    readAll(sim, scriptEvents("jump_singles.txt"));
    prompts.then(ButtonYes);
    w.save(JumpType::CounterMovementJump);
    window->close();
    window.reset();
  }

  JumpReportWindow& openReport() {
    report_.reset(static_cast<JumpReportWindow*>(testkit::makeTestWindow(t("SetupJumpTestReport"), nullptr)));
    report_->openTest();
    report_->show();
    return *report_;
  }

  QTableView* list() { return report_->findChild<QTableView*>(t("LIST1")); }
  QAction* action(const char* name) { return report_->findChild<QAction*>(t(name)); }

  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* view = list();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
  }

  std::unique_ptr<JumpReportWindow> report_;
};

TEST_F(JumpReportWindowTest, RecordedJumpsAreListedMarkedAndPrinted) {
  recordJumps();
  storeSingleJump({.person = otherId, .type = 3, .date = 80000, .hcg = 30, .dropHeight = 40});  // not kind 1
  JumpReportWindow& w = openReport();
  EXPECT_EQ(w.windowModality(), Qt::WindowModal);
  EXPECT_EQ(w.kind(), JumpReportKind::SingleJumps);
  auto* best = w.findChild<QCheckBox*>(t("DATEFILTER"));
  EXPECT_TRUE(best->isChecked());
  EXPECT_TRUE(best->isVisible());
  ASSERT_EQ(w.jumpList().rows.size(), 4u);
  for (const JumpListRow& row : w.jumpList().rows) EXPECT_EQ(row.personId, personId);
  EXPECT_FALSE(action("MENUTXTJMP")->isEnabled());

  clickRow(0);
  clickRow(3, Qt::ShiftModifier);
  EXPECT_EQ(w.markedCount(), 4);
  EXPECT_TRUE(action("MENUTXTJMP")->isEnabled());
  EXPECT_FALSE(action("MENUGRPJMP")->isEnabled());

  QDir().mkpath(t(KINOVAR_SCREENSHOT_DIR));
  EXPECT_TRUE(w.grab().save(t(KINOVAR_SCREENSHOT_DIR "/jump_report_window.png")));

  action("MENUTXTJMP")->trigger();
  const QString pdf = home.path(t("pdf/JumpReport1.pdf"));
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess pdftotext;
  pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(text.contains(t("Jump test - summary")));
  EXPECT_TRUE(text.contains(t("Jumper, Jo")));
  // The best of the four flights, 1.1975 s: 9.81 x 1.1975^2 / 8 = 175.8 cm.
  EXPECT_TRUE(text.contains(t("175.8"))) << text.toStdString();

  // A refill drops the marks.
  w.findChild<QCheckBox*>(t("USEDATE"))->setChecked(true);
  EXPECT_EQ(w.markedCount(), 0);
  EXPECT_FALSE(action("MENUTXTJMP")->isEnabled());
}

TEST_F(JumpReportWindowTest, RecordedDropJumpsPrintInTheirGroup) {
  unitsim::SimulatedUnit& sim = startModel("drop_jumps.txt", 4);
  ScriptedPrompts prompts;
  jump_windows::JumpTestWindow& dj = openChosen(JumpType::DropJump, personId);
  readAll(sim, scriptEvents("drop_jumps.txt"));
  prompts.then(ButtonYes);
  dj.save(JumpType::DropJump);
  window->close();
  window.reset();

  JumpReportWindow& w = openReport();
  w.findChild<QComboBox*>(t("COMBO1"))->setCurrentIndex(1);
  EXPECT_EQ(w.kind(), JumpReportKind::DropJumps);
  EXPECT_TRUE(w.findChild<QCheckBox*>(t("DATEFILTER"))->isVisible());
  ASSERT_EQ(w.jumpList().rows.size(), 2u);
  w.findChild<QPushButton*>(t("BUTTON6"))->click();
  EXPECT_FALSE(action("MENUGRPJMP")->isEnabled());
  action("MENUTXTJMP")->trigger();
  const QString pdf = home.path(t("pdf/JumpReport2.pdf"));
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess pdftotext;
  pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(text.contains(t("Drop jump - test results")));
  EXPECT_EQ(text.count(t("Jumper, Jo")), 1);  // one person and date: one group
  EXPECT_EQ(text.count(t("--o--")), 1);
}

TEST_F(JumpReportWindowTest, ReboundTestsHideTheBestTrialBoxAndEnableOnlyTheTextReport) {
  storeJumpSeries({.person = personId, .type = 4, .date = 80000, .time = 100, .duration = 15, .jumps = {{0.5f, 30}, {5, 31}}});
  storeJumpSeries({.person = personId, .type = 4, .date = 80000, .time = 200, .duration = 15, .jumps = {{0.5f, 30}}});
  JumpReportWindow& w = openReport();
  w.findChild<QComboBox*>(t("COMBO1"))->setCurrentIndex(2);
  EXPECT_EQ(w.kind(), JumpReportKind::ReboundJumps);
  EXPECT_FALSE(w.findChild<QCheckBox*>(t("DATEFILTER"))->isVisible());
  ASSERT_EQ(w.jumpList().rows.size(), 2u);
  w.marks().markAll();
  w.findChild<QPushButton*>(t("BUTTON6"))->click();
  EXPECT_EQ(w.markedCount(), 2);
  EXPECT_TRUE(action("MENUTXTJMP")->isEnabled());
  action("MENUTXTJMP")->trigger();
  EXPECT_TRUE(QFile::exists(home.path(t("pdf/JumpReport3.pdf"))));
}

TEST_F(JumpReportWindowTest, LimitedToPersonWithNoneChosenListsNothing) {
  storeSingleJump({.person = personId, .type = 1, .date = 80000, .hcg = 30});
  JumpReportWindow& w = openReport();
  ASSERT_EQ(w.jumpList().rows.size(), 1u);
  w.findChild<QCheckBox*>(t("USEPERSON"))->setChecked(true);
  EXPECT_TRUE(w.jumpList().rows.empty());
}

TEST_F(JumpReportWindowTest, TheExportButtonIsHiddenWithoutAnExportFolder) {
  glo().exportPath.clear();
  JumpReportWindow& w = openReport();
  EXPECT_FALSE(w.findChild<QPushButton*>(t("BUTTONEXPORT"))->isVisible());
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
