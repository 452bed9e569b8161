#include "testkit/person_choice.h"

#include <QComboBox>

#include "translation/tp_str.h"
#include "core/picture.h"
#include "core/thread_context.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "registers/choice_lists.h"
#include "registers/form_controls.h"
#include "registers/person_register.h"
#include "tables/table_access.h"
#include "testkit/test_window.h"
#include "testkit/window_controls.h"

namespace kinovar::testkit {

namespace {

// The steps a window adds to the road of a change; any may be left empty.
struct ChoiceSteps {
  const MayChange& ask;          // the window's question
  const MayChange& canHandOver;  // whether the park or swap can go through, checked before anything ends
  const MayChange& handOver;     // the park or swap
};

// The road of one change of `kind` from `previous` to `next`: the question, the check of the
// hand-over, the end of what is under way (in a live test window), the hand-over. True when the
// change may be taken. `list` is the list the operator changed.
bool mayTakeChoice(QObject* window, const QWidget* list, ChoiceKind kind, const ChoiceSteps& steps, int32_t previous,
                   int32_t next) {
  const auto bound = [&](const MayChange& step) -> std::function<bool()> {
    if (!step) return {};
    return [&step, previous, next] { return step(previous, next); };
  };
  const std::function<bool()> ask = bound(steps.ask);
  const ChoiceHandOver handOver{.check = bound(steps.canHandOver), .run = bound(steps.handOver)};
  if (auto* live = qobject_cast<LiveTestWindow*>(window)) return live->mayChangeChoice(kind, ask, handOver, list);
  return (!ask || ask()) && (!handOver.check || handOver.check()) && (!handOver.run || handOver.run());
}

const MayChange kNoStep{};

}  // namespace

PersonChoice::PersonChoice(QComboBox* group, QComboBox* person, QWidget* window)
    : QObject(window), groupList_(group), personList_(person), window_(window), group_(kAllPersonsGroup) {
  groupList_->setObjectName(QStringLiteral("GLO:GROUP"));
  personList_->setObjectName(QStringLiteral("GLO:PERSON"));
  registers::showDropListColumns(personList_, {translated("Name"),
                                               translated("Birth")});
  connect(groupList_, &QComboBox::currentIndexChanged, this, &PersonChoice::onGroupIndex);
  connect(personList_, &QComboBox::currentIndexChanged, this, &PersonChoice::onPersonIndex);
}

void PersonChoice::fill() {
  FillGroupQueue();
  group_ = kAllPersonsGroup;
  groupChosen_ = false;
  showGroups();
  const int32_t previous = person_;
  person_ = 0;
  refillPersons();
  if (previous != 0) emit personChosen(previous, 0);
}

void PersonChoice::showGroups() {
  filling_ = true;
  groupList_->clear();
  for (const GroupRow& row : dropLists().groupQueue.rows) groupList_->addItem(row.NGQ, row.IDGQ);
  filling_ = false;
  showGroup();
}

// The list shows the group in force again.
void PersonChoice::showGroup() {
  filling_ = true;
  groupList_->setCurrentIndex(groupList_->findData(group_));
  filling_ = false;
}

// The person list of the chosen group, with the chosen person still shown when listed.
void PersonChoice::refillPersons() {
  FillPersonQueue(group_);
  filling_ = true;
  const auto& rows = dropLists().personQueue.rows;
  std::vector<registers::Choice> choices;
  int chosen = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    choices.push_back({.id = rows[i].IDPQ, .texts = {rows[i].NPQ, formatPicture(u"@D6", rows[i].BPQ)}});
    if (person_ != 0 && rows[i].IDPQ == person_) chosen = int(i);
  }
  registers::fillDropList(personList_, choices);
  personList_->setCurrentIndex(chosen);
  dropLists().person = chosen >= 0 ? rows[size_t(chosen)].NPQ : QString();
  filling_ = false;
}

// The list shows the person in force again (none when none is).
void PersonChoice::showPerson() {
  filling_ = true;
  personList_->setCurrentIndex(person_ == 0 ? -1 : personList_->findData(person_));
  filling_ = false;
}

void PersonChoice::onGroupIndex(int index) {
  if (filling_ || index < 0) return;
  // The group change blanks the person: the window lets the person go first, or keeps both.
  // Without a person it still ends what may wait for the choice shown.
  const bool taken = person_ != 0 ? mayTakeChoice(window_, groupList_, ChoiceKind::Person, {mayChange, canHandOver, handOver}, person_, 0)
                                  : mayTakeChoice(window_, groupList_, ChoiceKind::Person, {kNoStep, kNoStep, kNoStep}, 0, 0);
  if (!taken) return showGroup();
  group_ = groupList_->itemData(index).toInt();
  groupChosen_ = true;
  dropLists().group = groupList_->itemText(index);
  const int32_t previous = person_;
  person_ = 0;
  refillPersons();
  emit groupChosen(group_);
  if (previous != 0) emit personChosen(previous, 0);
}

void PersonChoice::onPersonIndex(int index) {
  if (filling_ || index < 0) return;
  const int32_t next = personList_->itemData(index).toInt();
  const int32_t previous = person_;
  if (next == previous) return;
  if (!mayTakeChoice(window_, personList_, ChoiceKind::Person, {mayChange, canHandOver, handOver}, previous, next)) return showPerson();
  person_ = next;
  dropLists().person = personList_->itemText(index);
  emit personChosen(previous, person_);
}

bool PersonChoice::chooseGroup(int32_t group) {
  const int index = groupList_->findData(group);
  if (index < 0) return false;
  if (index == groupList_->currentIndex()) onGroupIndex(index);
  else groupList_->setCurrentIndex(index);
  return true;
}

bool PersonChoice::choosePerson(int32_t person) {
  const int index = personList_->findData(person);
  if (index < 0) return false;
  personList_->setCurrentIndex(index);
  return true;
}

int32_t PersonChoice::addPerson(PromptIcon groupQuestionIcon) {
  ThreadContext& context = ThreadContext::current();
  tables::TableAccess& athlete = tables::TableAccess::of(u"ATHLETE");
  athlete.record().clear();
  context.request = Request::Insert;
  context.response = Response::None;
  {
    std::optional<KitWindow::TickHold> hold;
    if (auto* test = qobject_cast<KitWindow*>(window_)) hold.emplace(*test);
    registers::UpdateATHLETE(window_);
  }
  // The form leaves the stored person in the buffer when it saved one.
  const int32_t added =
      context.response == Response::Completed ? athlete.record().get<int32_t>(u"ATH:ATHID") : 0;
  if (added != 0 && group_ != kAllPersonsGroup) {
    const QString text = translated("Do you also want add the new person in") +
                         QLatin1Char(' ') + groupList_->currentText().trimmed();
    PromptRequest ask{.title = QStringLiteral("Question"), .text = text, .icon = groupQuestionIcon,
                      .buttons = ButtonYes | ButtonNo, .defaultButton = ButtonYes, .translateTexts = false};
    ask.title = PromptService::translate(ask.title);
    if (PromptService::ask(ask) == ButtonYes) addToGroup(added);
  }
  refillPersons();
  return added;
}

// The group link of a new person; a link that is not stored is told (a table that does not open
// tells by itself), so the operator knows why the person is missing from the group's list.
void PersonChoice::addToGroup(int32_t person) {
  tables::TableAccess& link = tables::TableAccess::of(u"Group2");
  if (!link.open()) return;
  link.record().clear();
  link.record().set(u"GRO2:GROUPNO", group_);
  link.record().set(u"GRO2:ATHID", person);
  if (!link.insert(tables::Prompting::Silent))
    PromptService::tellTranslated(
        translated("The new person is registered, but could not be added to the group %1:")
                .arg(groupList_->currentText().trimmed()) +
            QLatin1Char(' ') + link.errorText(),
        QStringLiteral("Kinovar"));
  link.close();
}

ExerciseChoice::ExerciseChoice(QComboBox* list, int kind, QWidget* window)
    : QObject(window), list_(list), kind_(kind) {
  list_->setObjectName(QStringLiteral("GLO:EXERCISE"));
  registers::showDropListColumns(list_, {translated("Exercise"),
                                         translated("Standard")});
  connect(list_, &QComboBox::currentIndexChanged, this, &ExerciseChoice::onIndex);
}

void ExerciseChoice::fill() {
  FillExerciseQueue(kind_, 0);
  filling_ = true;
  std::vector<registers::Choice> choices;
  for (const ExerciseRow& row : dropLists().exerciseQueue.rows)
    choices.push_back({.id = row.IDEQ, .texts = {row.EEQ, row.STDTXTEQ}});
  registers::fillDropList(list_, choices);
  showEmptyListHint(list_, EmptyListHint::Exercise, kind_);
  filling_ = false;
  const int32_t previous = exercise_;
  exercise_ = 0;
  if (previous != 0) emit exerciseChosen(previous, 0);
}

bool ExerciseChoice::chooseExercise(int32_t exercise) {
  const int index = list_->findData(exercise);
  if (index < 0) return false;
  list_->setCurrentIndex(index);
  return true;
}

void ExerciseChoice::onIndex(int index) {
  if (filling_ || index < 0) return;
  const int32_t next = list_->itemData(index).toInt();
  const int32_t previous = exercise_;
  if (next == previous) return;
  if (!mayTakeChoice(parent(), list_, ChoiceKind::Exercise, {mayChange, canHandOver, handOver}, previous, next)) {
    filling_ = true;
    list_->setCurrentIndex(previous == 0 ? -1 : list_->findData(previous));
    filling_ = false;
    return;
  }
  exercise_ = next;
  dropLists().exercise = list_->itemText(index);
  emit exerciseChosen(previous, exercise_);
}

}  // namespace kinovar::testkit
