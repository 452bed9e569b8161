// The person in the jump test window: the parking of the lists when another is chosen, the
// person's data the results take over, and the load proposed for a load jump.
#include <QButtonGroup>
#include <QLabel>
#include <vector>

#include "core/day_time.h"
#include "jump_windows/jump_test_window.h"
#include "jump_windows/jump_window_controls.h"
#include "numeric/person_maths.h"
#include "shell/global_data.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "jump_test/jump_parking.h"
#include "trials/person_copy.h"
#include "widgets/number_box.h"

namespace kinovar::jump_windows {

using namespace jump_test;

// The lists of the person chosen come back before the choice is taken; a park or a restore that
// fails refuses it, and the person before stays in force. A group change (no person) leaves the
// lists with their person, unparked.
// A change whose swap could not even begin is refused before anything of it ends (a jump in the
// air goes on for the person shown), and the line says why until the operator's next step.
bool JumpTestWindow::maySwap() {
  if (testkit::swapCanBegin()) return true;
  gapDrop_ = trials::TrialParking::failureText(trials::TrialParking::Swap::NotParked);
  showLine();
  return false;
}

bool JumpTestWindow::mayChoosePerson(int32_t person) {
  if (person == 0) return true;
  const int32_t before = test_.listsPerson;
  const size_t leaving = test_.lists.rowCount();
  if (!testkit::swapWentThrough(SwapParkedJumpTrials(test_, person, false))) return false;
  // What went and what came back is told in the status line; what came back is shown at once in
  // the type's list.
  if (test_.listsPerson != before) {
    std::vector<size_t> back(size_t(JumpType::Series) + 1, 0);
    for (size_t type = 1; type < back.size(); ++type) back[type] = test_.lists.rowsOf(JumpType(type));
    notes_.swapped(leaving, listsPersonName_, std::move(back));
  }
  return true;
}

void JumpTestWindow::onPersonChosen(int32_t person) {
  if (person == 0) {
    // A group change: the lists stay with their person, but nothing is taken until one is chosen.
    test_.person = {};
    stopAwaitingArming();
    updateStartStop();
    showPlatform();
    showReadiness();
    return;
  }
  listsPersonName_ = personList_->currentText();
  TakeOverPerson(person);
  // The person before may still be on the mat: the next person's jumps count once it was still.
  armWhenQuiet();
  test_.updateFeedbackHeight();
  if (!typeChosen_ && test_.person.id != 0 && test_.choices.jumpType != JumpType::None)
    showJumpType(test_.choices.jumpType);
  updateStartStop();
  showState();
  showPlatform();  // the platform's line no longer asks for a person
  showReadiness();
}

void JumpTestWindow::TakeOverPerson(int32_t person) {
  const std::optional<trials::PersonCopy> copy = trials::readPerson(person, daytime::today());
  if (!copy) {
    test_.person = {};
    return;
  }
  test_.person = JumpPerson{.id = person,
                            .sex = copy->sex,
                            .flag = copy->majorExercise == 2 ? 1 : 0,
                            .age = copy->age,
                            .complete = copy->sex != 0 && copy->majorExercise != 0};
  ftMessage_->setText(translated(test_.person.complete ? "FT% estimate: Perform SJ and CMJ" : "Missing data about subject!"));
  bodyWeight_ = ConvertLoad(kLoadFromKilograms, copy->bodyWeight, glo().loadUnit);
  loadKind_->button(1)->setChecked(true);
  chooseLoadKind(1);
}

void JumpTestWindow::chooseLoadKind(int kind) {
  test_.choices.loadJumpKind = int16_t(kind);
  if (QAbstractButton* b = loadKind_->button(kind)) b->setChecked(true);
  showProposedJumpLoad();
}

void JumpTestWindow::showProposedJumpLoad() {
  const std::optional<double> load = jump_test::SetJumpLoad(bodyWeight_, test_.choices.loadJumpKind, glo().loadUnit);
  if (load) ljLoad_->setValue(*load);
  test_.choices.loadJumpLoad = ljLoad_->value();
}

}  // namespace kinovar::jump_windows
