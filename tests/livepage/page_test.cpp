// The page in-process: menu greying and check marks, the control callbacks' arithmetic, the
// caption filler, the graphs' point budget, the page rendered to PNG in each graph mode, and the
// graph's Y range dialog's number boxes checked by value as the program's own boxes are.
#include "livepage/live_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/number_box_check.h"
#include "charts/chart_view.h"
#include "core/typed_number.h"
#include "livepage/page_graphs.h"
#include "platform/prompt.h"
#include "unit_end.h"

namespace kinovar::livepage {
namespace {

using testing::encoderPackets;
using testing::UnitEnd;
using kinovar::testing::doubleDigits;
using kinovar::testing::readBack;
using kinovar::testing::roundedDigits;

Config pageConfig() {
  Config c;
  for (const auto& [slot, text] : std::initializer_list<std::pair<int, const char*>>{
           {21, "Live test"}, {46, "Choose"}, {52, "Concentric"}, {54, "Endurance"}, {31, "Off"}, {39, "kg"}, {40, "lb"}})
    setText(c, slot, text);
  setSensor(c, kEncoder, 10000, 0, 0, "Encoder", "");
  setGeneral(c, 0, 0, 0, "", "", 80, 50, 1, 0);
  return c;
}

class PageTest : public ::testing::Test {
 protected:
  LivePage& open() {
    page.reset();
    session.reset();
    line = std::make_unique<UnitEnd>();
    line->send(encoderPackets({0}));
    session = std::make_unique<Session>(config, line->host, events);
    EXPECT_TRUE(session->start());
    page = std::make_unique<LivePage>(nullptr, *session, config, writer);
    return *page;
  }
  QString text(const char* name) const { return page->findChild<QLabel*>(QLatin1String(name))->text(); }

  Config config = pageConfig();
  std::unique_ptr<UnitEnd> line;
  SessionEvents events;
  RecordWriter writer;
  std::unique_ptr<Session> session;
  std::unique_ptr<LivePage> page;
};

TEST_F(PageTest, IsoMaxNeedsAForceSensorAndIso60TheEmg) {
  struct Case {
    bool force;
    int32_t emg;
    bool isoMax, iso60;
  };
  for (const Case c : {Case{false, 0, false, false}, Case{true, 0, true, false}, Case{false, 1, false, true}}) {
    config = pageConfig();
    if (c.force) setSensor(config, kForce, 1, 0, 0, "Force", "");
    setAxis(config, kForceGraphNone, kModeTime, kForceFromSensor, c.emg, 2, 0, 0);
    LivePage& p = open();
    EXPECT_EQ(p.action(704)->isEnabled(), c.isoMax) << c.force;
    EXPECT_EQ(p.action(703)->isEnabled(), c.iso60) << c.emg;
    EXPECT_EQ(p.graphShown(PageGraph::Emg), c.emg != 0);
    page.reset();
  }
}

TEST_F(PageTest, TheTestsMenuChecksOneKindAndShowsItsCaption) {
  LivePage& p = open();
  EXPECT_EQ(text("testCaption"), "Choose");
  p.action(702)->trigger();
  p.action(700)->trigger();
  for (int command = 700; command <= 705; ++command) EXPECT_EQ(p.action(command)->isChecked(), command == 700);
  EXPECT_EQ(session->kinds().chosen(), kConcentric);
  EXPECT_EQ(text("testCaption"), "Concentric");
  EXPECT_EQ(p.action(700)->shortcut(), QKeySequence("C"));
  EXPECT_EQ(p.action(704)->shortcut(), QKeySequence("X"));
  p.RButtonControlProc(0);
  EXPECT_EQ(session->kinds().running(), kConcentric);
  p.action(60)->trigger();
  EXPECT_TRUE(p.action(60)->isChecked());
}

TEST_F(PageTest, TheLoadBarGivesTheTotalLoadAndItsShareOfTheBodyWeight) {
  struct Case {
    int32_t unit;
    float bodyWeight;
    int position;  // half units
    double total;
    const char* percent;
  };
  // Body-weight share: body weight x 50 %.
  for (const Case c : {Case{1, 80, 41, 20.5 + 40, "75.6%"}, Case{2, 80, 41, 20.5 * 0.45359 + 40, "61.6%"},
                       Case{1, 0, 41, 20.5, "0.0%"}}) {
    setGeneral(config, 0, 0, 0, "", "", c.bodyWeight, 50, c.unit, 0);
    LivePage& p = open();
    EXPECT_DOUBLE_EQ(session->totalLoadKg(), 10 * (c.unit == 1 ? 1 : 0.45359) + c.bodyWeight * 0.5)
        << "the bar's start counts before it moves";
    p.findChild<QScrollBar*>("loadBar")->setValue(c.position);
    EXPECT_NEAR(session->totalLoadKg(), c.total, 1e-9);
    EXPECT_EQ(text("Load"), "20.5");
    EXPECT_EQ(text("LoadTotal"), QString::number(c.total, 'f', 1));
    EXPECT_EQ(text("PercentOfBw"), c.percent);
    EXPECT_EQ(text("unitCaption"), c.unit == 1 ? "kg" : "lb");
    page.reset();
  }
  LivePage& p = open();
  p.findChild<QScrollBar*>("filterBar")->setValue(25);
  EXPECT_EQ(session->kinds().filter(), 25);
  EXPECT_EQ(text("FilterSetting"), "25");
}

TEST(PageCaption, OnlyTheNumberAndPercentPatternsAreFilled) {
  EXPECT_EQ(fillCaption("+ %3.1f %% of bw (%3.1fkg):", 50, 80), "+ 50.0 % of bw (80.0kg):");
  EXPECT_EQ(fillCaption("%3.1f", 5, 0), "5.0");
  EXPECT_EQ(fillCaption("%s %n %d 100% %3.1f %3.1f %3.1f", 1, 2), "%s %n %d 100% 1.0 2.0 %3.1f");
}

TEST(PageGraphs, AScrollingCurveKeepsAtMostTwoPointsPerColumn) {
  Config config = pageConfig();
  setAxis(config, kForceGraphForcePower, kModeTime, kForceFromSensor, 1, 2, 0, 0);
  History history(kTimeHistory);
  for (int k = 0; k < 30000; ++k) history.append(Sample{.velocity = float(k % 7), .force = float(k % 500)});
  const charts::ChartModel movement = movementGraph(history, config, kModeTime, 300);
  ASSERT_EQ(movement.curves.size(), 6u);
  for (const auto& curve : movement.curves) EXPECT_LE(curve.y.size(), 600u);
  EXPECT_DOUBLE_EQ(movement.x.high, 300);
  EXPECT_DOUBLE_EQ(movement.x.low, 290);
  EXPECT_DOUBLE_EQ(movement.curves[0].x.back(), 300);
  EXPECT_DOUBLE_EQ(*std::max_element(movement.curves[0].y.begin(), movement.curves[0].y.end()), 6);
  EXPECT_TRUE(movement.secondAxisShown);
  EXPECT_DOUBLE_EQ(movement.y2.high, 2500);
  const charts::ChartModel emg = emgGraph(history, config, kModeTime, 300);
  EXPECT_EQ(emg.curves[1].name, "Off");
}

TEST_F(PageTest, ThePageRendersToPngInEveryGraphMode) {
  QTemporaryDir dir;
  for (int32_t mode : {kModeTime, kModeVelocityDisplacement, kModeVelocityAngle}) {
    config = pageConfig();
    setSensor(config, kForce, 1, 0, 0, "Force", "");
    setSensor(config, kAngle1, 0.1f, 0, 0, "Knee", "deg");
    setEmgChannel(config, 1, 100, "Biceps");
    setAxis(config, kForceGraphForcePower, mode, kForceFromSensor, 1, 2, 0, 0);
    LivePage& p = open();
    line->send(encoderPackets({0, 100, 200, 300, 400, 500, 600, 700}));
    QTest::qWait(20);
    session->tick();  // the session here reports to no page
    p.refreshGraphs();
    p.show();
    const QString file = dir.filePath(QStringLiteral("page%1.png").arg(mode));
    LivePage::setFileChooser([file](QWidget*) { return file; });
    p.PageProc(kSaveMetafile);
    QImage picture(file);
    ASSERT_FALSE(picture.isNull()) << mode;
    EXPECT_EQ(picture.size(), p.size());
    const charts::ChartModel& shown = p.graph(PageGraph::Movement)->model();
    EXPECT_EQ(shown.x.low, mode == kModeVelocityAngle ? 60 : 0) << mode;
    EXPECT_EQ(shown.curves[0].y.size(), 7u) << "the newest packet waits for the next tick";
    page.reset();
  }
}

TEST_F(PageTest, ATestThatCannotBeWrittenIsShownOnThePage) {
  LivePage& p = open();  // the writer's files are not open: every write fails
  EXPECT_TRUE(text("recordStatus").isEmpty());
  p.recordDue(RecordWrite{.kind = kConcentric, .testNumber = 7, .samples = 1}, session->history());
  EXPECT_TRUE(text("recordStatus").contains("7"));
}

TEST_F(PageTest, DeleteAndFillPageActOnTheSelectedGraph) {
  setAxis(config, kForceGraphNone, kModeTime, kForceFromSensor, 1, 2, 0, 0);
  LivePage& p = open();
  p.show();
  p.GraphProc(1);
  p.PageProc(kFillPage);
  EXPECT_FALSE(p.graphShown(PageGraph::Movement));
  EXPECT_TRUE(p.graphShown(PageGraph::Emg));
  p.PageProc(kFillPage);
  p.PageProc(kDeleteGraph);
  EXPECT_TRUE(p.graphShown(PageGraph::Movement));
  EXPECT_FALSE(p.graphShown(PageGraph::Emg));
  for (int nothing : {13, 14, 18}) p.PageProc(nothing);
}

// The dialog of a graph's Y range, opened from the page's menu, in both notations. Each end's box
// shows the range the page keeps for the graph as the report prints it; an end typed with a third
// place on a half (2.345) is shown rounded once (2.35), and OK makes the shown figure the range the
// page keeps and draws, which the dialog opened again shows. Then each box holds a stored real on
// a half and a value typed with one and five places more as the figure it shows, as the program's
// own boxes do.
TEST_F(PageTest, TheYRangeDialogsBoxesHoldWhatTheyShow) {
  LivePage& p = open();
  p.show();
  const ScriptedPrompts prompts;
  const auto openDialog = [&p]() -> QDialog* {
    p.PageProc(kGraphParameters);
    auto* dialog = p.findChild<QDialog*>(QStringLiteral("graphParameters"));
    return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
  };
  // The range the page keeps for the selected graph, as it draws it.
  const auto kept = [&p] { return p.graph(PageGraph::Movement)->model().y; };
  struct Typed {
    DecimalSign sign;
    const char* low;
    const char* high;
  };
  for (const Typed& typed : {Typed{DecimalSign::Point, "2.345", "812.345"}, Typed{DecimalSign::Comma, "-1.125", "8.155"}}) {
    const DecimalSign sign = typed.sign;
    setFieldDecimalSign(sign);
    const auto inNotation = [sign](const char* figure) {
      QString text = QString::fromLatin1(figure);
      return sign == DecimalSign::Comma ? text.replace(u'.', u',') : text;
    };
    // Opens the dialog, checks that its boxes show the kept range, types `figure` into the end
    // `end` (0 the low, 1 the high) and presses Return, which is OK; the dialog closes and goes.
    const auto typeEnd = [&](int end, const char* figure) {
      QPointer<QDialog> dialog = openDialog();
      ASSERT_TRUE(dialog);
      const QList<NumberBox*> boxes = dialog->findChildren<NumberBox*>();
      ASSERT_EQ(boxes.size(), 2) << "the range's two ends";
      const charts::ChartAxis range = kept();
      for (const auto& [box, value] : {std::pair{boxes[0], range.low}, std::pair{boxes[1], range.high}}) {
        EXPECT_EQ(readBack(box->cleanText(), sign), roundedDigits(doubleDigits(value), box->decimals()))
            << "the box of the kept end " << doubleDigits(value);
        EXPECT_EQ(box->value(), value) << "the box holds another value than the kept end " << doubleDigits(value);
      }
      NumberBox* box = boxes[end];
      auto* line = box->findChild<QLineEdit*>();
      ASSERT_TRUE(line);
      box->setFocus();
      const size_t told = prompts.shown().size();
      const int places = box->decimals();  // the box goes with the dialog
      line->selectAll();
      line->insert(inNotation(figure));
      QTest::keyClick(box, Qt::Key_Return);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(dialog.isNull()) << "OK did not close the dialog";
      EXPECT_EQ(prompts.shown().size(), told) << figure << " was refused";
      const double shown = std::strtod(roundedDigits(figure, places).c_str(), nullptr);
      EXPECT_EQ(end == 0 ? kept().low : kept().high, shown) << "typed " << figure << ": the page keeps another range than the box showed";
    };
    typeEnd(0, typed.low);
    typeEnd(1, typed.high);
    QDialog* dialog = openDialog();  // shows the range typed: checked by the next typing's opening
    ASSERT_TRUE(dialog);
    // Return in a box presses OK: the page takes the range and the dialog closes. It is kept and
    // shown again for the next typing.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const QMetaObject::Connection again = QObject::connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->show(); });
    for (NumberBox* box : dialog->findChildren<NumberBox*>())
      kinovar::testing::checkNumberBox(*box, QStringLiteral("LivePage graphParameters"), sign,
                                       [&prompts] { return prompts.shown().size(); });
    QObject::disconnect(again);
    delete dialog;
  }
  setFieldDecimalSign(DecimalSign::Point);
}

}  // namespace
}  // namespace kinovar::livepage
