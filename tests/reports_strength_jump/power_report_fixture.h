// The power and endurance report window over the simulated unit's recorded lifts and sets: the
// fixture of its window tests. Reports are written as PDF files under the test's home.
#pragma once
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <memory>

#include "load_windows/load_window_fixture.h"
#include "report/report_run.h"
#include "reports_strength_jump/power_report_window.h"

namespace kinovar::reports_strength_jump {

// Tests record through the load test window, which must be closed and reset, before openReport
// builds the report window that report_ owns.
class PowerReportWindowTest : public load_windows::testing::LoadWindowTest {
 protected:
  // Pointing report runs at the home's pdf folder lets pdfText find each printed report by its
  // procedure name; TearDown clears that path and destroys report_ before the base fixture tears
  // down.
  void SetUp() override {
    LoadWindowTest::SetUp();
    providePowerReportWindow();
    report::ReportRun::writePdfInstead(home.path(t("pdf")));
  }
  void TearDown() override {
    report::ReportRun::writePdfInstead({});
    report_.reset();
    LoadWindowTest::TearDown();
  }

  // encoder_two_loads.txt: two lifts at 40 kg, then two at 60 kg, saved.
  void recordLifts() {
    defaultEncoder();
    startScripted("encoder_two_loads.txt", false, false);
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    load_windows::LoadTestWindow& w = openChosen(load_test::LoadTestType::Concentric);
    // Waits for the first two lifts at the first load; the external load is then set to 60 so the
    // rest of the script's lifts are read at that load.
    ASSERT_TRUE(tickUntil([&] { return w.test().concentric.size() == 2; }));
    w.setExternalLoad(60);
    ASSERT_TRUE(tickUntil([&] { return w.test().concentric.size() == load_windows::testing::kTwoLoads.rows.size(); }));
    // Yes is queued before saveList, which answers the prompt the save raises.
    prompts.then(ButtonYes);
    w.saveList(load_test::LoadTestType::Concentric);
    // The recording window is closed and released so that only the report window is open
    // afterwards.
    window->close();
    window.reset();
  }
  // encoder_endurance_timed.txt: a set ended after 5 s, saved.
  void recordEnduranceSet() {
    unitsim::SimulatedUnit& sim = startScripted("encoder_endurance_timed.txt", false);
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    load_windows::LoadTestWindow& w = openChosen(load_test::LoadTestType::Endurance);
    // Duration and the timed box are set before the frames are read, so the set ends after 5 s.
    window->findChild<QSpinBox*>(t("ENDURANCEDURATION"))->setValue(5);
    window->findChild<QCheckBox*>(t("ENDURANCETIME"))->setChecked(true);
    readAll(sim, load_windows::testing::kTimedEndurance.frames);
    prompts.then(ButtonYes);
    w.saveList(load_test::LoadTestType::Endurance);
    window->close();
    window.reset();
  }

  PowerReportWindow& openReport() {
    // openTest is called before show.
    report_.reset(static_cast<PowerReportWindow*>(testkit::makeTestWindow(t("SetupBasicLoadReport"), nullptr)));
    report_->openTest();
    report_->show();
    return *report_;
  }
  QAction* action(const char* name) { return report_->findChild<QAction*>(t(name)); }
  // Clicks the centre of the row's first cell; Shift marks the range from the row clicked before.
  void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView* view = report_->findChild<QTableView*>(t("LIST1"));
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
  }
  // pdftotext with -layout writes the text to standard output in the page's column layout, which
  // the callers match against patterns; it is given up to 30000 ms.
  QString pdfText(const char* procedure) {
    const QString pdf = home.path(t("pdf/%1.pdf").arg(t(procedure)));
    EXPECT_TRUE(QFile::exists(pdf)) << procedure;
    QProcess pdftotext;
    pdftotext.start(t("pdftotext"), {t("-layout"), pdf, t("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }

  std::unique_ptr<PowerReportWindow> report_;
};

}  // namespace kinovar::reports_strength_jump
