// Figures the program works out from stored or fed values (a velocity, a rescaled power, a mean, a
// ratio), checked by value in both notations on inputs that are halves of their decimals (1.05 m in
// 1.2 s, 622.6 W at 117.6 of 156.8 kg): each row stores or feeds the inputs through the program's
// own road, reads the figure where a user reads it, and compares it with the figure worked out here
// by hand on the decimals and rounded once. A figure worked out on the inputs' binary values lies
// just below the half and shows a last place low: each row's inputs are chosen so that it does even
// after the figure is kept as a 4-byte real (2.6 m in 1.6 s would not tell: 1.6249999 is kept as
// 1.625), and so that each input read as its binary moves the figure (622.6 W lies below its
// decimal, 117.6 kg below and 156.8 kg above).
#include <QLabel>
#include <QTableWidget>

#include "field_test/run_analysis.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/tapping_test_window.h"
#include "figure_values.h"
#include "link/byte_source.h"
#include "link/link_worker.h"
#include "link/unit_link.h"
#include "registers/person_register.h"
#include "reports_field_rehab/spin_report_log.h"
#include "reports_field_rehab/spin_report_output.h"
#include "stored_tests/endurance_sets.h"
#include "stored_tests/load_correction.h"
#include "support/field_test_rows.h"
#include "support/unit_frames.h"
#include "testkit/test_window_services.h"

namespace kinovar::figure_values {
namespace {

class FiguresWorked : public FigureValues {
 protected:
  // The running analysis: a run between the photocells of `metres` taking `ticks` of the USB unit's
  // clock (14400 a second), with one contact on the mat, played through the window's own run, ended
  // and its figures shown.
  static void playRun(field_windows::RunAnalysisWindow& window, float metres, uint32_t ticks) {
    window.setup().distance = metres;
    field_test::RunAnalysis& run = window.run();
    run.clear();
    run.arm();
    constexpr uint32_t start = 14400;
    run.onEvent({field_test::SprintEventKind::Photocell, start}, EventClock::Usb);
    run.onEvent({field_test::SprintEventKind::Contact, start + 1440U}, EventClock::Usb);
    run.onEvent({field_test::SprintEventKind::Release, start + 4320U}, EventClock::Usb);
    EXPECT_TRUE(run.onEvent({field_test::SprintEventKind::Photocell, start + ticks}, EventClock::Usb)) << "the run did not end";
    window.deleteMarked();  // nothing marked: the ended run's figures are shown again
  }
  // The model's velocity as the window shows it.
  std::string runVelocity(float metres, uint32_t ticks) {
    provideWindows();
    std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("TestRunAnalysis"), nullptr));
    window->show();
    playRun(dynamic_cast<field_windows::RunAnalysisWindow&>(*window), metres, ticks);
    auto* velocity = window->findChild<QLabel*>(QStringLiteral("VH"));
    return velocity ? readBack(velocity->text(), sign()) : std::string();
  }
  // The run saved for a person; its velocity as the running report's list of tests shows it.
  std::string storedRunVelocity(float metres, uint32_t ticks) {
    provideWindows();
    const int person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Runner, Ru")}});
    {
      std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("TestRunAnalysis"), nullptr));
      window->show();
      auto& runWindow = dynamic_cast<field_windows::RunAnalysisWindow&>(*window);
      runWindow.persons().fill();  // the drop lists, as the window's opening fills them
      EXPECT_TRUE(runWindow.persons().choosePerson(person));
      playRun(runWindow, metres, ticks);
      runWindow.saveRun();  // asked, and answered Yes
    }
    std::unique_ptr<testkit::KitWindow> report(testkit::makeTestWindow(QStringLiteral("SetupRunAnalyseReport"), nullptr));
    report->openTest();
    report->show();
    QApplication::processEvents();
    auto* list = report->findChild<QAbstractItemView*>(QStringLiteral("LIST1"));
    EXPECT_TRUE(list && list->model()->rowCount() == 1) << "the run was not listed";
    if (!list || list->model()->rowCount() != 1) return {};
    return readBack(list->model()->index(0, 4).data().toString(), sign());  // the velocity's column
  }

  // A stored endurance set of one repetition of `power` W at a total of `total` kg (external load
  // only), corrected in its form to an external load typed as `corrected`; the repetition's power
  // as the form's list of repetitions then shows it.
  std::string correctedPower(float power, float total, const char* corrected) {
    const int testNo = testing::storeRecord("TRAIN1", {{"TR1:BODYWEIGHT", 80.0}, {"TR1:PERCENTBW", 0.0},
                                                       {"TR1:EXTERNALLOAD", double(total)}, {"TR1:LOAD", double(total)},
                                                       {"TR1:TOTAVGPOW", double(power)}});
    testing::storeRecord("TRAIN2", {{"TR2:TESTNO", testNo}, {"TR2:REPNO", 1}, {"TR2:AVGP", double(power)}});
    BrowseWindow browse(stored_tests::enduranceSetBrowse());
    EXPECT_EQ(browse.model().rowCount(), 1);
    browse.list()->setCurrentIndex(browse.model().index(0, 0));
    QString shown;
    testing::ModalScript script;
    script.then([&](QWidget* form) {
      testing::click(form, "CorrectLoadButton");
      auto* repetitions = form->findChild<QTableWidget*>(QStringLiteral("BROWSE:2"));
      if (repetitions && repetitions->item(0, 2)) shown = repetitions->item(0, 2)->text();
      testing::click(form, "Cancel");
    });
    script.then([&](QWidget* dialog) {
      auto* radio = dialog->findChild<QAbstractButton*>(QStringLiteral("CORRTYPE%1").arg(stored_tests::kCorrectExternalLoad));
      ASSERT_TRUE(radio);
      radio->click();
      testing::type(dialog, "NEWEXTLOAD", inNotation(corrected));
      testing::click(dialog, "BUTTONEXECUTE");
    });
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
    return readBack(shown, sign());
  }

  // A flywheel set of two repetitions of `first` and `second` J, logged by the mean of its best two;
  // the day's value as the history's text file writes it.
  std::string loggedWork(double first, double second) {
    constexpr int day = 80000;
    const int person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Wheeler, Wi")}});
    const int wheel = testing::storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Flywheel squat")}, {"MAC:MACHINETYPE", 3}});
    testing::storeSpinTest({.person = person, .exercise = wheel, .date = day}, {{first, 0}, {second, 0}});
    const field_test::SpinLogOf log{person, wheel, 1};
    const reports_field_rehab::SpinLogRule rule{.measure = field_test::SpinMeasure::Work, .takeBest = 2, .removeAbove = 100};
    EXPECT_EQ(reports_field_rehab::CreateSpinLog(log, day, rule), field_test::SpinLogResult::Done);
    bool more = false;
    const std::vector<field_test::SpinLogDay> days = field_test::readSpinLog(log, 10, &more);
    const std::vector<reports_field_rehab::SpinRepRow> reps;
    const QStringList lines = reports_field_rehab::spinTextLines(
        {.person = QStringLiteral("Wheeler, Wi"), .exercise = QStringLiteral("Flywheel squat"), .side = 1,
         .kind = field_windows::SpinGraph::History, .reps = reps, .days = days, .measure = field_test::SpinMeasure::Work});
    // The last line is the day's: its date, then its value, written with a decimal comma whatever
    // the windows' notation.
    return lines.isEmpty() ? std::string() : readBack(lines.back().split(u' ', Qt::SkipEmptyParts).last(), DecimalSign::Comma);
  }

  // The tapping test RC3 (reciprocal, two pads, ended by its duration), played on the window's own
  // line as the USB unit sends the pads (a frame each hundredth): a start touch on pad 1, then a
  // touch on the other pad `apart` frames after each touch before; the mean movement time the
  // window shows once the test ended.
  std::string tappingMeanTime(std::initializer_list<int> apart) {
    provideWindows();
    const int person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Tapper, Ta")}});
    for (const char* pad : {"Pad A", "Pad B", "Pad C", "Pad D"}) testing::storePadSensor(pad, 3400, 1000);
    QueuedBytes line;
    const testkit::TestWindowServices usual = testkit::testWindowServices();
    const int32_t model = unitLink().kvType, handle = unitLink().unitHandle;
    testkit::testWindowServices().bytes = [&line]() -> ByteSource& { return line; };
    testkit::testWindowServices().runPlan = [](const LinkPlan&, std::string) { return LinkTicket::finished(LinkOutcome::Done); };
    testkit::testWindowServices().timerTicks = false;
    unitLink().kvType = 5;
    unitLink().unitHandle = 1;  // a unit is there: the window polls its line
    std::string shown;
    {
      std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("FittsTest"), nullptr));
      window->openTest();
      window->show();
      QApplication::processEvents();  // the link's start went through: the window polls
      auto& tapping = dynamic_cast<field_windows::TappingTestWindow&>(*window);
      for (int pad = 1; pad <= 4; ++pad) tapping.choosePadSensor(pad, QStringLiteral("Pad %1").arg(QChar(u'A' + pad - 1)));
      EXPECT_TRUE(tapping.persons().choosePerson(person));
      tapping.chooseType(3);
      int frames = 0;
      for (const int f : apart) frames += f;
      tapping.test().limits.duration = frames / 100 + 1;  // the test ends a while after the last touch
      constexpr uint16_t free = 4000, touched = 2200;  // a touch in the middle of the pad
      const auto play = [&](uint16_t pad1, uint16_t pad2, int count) {
        UnitFrameG frame;
        frame.ang = {pad1, pad2, free, free};
        for (int i = 0; i < count; ++i) line.add(testing::frameG(frame));
        for (int tick = 0; tick < 3; ++tick) static_cast<testkit::LiveTestWindow&>(tapping).tick();
      };
      play(free, free, int(field_windows::kPadsFreeSeconds * 100) + 10);  // the pads seen free: the test arms
      play(touched, free, 1);
      int pad = 2;
      for (const int f : apart) {
        play(free, free, f - 1);
        play(pad == 1 ? touched : free, pad == 2 ? touched : free, 1);
        pad = 3 - pad;
      }
      play(free, free, 200);
      EXPECT_TRUE(tapping.test().ended()) << tapping.test().rows().size() << " rows";
      auto* mean = window->findChild<QLabel*>(QStringLiteral("MEANTIME"));
      if (mean) shown = readBack(mean->text(), sign());
      tapping.newTest();  // the rows go, as the operator's "New test" drops them
    }
    testkit::testWindowServices() = usual;
    unitLink().kvType = model;
    unitLink().unitHandle = handle;
    return shown;
  }

  // The person form: a weight and a height typed; the BMI the form then shows.
  std::string bodyMassIndex(const char* weight, const char* height) {
    const FormLayout layout = registers::athleteForm();
    testing::OpenedForm opened(layout, context_);
    EXPECT_TRUE(opened.opened);
    if (!opened.opened) return {};
    testing::enter(opened.form.get(), "ATH:SUBJECTHEIGHT", inNotation(height));
    testing::enter(opened.form.get(), "ATH:BODYWEIGHT", inNotation(weight));
    auto* bmi = opened.form->findChild<QLineEdit*>(QStringLiteral("BMI"));
    return bmi ? readBack(bmi->text(), sign()) : std::string();
  }
};

TEST_P(FiguresWorked, EachFigureIsWorkedOutOnTheStoredDecimalsAndRoundedOnce) {
  struct Row {
    const char* where;
    const char* worked;  // by hand, on the decimals
    int places;          // as shown
    std::function<std::string()> shown;  // read back with a point
  };
  const Row rows[] = {
      {"running analysis, the model's velocity: 1.05 m in 1.2 s", "0.875", 2, [this] { return runVelocity(1.05F, 17280U); }},
      {"running report, a stored run's velocity: 1.05 m in 1.2 s", "0.875", 2, [this] { return storedRunVelocity(1.05F, 17280U); }},
      {"endurance set, a repetition's power after a load correction: 622.6 W x 117.6 / 156.8 kg", "466.95", 1,
       [this] { return correctedPower(622.6F, 156.8F, "117.6"); }},
      {"flywheel history, a set's mean of its best two: (30 + 36.37) / 2 J", "33.185", 2,
       [this] { return loggedWork(30.0, 36.37); }},
      {"tapping test, the mean movement time: 0.4, 0.43, 0.52 and 0.52 s", "0.4675", 3,
       [this] { return tappingMeanTime({40, 43, 52, 52}); }},
      {"person form, the BMI: 67.2 kg at 160 cm", "26.25", 1, [this] { return bodyMassIndex("67.2", "160"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    EXPECT_EQ(row.shown(), roundedDigits(row.worked, row.places));
  }
}

INSTANTIATE_TEST_SUITE_P(Notations, FiguresWorked, ::testing::Values(DecimalSign::Point, DecimalSign::Comma), notationName);

}  // namespace
}  // namespace kinovar::figure_values
