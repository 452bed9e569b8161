/*
 * Builds the group register's browse and its update form, which adds two lists beside the group
 * name: every registered person, and the members of the group shown. Add and Remove write or
 * delete a Group2 link at once through the form's shared table object, then read the members list
 * again through table objects of its own. The signal handlers share one GroupFormState through a
 * shared_ptr: the persons list sets the person Add takes, and the members list sets the link
 * Remove takes. When the form is not in View, the persons list also gets Insert, Change and Delete
 * actions that run the person form and then reload both lists.
 */
#include "registers/group_register.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "lists/drop_list_fillers.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/prompt.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "registers/person_register.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

using tables::Record;
using tables::TableAccess;

// Both lists keep the person's ATH:ATHID under this role; only Members items also carry their
// GRO2:IDNO under kLinkRole.
constexpr int kPersonRole = Qt::UserRole;
constexpr int kLinkRole = Qt::UserRole + 1;

// What the form remembers between the operator's choices.
struct GroupFormState {
  // Kept when the persons list loses its selection, since that handler ignores row -1; only a
  // successful Add sets it back to 0.
  int32_t chosenPerson = 0;  // the person Add puts into the group, 0 = none
  int32_t currentLink = 0;   // GRO2:IDNO of the member Remove takes out, 0 = none
};

// The form's own table object for `label`, so its record buffer is the one the form holds; the
// writes use it, while the list fillers read through objects of their own.
TableAccess& tableOf(RecordForm& form, QStringView label) {
  return TableAccess::of(*tables::Dictionary::instance().table(label), form.primary().context());
}

// The group number as the form's record buffer holds it now, so callers that depend on typed
// entries take the controls first.
int32_t groupNumber(RecordForm& form) { return form.record().get<int32_t>(u"GRO:GROUPNO"); }

// Looks a list up by the object name buildGroupControls gave it.
QListWidget* list(RecordForm& form, const char* name) {
  return form.controlAs<QListWidget>(QString::fromLatin1(name));
}

// Every person by name, read by a table object of the list's own (the program's person drop list
// belongs to the windows that show it, so the form leaves it alone).
void fillPersons(RecordForm& form) {
  QListWidget* persons = list(form, "AllPersons");
  persons->clear();
  TableAccess people(*tables::Dictionary::instance().table(u"ATHLETE"), form.primary().context());
  // A table that will not open leaves the list empty rather than failing the form.
  if (people.open()) {
    people.setOrder(people.key(u"ATH:AthNameKey"));
    while (people.next()) {
      auto* item = new QListWidgetItem(people.record().text(people.field(u"ATH:ATHNAME")), persons);
      item->setData(kPersonRole, people.record().get<int32_t>(u"ATH:ATHID"));
    }
    people.close();
  }
  // With no current row, no person counts as chosen by the refill, and the row handler ignores the
  // -1 this emits.
  persons->setCurrentRow(-1);
}

// The members in link order, read by table objects of the list's own so the form's buffers stay
// as they are.
void fillMembers(RecordForm& form, int keepRow = -1) {
  QListWidget* members = list(form, "Members");
  members->clear();
  ThreadContext& context = form.primary().context();
  TableAccess links(*tables::Dictionary::instance().table(u"Group2"), context);
  TableAccess persons(*tables::Dictionary::instance().table(u"ATHLETE"), context);
  // Without the link table the list stays cleared and `keepRow` is not used.
  if (!links.open()) return;
  // A person table that will not open still lists every link, each with an empty name.
  const bool havePersons = persons.open();
  const int32_t group = groupNumber(form);
  const tables::KeyDef* byGroup = links.key(u"GRO2:KeyGroupNo");
  // Positioning on the group key with only GRO2:GROUPNO set starts the scan at the group's first
  // link; the loop ends at the first link of another group.
  links.record().clear();
  links.record().set(u"GRO2:GROUPNO", group);
  links.setOrder(byGroup);
  links.setPosition(byGroup);
  while (links.next() && links.record().get<int32_t>(u"GRO2:GROUPNO") == group) {
    const int32_t person = links.record().get<int32_t>(u"GRO2:ATHID");
    QString name;
    if (havePersons) {
      persons.record().clear();
      persons.record().set(u"ATH:ATHID", person);
      // A link whose person can no longer be fetched is listed with an empty name.
      if (persons.fetch(persons.key(u"ATH:AthIdCodeKey"))) name = persons.record().text(persons.field(u"ATH:ATHNAME"));
    }
    auto* item = new QListWidgetItem(name, members);
    item->setData(kPersonRole, person);
    item->setData(kLinkRole, links.record().get<int32_t>(u"GRO2:IDNO"));
  }
  if (havePersons) persons.close();
  links.close();
  // A kept row is clamped to the new count: removing row 2 of 3 leaves 2 rows and selects row 1;
  // an empty list gives -1, no row.
  members->setCurrentRow(keepRow < 0 ? -1 : std::min(keepRow, members->count() - 1));
}

void addToGroup(RecordForm& form, GroupFormState& state) {
  // The entries go into the record first, so the group number below and the record the form
  // redisplays match what is on screen.
  form.takeControls();
  if (state.chosenPerson == 0) return;
  TableAccess& links = tableOf(form, u"Group2");
  links.record().clear();
  links.record().set(u"GRO2:GROUPNO", groupNumber(form));
  links.record().set(u"GRO2:ATHID", state.chosenPerson);
  // Any insert that fails is told with this one message, without a prompt from the table layer.
  if (!links.insert(tables::Prompting::Silent)) {
    PromptService::tell(QStringLiteral("Person already in group"));
    return;
  }
  fillMembers(form);
  // Only after a successful insert is the choice cleared, in the state as well as in the list.
  state.chosenPerson = 0;
  list(form, "AllPersons")->setCurrentRow(-1);
}

void removeFromGroup(RecordForm& form, GroupFormState& state) {
  if (state.currentLink == 0) return;
  TableAccess& links = tableOf(form, u"Group2");
  links.record().clear();
  links.record().set(u"GRO2:IDNO", state.currentLink);
  // A link that can no longer be fetched is skipped silently; the removal itself may ask the
  // operator, and the list is read again whatever the answer.
  if (links.fetch(links.key(u"GRO2:KeyIdNo"))) links.remove(tables::Prompting::Interactive);
  // The current row index is passed on, so the member that follows the removed one takes its place
  // in the selection.
  fillMembers(form, list(form, "Members")->currentRow());
  state.currentLink = 0;
}

// Insert, Change and Delete of the persons list call the person form on the group form's
// logical thread; both lists are read again afterwards (a deleted person leaves its groups).
void callPersonForm(RecordForm& form, Request request) {
  // Change and Delete need a chosen person row; Insert does not.
  if (request != Request::Insert && list(form, "AllPersons")->currentRow() < 0) return;
  form.takeControls();
  // The person form is given the request, and it runs to its end before the lists are read again.
  callWithRequest(request, [&form] { UpdateATHLETE(&form); });
  fillPersons(form);
  fillMembers(form);
}

void buildGroupControls(RecordForm& form, const std::shared_ptr<GroupFormState>& state) {
  // In View the buttons stay disabled and the persons list gets no actions.
  const bool editable = form.request() != Request::View;
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* persons = new QListWidget;
  persons->setObjectName(QStringLiteral("AllPersons"));
  auto* members = new QListWidget;
  members->setObjectName(QStringLiteral("Members"));
  auto* add = new QPushButton(QStringLiteral("Add to group"));
  add->setObjectName(QStringLiteral("AddToGroup"));
  add->setEnabled(editable);
  auto* remove = new QPushButton(QStringLiteral("Remove from group"));
  remove->setObjectName(QStringLiteral("RemoveFromGroup"));
  remove->setEnabled(editable);
  grid->addWidget(new QLabel(QStringLiteral("Select from all registered persons")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("In group")), 0, 2);
  // The two lists span rows 1 to 3, with the buttons stacked in the middle column between them.
  grid->addWidget(persons, 1, 0, 3, 1);
  grid->addWidget(add, 1, 1);
  grid->addWidget(remove, 2, 1);
  grid->addWidget(members, 1, 2, 3, 1);
  // Both lists equally wide, room for most names.
  for (QListWidget* names : {persons, members}) names->setMinimumWidth(names->fontMetrics().averageCharWidth() * 24);
  // Only the list columns stretch; the button column keeps its own width.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  // The panel goes on the General tab without a prompt of its own.
  form.addControl(QStringLiteral("General"), QString(), panel);

  QObject::connect(persons, &QListWidget::currentRowChanged, &form, [&form, persons, state](int row) {
    if (row < 0) return;
    // The chosen person is also fetched into the form's ATHLETE buffer, so that buffer holds the
    // selected row's record.
    const int32_t person = persons->item(row)->data(kPersonRole).toInt();
    TableAccess& athlete = tableOf(form, u"ATHLETE");
    athlete.record().clear();
    athlete.record().set(u"ATH:ATHID", person);
    athlete.fetch(athlete.key(u"ATH:AthIdCodeKey"));
    // An item carrying id 0 does not replace an earlier choice.
    if (person != 0) state->chosenPerson = person;
  });
  QObject::connect(members, &QListWidget::currentRowChanged, &form, [members, state](int row) {
    state->currentLink = row < 0 ? 0 : members->item(row)->data(kLinkRole).toInt();
  });
  // Each handler holds the shared state, so the state lives as long as the connections that use
  // it.
  QObject::connect(add, &QPushButton::clicked, &form, [&form, state] { addToGroup(form, *state); });
  QObject::connect(remove, &QPushButton::clicked, &form, [&form, state] { removeFromGroup(form, *state); });

  // In View the person list gets no Insert, Change or Delete.
  if (!editable) return;
  // The persons list's own Insert, Change and Delete have no buttons: keys and its popup menu.
  persons->setContextMenuPolicy(Qt::ActionsContextMenu);
  const std::pair<const char*, Request> actions[] = {
      {"Insert", Request::Insert}, {"Change", Request::Change}, {"Delete", Request::Delete}};
  // The keys are taken in the same order as `actions`, so each index pairs one name with its
  // shortcut.
  const QKeySequence keys[] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Return),
                               QKeySequence(Qt::Key_Delete)};
  for (int i = 0; i < 3; ++i) {
    auto* action = new QAction(QString::fromLatin1(actions[i].first), persons);
    action->setObjectName(QStringLiteral("Person") + QString::fromLatin1(actions[i].first));
    action->setShortcut(keys[i]);
    // WidgetShortcut makes the keys work only while the persons list has focus, so Delete typed
    // elsewhere on the form does not remove a person.
    action->setShortcutContext(Qt::WidgetShortcut);
    const Request request = actions[i].second;
    QObject::connect(action, &QAction::triggered, &form, [&form, request] { callPersonForm(form, request); });
    persons->addAction(action);
  }
}

}  // namespace

// The Id column is shown in the @n5 picture, and each tab sorts on its own key; the browse's
// update action opens UpdateGroup.
BrowseLayout groupBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseGroup"),
      .caption = QStringLiteral("groups|Browse file"),
      .primary = QStringLiteral("Group"),
      .columns = {{QStringLiteral("Id"), QStringLiteral("GRO:GROUPNO"), QStringLiteral("@n5")},
                  {QStringLiteral("Group"), QStringLiteral("GRO:GROUPDESCR")}},
      .tabs = {{QStringLiteral("Sort on Id"), QStringLiteral("GRO:KeyGroupNo"), ThumbSteps::Numeric, Locator::Step,
                QStringLiteral("GRO:GROUPNO")},
               {QStringLiteral("Sort on Description"), QStringLiteral("GRO:KeyGroupDescr"), ThumbSteps::Alphabetic,
                Locator::Step, QStringLiteral("GRO:GROUPDESCR")}},
      .buttons = SelectButton | InsertButton | ChangeButton | DeleteButton | CloseButton,
      .texts = {.insert = QStringLiteral("Insert new")},
      .update = [] { UpdateGroup(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

// Each call makes a fresh state, and UpdateGroup calls this every time, so one run of the form
// never sees what an earlier run chose.
FormLayout groupForm() {
  auto state = std::make_shared<GroupFormState>();
  return FormLayout{
      .procedure = QStringLiteral("UpdateGroup"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a Group Record"),
      .changeTitle = QStringLiteral("Changing a Group Record"),
      .primary = QStringLiteral("Group"),
      .otherTables = {QStringLiteral("ATHLETE"), QStringLiteral("Group2")},
      .fields = {{QStringLiteral("General"), QStringLiteral("Group name:"), QStringLiteral("GRO:GROUPDESCR")}},
      .firstField = QStringLiteral("Members"),
      // A new group has no name and no members yet: typing goes to its name.
      .insertFirstField = QStringLiteral("GRO:GROUPDESCR"),
      .check = [](RecordForm& form) {
        // Every list offers a group by its name: one without a name could never be chosen.
        const tables::Record& r = form.record();
        // A name of blanks alone counts as no name.
        if (!r.text(r.table().field(u"GRO:GROUPDESCR")).trimmed().isEmpty()) return true;
        PromptService::tell(QStringLiteral("Enter the group name"), QStringLiteral("Error"), PromptIcon::Exclamation);
        return false;
      },
      .build = [state](RecordForm& form) { buildGroupControls(form, state); },
      .opened =
          [](RecordForm& form) {
            // The form ends with OK or the close box: members are written as they change, and the
            // close box asks about a changed name.
            if (auto* cancel = form.findChild<QPushButton*>(QStringLiteral("Cancel"))) cancel->hide();
            // The lists are filled here rather than in build, once the form is open on its record,
            // so the members read belong to the group shown.
            fillPersons(form);
            fillMembers(form);
          },
      .helpTopic = QStringLiteral("1075.htm"),
  };
}

void BrowseGroup(QWidget* parent) { runBrowse(groupBrowse(), parent); }

QWidget* BrowseGroupWindow() { return openBrowseWindow(groupBrowse()); }

// The group queue is rebuilt after every run of the form, whatever the operator did in it.
void UpdateGroup(QWidget* parent) {
  runForm(groupForm(), parent);
  FillGroupQueue();
}

}  // namespace kinovar::registers
