// The choices of the load test window: the group, person and exercise (the lists parked and
// brought back on a change), and the test type, which drops a lift under way for the type before.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QSpinBox>

#include "link/unit_link.h"
#include "lists/drop_list_fillers.h"
#include "load_test/load_choices.h"
#include "load_test/load_parking.h"
#include "load_windows/load_test_window.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "trials/list_actions.h"
#include "translation/tp_str.h"
#include "widgets/number_box.h"

namespace kinovar::load_windows {

using namespace load_test;

testkit::KitWindow::Unsaved LoadTestWindow::parkUnsaved() {
  if (rowCount() == 0) return Unsaved::None;
  // Each list by the test type its radio names: the type shown is one of three.
  const auto kept = [this](LoadTestType type, size_t trials) {
    return KeptTrials{.test = testType_->button(int(type))->text(), .trials = trials};
  };
  const std::vector<KeptTrials> trials{kept(LoadTestType::Concentric, test_.concentric.size()),
                                       kept(LoadTestType::EccentricConcentric, test_.eccCon.size()),
                                       kept(LoadTestType::Endurance, test_.endurance.size())};
  if (SwapParkedTrials(test_, test_.personId, test_.exerciseId, true) != trials::TrialParking::Swap::Closed)
    return Unsaved::NotParked;
  noteParked(trials, listsPersonName_);
  return Unsaved::None;
}

void LoadTestWindow::onGroupChosen() {
  // The person choice is blanked; the lists stay with the person they belong to, unparked.
  personShown_ = false;
  showReadiness();
}

void LoadTestWindow::onPersonChosen(int32_t person) {
  if (person == 0) {
    personShown_ = false;
    stopAwaitingArming();
    showReadiness();
    return;
  }
  personShown_ = true;
  // The person before may still be lifting: the next person's lifts count once the encoder stood still.
  armWhenQuiet();
  listsPersonName_ = personList_->currentText();
  bodyWeight_ = bodyWeightOf(person, test_.loadUnit());
  lowerPos_->setValue(test_.controls().lowerPos);
  updateLoads();
  drawChart();
  showReadiness();
}

// The lists of the person and exercise chosen come back before the choice is taken; a park that
// fails refuses it.
bool LoadTestWindow::mayChoose(int32_t person, int32_t exercise) {
  const std::pair before(test_.personId, test_.exerciseId);
  const size_t leaving = rowCount();
  if (!testkit::swapWentThrough(SwapParkedTrials(test_, person, exercise, false))) return false;
  // What went and what came back is told in the status line.
  if (std::pair(test_.personId, test_.exerciseId) != before) {
    notes_.swapped(leaving, listsPersonName_, {0, test_.concentric.size(), test_.eccCon.size(), test_.endurance.size()});
    rowsSeen_ = rowCount();
  }
  return true;
}

// A change whose swap could not even begin is refused before anything of it ends, and the line
// says why until the operator's next step.
bool LoadTestWindow::maySwap() {
  if (testkit::swapCanBegin()) return true;
  dropped_ = trials::TrialParking::failureText(trials::TrialParking::Swap::NotParked);
  showLine();
  return false;
}

void LoadTestWindow::onExerciseChosen(int32_t exercise) {
  const std::optional<ExerciseFacts> facts = readExercise(exercise);
  if (!facts) return;
  const int32_t model = unitLink().kvType;
  if (model == int32_t(UnitModel::Q71) || model == int32_t(UnitModel::Q71x)) {
    if (!facts->sensor.isEmpty()) {
      if (const std::optional<uint32_t> ticks = encoderOfSensor(facts->sensor)) {
        ticksPerMetre_ = *ticks;
      } else {
        PromptService::tell(QStringLiteral("Register linear encoder in exercise file"), QString(), PromptIcon::Exclamation);
      }
    }
    // The encoder input of the exercise. Chosen before the link is open it goes nowhere, which is
    // no fault worth a box; it is logged.
    SendUnitCommand('Q', facts->encoderNo).then(this, [](LinkOutcome outcome) {
      if (outcome != LinkOutcome::Done) qWarning() << "TestLoadBasic: encoder input command not sent:" << int(outcome);
    });
  }
  bwIncludePercent_ = facts->bodyWeightPercent;
  lowerPos_->setValue(test_.controls().lowerPos);
  updateLoads();
  drawChart();
  armWhenQuiet();  // a lift of the exercise before may still go on
  showReadiness();
}

// With no exercise of the kind registered there is nothing to choose: where to register one.
QString LoadTestWindow::exerciseToChoose(const QString& choose) const {
  if (exerciseList_->count() > 0) return choose;
  return testkit::emptyListHintText(testkit::EmptyListHint::Exercise, exercise_kind::kEncoder);
}

void LoadTestWindow::chooseTestType(int type) {
  notes_.moved();
  const auto refuse = [this](const QString& text) {
    PromptService::tellTranslated(text, translated("Error"), PromptIcon::Exclamation);
    testType_->setExclusive(false);
    for (QAbstractButton* b : testType_->buttons()) b->setChecked(false);
    testType_->setExclusive(true);
    shownType_ = 0;
    applyControls();
    showReadiness();
  };
  if (!personShown_) return refuse(translated("Select person"));
  if (test_.exerciseId == 0) return refuse(exerciseToChoose(translated("Select exercise")));
  // A lift under way belongs to the type before: it is dropped, and the rest of it is no
  // repetition of the new type, which counts once the encoder stood still.
  if (type != shownType_) {
    changeChoice(testkit::ChoiceKind::TestType);
    armWhenQuiet();
  }
  shownType_ = type;
  if (QAbstractButton* b = testType_->button(type)) b->setChecked(true);
  applyControls();
  showTypeGroups();
  drawChart();
  acquiring_ = true;
  test_.recompute();
  showReadiness();
}

}  // namespace kinovar::load_windows
