// A test recorded by the advanced test window against the simulated unit (advanced_lift.txt, the
// USB unit), then analysed in the advanced curve window opened by its menu entry's procedure: the
// force and position rows between typed cursors equal what the words of
// tests/reference/unitsim_frames.py give with the registered sensors' scaling.
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/graph_region_set.h"
#include "multichannel_windows/advanced_window_fixture.h"
#include "support/reference_frames.h"

namespace kinovar::curve_windows {
namespace {

using namespace std::chrono_literals;
using multichannel_windows::testing::AdvancedWindowTest;

class RecordedAdvancedTest : public AdvancedWindowTest {
 protected:
  void SetUp() override {
    AdvancedWindowTest::SetUp();
    provideCurveWindows();
  }

  // Ten seconds of the script at 100 frames a second with the encoder and A/D 1 ("Force A":
  // gain 2, offset 1000), saved.
  void record() {
    holdUnits = true;  // the unit sends once the choices are made
    setting("TerminateAfter", QStringLiteral("10"));
    setting("UseEncoder", QStringLiteral("1"));
    setting("EncoderType", QStringLiteral("1"));
    setting("EncoderDescr", QStringLiteral("Encoder L"));
    setting("UseAD1", QStringLiteral("1"));
    setting("Force1SensorDescr", QStringLiteral("Force A"));
    setting("AD1Descr", QStringLiteral("Plate"));
    unitsim::SimulatedUnit& sim = startModel("advanced_lift.txt", 2);
    ScriptedPrompts prompts;
    open(QStringLiteral("TestAdvanced"));
    ASSERT_TRUE(live().polling());
    multichannel_windows::AdvancedTestWindow& w = advanced();
    choose(w);
    control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->click();
    ASSERT_TRUE(w.test().measuring());
    prompts.then(ButtonYes);
    ASSERT_TRUE(sim.waitUntilFinished(60s));
    ASSERT_TRUE(tickUntil([&] { return !w.test().measuring() && prompts.exhausted(); }));
    window->close();
    window.reset();
    ASSERT_EQ(kinovar::testing::storedRows("Advanced1").size(), 1U);
  }
};

TEST_F(RecordedAdvancedTest, ItsForceAndPositionRowsEqualTheScriptsWords) {
  record();
  window.reset(testkit::makeTestWindow(QStringLiteral("AdvancedReportR2"), nullptr));
  auto& analysis = static_cast<AdvancedReportWindow&>(*window);
  analysis.openTest();
  analysis.show();
  auto* exercises = analysis.findChild<QComboBox*>(QStringLiteral("GLO:EXERCISE"));
  exercises->setCurrentIndex(exercises->findData(exerciseId));
  QApplication::processEvents();
  ASSERT_EQ(analysis.rows().size(), 1U);
  analysis.marks().markAll();
  analysis.TestSelectionChanged();
  ASSERT_TRUE(analysis.loadedTest());
  EXPECT_GE(analysis.regions().count(), 3);  // force, velocity, position at least

  // t1 at 1 s, t2 at 9 s: rows 100 to 900.
  for (const auto& [name, value] : {std::pair{"GPR:X1TIME", 1.0}, std::pair{"GPR:X2TIME", 9.0}}) {
    auto* entry = analysis.findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    entry->setValue(value);
    QMetaObject::invokeMethod(entry, "editingFinished");
    QApplication::processEvents();
  }
  ASSERT_EQ(curve_analysis::curveCursors().cursors.index1, 100);
  ASSERT_EQ(curve_analysis::curveCursors().cursors.index2, 900);

  const QStringList frames = kinovar::testing::referenceFrames(
      QString::fromStdString(scriptPath("advanced_lift.txt")), "F", 100, 1000);
  ASSERT_EQ(frames.size(), 1000);
  const auto word = [&](int row, int k) { return frames[row - 1].split(QLatin1Char(' ')).at(k).toDouble(); };
  constexpr int kEncoderWord = 0, kAd1Word = 9;
  double sum = 0;
  for (int row = 100; row <= 900; ++row) sum += (word(row, kAd1Word) - 1000) * 2;
  const curve_analysis::CursorValues& v = curve_analysis::curveCursors().values;
  EXPECT_NEAR(v.first[curve_analysis::kForceSlot], (word(100, kAd1Word) - 1000) * 2, 1e-3);
  EXPECT_NEAR(v.last[curve_analysis::kForceSlot], (word(900, kAd1Word) - 1000) * 2, 1e-3);
  EXPECT_NEAR(v.mean[curve_analysis::kForceSlot], sum / 801, 1e-2);

  // The encoder's counts carried past 65535: unwrapped, their span over the whole test at 10,000
  // counts a metre is the position curve's span, in cm.
  double count = word(1, kEncoderWord), least = count, greatest = count;
  for (int row = 2; row <= 1000; ++row) {
    double step = word(row, kEncoderWord) - std::fmod(count, 65536.0);
    if (step > 32768) step -= 65536;
    if (step < -32768) step += 65536;
    count += step;
    least = std::min(least, count);
    greatest = std::max(greatest, count);
  }
  const std::vector<float>& position = analysis.loadedTest()->curves.position;
  const auto [low, high] = std::minmax_element(position.begin(), position.end());
  EXPECT_NEAR(double(*high - *low), (greatest - least) / 10000, 1e-4);
}

}  // namespace
}  // namespace kinovar::curve_windows
