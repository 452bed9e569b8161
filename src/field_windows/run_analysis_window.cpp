#include "field_windows/run_analysis_window.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <utility>

#include "core/picture.h"
#include "field_test/run_save.h"
#include "field_windows/sprint_test_window.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "testkit/person_choice.h"
#include "testkit/status_notes.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "trials/gap_drop.h"
#include "trials/person_copy.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {
namespace {

using testkit::named;

// What the line says while no run was armed since the window opened.
constexpr const char* kResetArmsTheRun = shownText("Reset arms the test");

bool runOnSerialUnit() { return unitLink().kvType == int32_t(UnitModel::Q62x); }

// The link start is the sprint test's, per model; one event frame a tick on either unit.
testkit::TestWindowSpec runAnalysisSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestRunAnalysis"),
                            .caption = QStringLiteral("Running analysis"),
                            .settingsKey = field_test::kRunAnalyseSetupKey,
                            .numbers = {{TestFamily::RunAnalyse1, QStringLiteral("RunAnalyse1"), QStringLiteral("RUN1:TESTNO")}}};
  s.link = sprintLinkStart();
  s.tickHundredths = 5;
  s.frames = frameRuleOf(FrameFamily::MatEvents, runOnSerialUnit());
  s.helpTopic = QStringLiteral("1029.htm");
  return s;
}

QString fixedText(double value, int decimals) { return shownFigure(value, decimals); }

template <class Box>
void setSpinQuietly(Box* box, double value) {
  const QSignalBlocker quiet(box);
  box->setValue(value);
}

}  // namespace

RunAnalysisWindow::RunAnalysisWindow(QWidget* parent) : LiveTestWindow(runAnalysisSpec(), parent) { build(); }

RunAnalysisWindow::~RunAnalysisWindow() = default;

void RunAnalysisWindow::fillDropLists() { persons_->fill(); }

void RunAnalysisWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindRunAnalysisSetup(settings, setup_);
  clock_ = runOnSerialUnit() ? EventClock::Serial : EventClock::Usb;
  run_.disarm();
  say(translated("Select Subject/Athlete"));
  showSettings();
  showFigures();
}

void RunAnalysisWindow::showSettings() {
  const QSignalBlocker quiet(testType_);
  testType_->setCurrentIndex(setup_.runTestType == 1 ? 0 : 1);
  setSpinQuietly(distance_, setup_.distance);
  setSpinQuietly(intervalFilter_, setup_.intervalFilter);
  setSpinQuietly(minTc_, setup_.minTc);
  setSpinQuietly(minTf_, setup_.minTf);
}

// A run is stored only under the person the list shows: another person, or none (a group
// change), takes the list once the operator lets the run's rows go; they go with it.
bool RunAnalysisWindow::mayDropRun() { return testkit::MayDropUnsavedData(!run_.rows().empty()); }

// The person of the next run. Rows listed went with the person before (mayDropRun), so the run
// starts over; without a person nothing stays armed, and a run armed (or arming) before a group
// change blanked the person is armed again for the next one chosen, as it stays armed from one
// person to the next, each time once the line was quiet. A run dropped (by the change, or by a gap
// before it) stays unarmed, and said, until the operator's reset.
void RunAnalysisWindow::onPersonChosen() {
  const int32_t person = persons_->person();
  const std::optional<trials::PersonCopy> copy =
      person != 0 ? trials::readPerson(person, trials::TestClock::system().today()) : std::nullopt;
  run_.chooseRunner(copy ? field_test::runnerOf(person, *copy) : field_test::RunnerFigures{});
  // A drop waits for Reset, which arms nothing without a person: the line names that choice first,
  // and the drop stays said while nobody is chosen.
  if (run_.dropped()) {
    if (!copy) stopAwaitingArming();
    return showReadiness();
  }
  if (!run_.rows().empty() || run_.ended()) return resetRun();
  const bool armed = run_.armed() || armingAwaited();
  if (!copy) {
    armedForNext_ = armedForNext_ || armed;
    stopAwaitingArming();
  } else if (std::exchange(armedForNext_, false) || armed) {
    return resetRun();
  }
  // Only Reset arms a run (none is armed when the window opens): until then the line says so, not
  // "Ready", so a run made meanwhile is not lost without a word.
  showReadiness();
}

ReadTick RunAnalysisWindow::readFrames() {
  const ReadTick tick = field_test::ReadRunEvent(run_, reader(), clock_, ignored_, armPoint());
  showRows();
  if (run_.ended() && !shownEnd_) {
    shownEnd_ = true;
    showFigures();
    showReadiness();
  }
  if (run_.dropped() && !shownDrop_) {
    // Said until the operator's next step: Reset or another person.
    shownDrop_ = true;
    showFigures();  // a run dropped after it ended takes the figures shown for it along
    say(withRearming(translated(trials::gapDropText(trials::GapDrop::Run))));
  }
  return tick;
}

// The information line says what the run waits for, or that the unit went away.
void RunAnalysisWindow::say(const QString& text) { info_->setText(lineText(text)); }

void RunAnalysisWindow::unitWentAway() { say({}); }

void RunAnalysisWindow::showRows() {
  if (run_.rows().size() == shownRows_) return;
  shownRows_ = run_.rows().size();
  refreshMarks();
  list_->scrollToBottom();
}

void RunAnalysisWindow::refreshMarks() { marks_->refresh(); }

void RunAnalysisWindow::showFigures() {
  const field_test::RunFigures& f = run_.figures();
  atc_->setText(fixedText(f.atc, 3));
  cvtc_->setText(fixedText(f.cvTc, 1));
  atf_->setText(fixedText(f.atf, 3));
  cvtf_->setText(fixedText(f.cvTf, 1));
  // The model's figures are 4-byte reals: each shown as the decimal it is stored for, as the
  // running report prints it (1.005 kept as 1.00499999 shows 1.01).
  for (const auto& [label, field] : modelFigures_) label->setText(shownFigure(f.model.*field, 2));
}

// Empties the run (a saved one too, so that it is not stored twice); it is armed again only for
// a chosen person, once the mat and the photocells were quiet.
void RunAnalysisWindow::resetRun() {
  armedForNext_ = false;
  forgetChoiceDrop();
  run_.clear();
  run_.disarm();
  shownRows_ = 0;
  shownEnd_ = false;
  shownDrop_ = false;
  refreshMarks();
  showFigures();
  if (run_.chosenRunner().person != 0) armWhenQuiet();
  showReadiness();
}

// A run begun by the runner before is not the next runner's: it is dropped, and the window waits
// for the operator's reset.
void RunAnalysisWindow::endUnderWay(const char* why) {
  run_.endUnderWay();
  shownRows_ = 0;
  shownEnd_ = false;
  shownDrop_ = true;  // said here, not as a gap's drop
  refreshMarks();
  showFigures();
  say(withRearming(translated(why)));
}

// The mat and the photocells were quiet: the run is armed (what a drop said stays said).
void RunAnalysisWindow::disarmedChanged() {
  if (!shownDrop_) showReadiness();
}

// What the line says while nothing is measured: the choice to make, what a change dropped with
// what arms the run again, a run that ended and waits for its save or Reset, what the run waits
// for; else "Ready".
void RunAnalysisWindow::showReadiness() {
  const char* until = disarmedUntil();
  if (persons_->person() == 0) {
    const QString select = translated("Select Subject/Athlete");
    return say(choiceDrop() ? testkit::statusParts(translated(choiceDrop()), select) : select);
  }
  if (choiceDrop()) return say(withRearming(translated(choiceDrop())));
  if (run_.ended() && !run_.rows().empty()) return say(translated("Test finished: save it or reset it"));
  say(translated(until ? until : "Ready"));
}

testkit::LineQuiet RunAnalysisWindow::lineQuiet() const { return eventsQuiet(run_.quiet()); }

// Armed, the run takes the next contact (its rows were emptied by the reset that asked for it);
// held, it takes nothing.
void RunAnalysisWindow::arm() { run_.arm(); }

void RunAnalysisWindow::hold() { run_.disarm(); }

// A run dropped arms nothing until the operator's reset: the rest of it (its contacts, the walk
// back through a cell) cannot be told from a new run's.
const char* RunAnalysisWindow::familyDisarmedUntil() const {
  if (persons_->person() == 0) return nullptr;
  if (run_.dropped()) return testkit::kResetArmsAgain;
  // Not armed yet since the window opened: nothing ended, nothing dropped, and Reset not pressed.
  return run_.armed() || armingAwaited() || run_.ended() || !run_.rows().empty() ? nullptr : kResetArmsTheRun;
}

// The recording method is stored with the run: a run under way was begun under the method before.
void RunAnalysisWindow::chooseRecordingMethod(int method) {
  if (method != setup_.runTestType) {
    changeChoice(testkit::ChoiceKind::TestType);
    // An armed run waits for nothing under the new method either: armed again once the line is quiet.
    if (run_.armed()) {
      armWhenQuiet();
      showReadiness();
    }
  }
  setup_.runTestType = method;
  const QSignalBlocker quiet(testType_);
  testType_->setCurrentIndex(method == 1 ? 0 : 1);
}

void RunAnalysisWindow::saveRun() {
  if (run_.rows().empty()) return;
  const field_test::RunSaved saved = field_test::SaveRunAnalysis(run_, persons_->storedGroup(), trials::TestClock::system());
  if (saved != field_test::RunSaved::Saved) return;  // No, or a failure already told: the rows stay
  noteSaved();
  resetRun();
}

void RunAnalysisWindow::deleteMarked() {
  list_->scrollToTop();
  run_.deleteMarked();
  shownRows_ = run_.rows().size();
  refreshMarks();
  if (run_.ended()) showFigures();
}

}  // namespace kinovar::field_windows
