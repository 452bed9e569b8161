#include "load_windows/load_test_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>

#include "charts/live_graph_calls.h"
#include "charts/result_chart.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "shell/menu_definition.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "trials/list_actions.h"
#include "load_test/load_lists.h"
#include "load_test/load_parking.h"
#include "load_test/load_reader.h"
#include "load_test/load_save.h"
#include "translation/tp_str.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::load_windows {
namespace {

using namespace load_test;

// What a Save click on an endurance set that still runs says: the set is stored once it ended.
constexpr const char* kSetStillRunning = shownText("Not saved: the set is still running; Test completed ends it");

// How the window starts the unit: the serial unit's muscle mode and its 500 Hz stream; the USB
// units' stream of F frames with the encoder, the newer models in their force mode first.
testkit::TestWindowSpec loadSpec() {
  const int32_t model = unitLink().kvType;
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestLoadBasic"),
                            .caption = QStringLiteral("Test with barbell or training machine using gravitational load"),
                            .settingsKey = QStringLiteral("MaxPowSetup"),
                            .numbers = {{TestFamily::TESTDATA, QStringLiteral("TESTDATA"), QStringLiteral("TES:TESTNO")},
                                        {TestFamily::TRAIN1, QStringLiteral("TRAIN1"), QStringLiteral("TR1:TESTNO")}}};
  s.usesUnit = model >= int32_t(UnitModel::Q62x) && model <= int32_t(UnitModel::Q78);
  s.link.serialTexts = {"MUSCLE", "500"};
  s.link.usbCommands = {{'J', 0}};
  if (model >= int32_t(UnitModel::Q73)) s.link.usbCommands.insert(s.link.usbCommands.end(), {{'m', 'F'}, {'H', 9}});
  s.link.usbCommands.push_back({'A', 'C'});
  s.tickHundredths = 10;
  s.frames = frameRuleOf(FrameFamily::Encoder, model == int32_t(UnitModel::Q62x));
  s.helpTopic = QStringLiteral("1002.htm");
  return s;
}

}  // namespace

LoadTestWindow::LoadTestWindow(QWidget* parent) : LiveTestWindow(loadSpec(), parent) {
  test_.hooks.chartChanged = [this] { drawChart(); };
  test_.hooks.redisplay = [this] { refreshLists(); };
  test_.hooks.position = [](double centimetres) { charts::PosUpdate(float(centimetres)); };
  test_.hooks.gapDrop = [this](trials::GapDrop what) { showGapDrop(what); };
  test_.hooks.liftDropped = [this](const char* why) { liftDropped_ = why; };
  build();
}

LoadTestWindow::~LoadTestWindow() = default;

const charts::ChartModel& LoadTestWindow::chart() const { return chart_->model(); }

void LoadTestWindow::fillDropLists() {
  persons_->fill();
  exercises_->fill();
  groupList_->setFocus();  // the first choice the user makes
  showReadiness();
}

void LoadTestWindow::bindSettings(trials::WindowSettings& settings) {
  settings.bind(QStringLiteral("LoadStep"), &setup_.loadStep, 0.5F, 0.01F, 100.0F);
  settings.bind(QStringLiteral("MForceVelGraph"), &setup_.forceVelGraph, 0, 0, 1);
  settings.bind(QStringLiteral("MBarGraph1"), &setup_.barGraph1, 0, 0, 1);
  settings.bind(QStringLiteral("MLineGraph"), &setup_.lineGraph, 0, 0, 1);
  settings.bind(QStringLiteral("MBarGraph2"), &setup_.barGraph2, 0, 0, 1);
  settings.bind(QStringLiteral("DisplFilter"), &setup_.displFilter, 10, 1, 100);
  if (!setup_.barGraph1 && !setup_.forceVelGraph) setup_.barGraph1 = 1;
  if (!setup_.barGraph2 && !setup_.lineGraph) setup_.barGraph2 = 1;
  externalLoad_->setSingleStep(setup_.loadStep);
  const QSignalBlocker quiet(externalLoad_);
  externalLoad_->setValue(setup_.loadStep);
  test_.ResetEnduranceSet();
  updateLoads();
}

bool LoadTestWindow::readyToStart() {
  const std::optional<uint32_t> ticks = FindDefaultEncoder();
  if (!ticks) {
    // The register that holds the encoder is a menu away from this window: the message names the way.
    PromptService::tellTranslated(
        translated("Register linear encoder and set to default") + QLatin1Char('\n') + shownMenuPath("SENSORREGISTRATION"),
        QString(), PromptIcon::Exclamation);
    return false;
  }
  ticksPerMetre_ = *ticks;
  applyControls();
  return true;
}

void LoadTestWindow::beforeTick() { test_.SendDisplayDigit(); }

ReadTick LoadTestWindow::readFrames() {
  test_.setMeasuring(acquiring_ && choicesShown() && !held_);
  return ReadLoadFrames(test_, reader(), armPoint());
}

void LoadTestWindow::afterTick() {
  refreshLists();
  // A new trial: the notes of a save or of trials kept before it have had their moment.
  if (const size_t rows = rowCount(); rows != rowsSeen_) {
    const bool added = rows > rowsSeen_;
    rowsSeen_ = rows;
    // What a gap dropped stays said; a jolt not counted is no news once a lift is.
    const bool joltSeen = added && dropped_ == load_test::kJoltNotLift;
    if (joltSeen) dropped_ = nullptr;
    // A lift made while the save's question stood open leaves the save's note.
    if ((added && notes_.trialCame(reader().frameArrival())) || joltSeen) showLine();
  }
  tellLiftDropped();
  // A set that ended by its own rule is no longer running, as the refused save said it was.
  if (stillRunningSaid_ && !test_.set.running()) showReadiness();
}

size_t LoadTestWindow::rowCount() const { return test_.concentric.size() + test_.eccCon.size() + test_.endurance.size(); }

void LoadTestWindow::closing() {
  acquiring_ = false;
  // After the last park: the space of the rows restored in this window is given back.
  PackParkedTrials();
}

QString LoadTestWindow::status() const { return status_->text(); }

// Stays until the operator's next choice, save or reset, so that it is seen whatever the ticks
// read meanwhile.
void LoadTestWindow::showGapDrop(trials::GapDrop what) {
  dropped_ = trials::gapDropText(what);
  showLine();
}

// The operator's next step: what a gap or the set's save or reset dropped has been seen.
void LoadTestWindow::showReadiness() {
  dropped_ = nullptr;
  showLine();
}

// What was dropped (by a gap, the set's save or reset, or a change of choice: the window's reset
// for the new choice keeps saying it) with what arms the test again; else the choice to make,
// what arms the test again, or "Ready"; then the notes. A unit gone is said alone.
void LoadTestWindow::showLine() {
  if (!status_) return;
  stillRunningSaid_ = false;
  const char* dropped = dropped_ ? dropped_ : choiceDrop();
  const char* until = disarmedUntil();
  // With the person blanked (a group change) the person is what arms the test again.
  const QString text = dropped && !personShown_ ? testkit::statusParts(translated(dropped), translated("Select person"))
                       : dropped                ? withRearming(translated(dropped))
                       : !personShown_         ? translated("Choose a person to start measuring")
                       : test_.exerciseId == 0 ? exerciseToChoose(translated("Choose an exercise to start measuring"))
                       : shownType_ == 0       ? translated("Choose a test type to start measuring")
                       : until                 ? withRearming(QString())
                                               : translated("Ready: the lifts are measured");
  status_->setText(notes_.line(unlessUnitGone(text), size_t(shownType_), listsPersonName_, unitGone()));
}

// Said at once and again by the window's resets for the new choice (choiceDrop()); it stays until
// the operator's next choice, save or reset, as a gap's drop does. The test is armed again once the
// encoder stood still.
void LoadTestWindow::endUnderWay(const char*) {
  if (!test_.dropForChoiceChange()) return;
  armWhenQuiet();
  showLine();
}

testkit::LineQuiet LoadTestWindow::lineQuiet() const {
  return {.quiet = test_.quiet().atLeast(testkit::kEncoderStillSeconds),
          .awaited = testkit::kEncoderStill,
          .losing = test_.quiet().losing()};
}

// Held, the encoder is only kept in step; armed, the rules take up from rest, also when armed at once
// on a quiet line: the lowering before it and a gap's following are the choice before's, so the next
// lift is the first of all, and no loss of that gap is said for it. Armed at an arm point in the
// middle of a read, the test measures from the next frame on, not from the next tick.
void LoadTestWindow::arm() {
  test_.takeUpFromRest();
  held_ = false;
  test_.setMeasuring(acquiring_ && choicesShown());
}

// After a gap or the lower-position dialog the encoder is followed until it stands still, and no
// repetition is measured meanwhile.
const char* LoadTestWindow::familyDisarmedUntil() const {
  if (!choicesShown() || shownType_ == 0 || !test_.followsUntilStill()) return nullptr;
  return testkit::kEncoderStill;
}

void LoadTestWindow::disarmedChanged() { showLine(); }


void LoadTestWindow::saveList(LoadTestType type) {
  if (!personShown_) return trials::tellSelectPerson();
  // A set is stored once it ended: a click on a running one says why nothing was saved, until the
  // operator's next step or the next repetition.
  if (type == LoadTestType::Endurance && test_.set.running() && !test_.endurance.empty()) {
    showReadiness();
    // With the unit gone the refusal is said beside it: Test completed still ends the set to save.
    const QString refused = translated(kSetStillRunning);
    const QString line = unitGone() ? testkit::statusParts(unlessUnitGone(refused), refused) : refused;
    status_->setText(notes_.line(line, size_t(shownType_), listsPersonName_, unitGone()));
    stillRunningSaid_ = true;
    return;
  }
  const bool saved = type == LoadTestType::Endurance ? SaveEnduranceSet(test_) : SaveLiftList(test_, type);
  if (saved) {
    notes_.dealtWith(size_t(type));  // the trials that came back were dealt with
    forgetChoiceDrop();
    // The saved set gave way to a new one, which counts from a lift after the encoder stood still.
    if (type == LoadTestType::Endurance) armWhenQuiet();
    notes_.saved(reader().lineNow());
  }
  rowsSeen_ = rowCount();
  refreshLists();
  showReadiness();
  tellLiftDropped();
}

void LoadTestWindow::resetSet() {
  ResetEnduranceList(test_);
  armWhenQuiet();  // a lift under way belonged to the set before: the new set counts from the next
  notes_.dealtWith(size_t(LoadTestType::Endurance));  // the trials that came back were dealt with
  notes_.moved();
  forgetChoiceDrop();
  showReadiness();
  tellLiftDropped();
}

// A movement not counted (the lift under way when the set began again belonged to the set before; a
// jolt) is said until the next choice, save or reset, a jolt also until the next lift is listed.
void LoadTestWindow::tellLiftDropped() {
  if (!liftDropped_) return;
  dropped_ = std::exchange(liftDropped_, nullptr);
  showLine();
}

void provideLoadWindows() {
  testkit::provideTestWindow<LoadTestWindow>(QStringLiteral("TestLoadBasic"));
}

}  // namespace kinovar::load_windows