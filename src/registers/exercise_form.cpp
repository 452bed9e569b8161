// UpdateExercise: the exercise form. The standard entries come from the FormLayout; the kind
// list, the encoder group, the body-weight entry with its two captions and the flywheel
// characteristic are own controls kept in step here.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "browse_form/form_entries.h"
#include "browse_form/record_form.h"
#include "browse_form/window_controller.h"
#include "core/picture.h"
#include "registers/exercise_kinds.h"
#include "registers/exercise_register.h"
#include "link/link_hold.h"
#include "link/link_outcome.h"
#include "link/unit_link.h"
#include "numeric/sensor_type.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "widgets/focus_action.h"
#include "widgets/number_box.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

using tables::Record;
using tables::TableAccess;

// Tab names. Entries and own controls are placed under these strings, and setTabVisible shows or
// hides tabs by the same strings.
const QString kRegistration = QStringLiteral("Exercise registration");
const QString kFlywheel = QStringLiteral("Flywheel details");
const QString kAir = QStringLiteral("Air machine details");
const QString kIsometric = QStringLiteral("Isometric details");
const QString kDescription = QStringLiteral("Detailed description");

// Shared through a shared_ptr that every callback of the layout and every connection captures, so
// the state lives as long as any of them.
struct ExerciseFormState {
  // Set by applyDerivedRule; it locks the kind list and the body-weight entry, and it takes part
  // in whether the inertia controls are editable.
  bool derived = false;
  // Raised by showControls around its setters, so the kind list and encoder handlers do not write
  // back the values just shown.
  bool showing = false;  // the controls are being set from the record: their signals mean nothing
  // Pointers to controls that buildControls creates; they stay null until the layout's build has
  // run.
  QListWidget* kinds = nullptr;
  QSpinBox* encoder = nullptr;
  QComboBox* sensors = nullptr;
  QLineEdit* bodyWeight = nullptr;
  QButtonGroup* angle = nullptr;
  // The unit link used for encoder commands, asked each time before one is sent.
  LinkHold link{LinkHold::Kind::Register, "UpdateExercise"};
};
using State = std::shared_ptr<ExerciseFormState>;

// The standard exercise with the record's standard id into the context's STDMachine buffer,
// which is cleared when there is none.
const Record& readStandard(const Record& machine) {
  // Works on the thread context's own STDMachine buffer, the one the form's STDMachine lookup and
  // the standard picker also use.
  TableAccess& standard = TableAccess::of(u"STDMachine");
  standard.record().clear();
  standard.record().set(u"STDMAC1:STDMACHINEID", machine.get<int32_t>(u"MAC:STDMACHINEID"));
  standard.fetch(standard.key(u"STDMAC1:KeySTDMachineId"));
  return standard.record();
}

// The unit selects the encoder input at once, unless a test holds the link (the user is told once
// per test).
void selectEncoderInput(LinkHold& link, int number) {
  // One ask() decides both whether the command may go and whether the user is told that a test
  // holds the link.
  const LinkHold::Access access = link.ask();
  if (access.tell) tellLinkOutcome(LinkOutcome::HeldByTest);
  // The number is clamped to a byte for the 'Q' command, e.g. 300 would be sent as 255.
  if (access.granted) SendUnitCommand('Q', uint8_t(std::clamp(number, 0, 255)));
}

// The encoder sensors (rotary and linear) in the table's record order.
QStringList encoderSensors() {
  QStringList names;
  // A table object of its own, so the scan leaves the context's Sensor buffer alone; the
  // dictionary must know the Sensor table.
  TableAccess sensors(*tables::Dictionary::instance().table(u"Sensor"), ThreadContext::current());
  if (!sensors.open()) return names;
  sensors.scan([&](Record& sensor) {
    const int type = sensor.get<int32_t>(u"SEN:SENSORTYPE");
    // Sensors of other types are skipped; returning true keeps the scan going to the last record.
    if (type == kSensorRotaryEncoder || type == kSensorLinearEncoder) names << sensor.text(sensor.table().field(u"SEN:SENSORDESCR"));
    return true;
  });
  sensors.close();
  return names;
}

void applyKindStates(RecordForm& form, const ExerciseFormState& state) {
  Record& machine = form.record();
  // An encoder number of 0 is written as 1 into the record before the states are read.
  if (machine.get<int>(u"MAC:ENCODERNO") == 0) machine.set(u"MAC:ENCODERNO", 1);
  // Tab states come back optional; an empty one leaves that tab as it was.
  const ExerciseKindState kind = exerciseKindState(machine.get<int>(u"MAC:MACHINETYPE"));
  if (kind.flywheelTab) form.setTabVisible(kFlywheel, *kind.flywheelTab);
  if (kind.airTab) form.setTabVisible(kAir, *kind.airTab);
  if (kind.isometricTab) form.setTabVisible(kIsometric, *kind.isometricTab);
  if (kind.inertiaEditable) {
    // Inertia and the angle buttons are editable only when the kind allows it, the exercise is not
    // derived and the form is not view-only.
    const bool editable = *kind.inertiaEditable && !state.derived && form.request() != Request::View;
    form.controlAs<QLineEdit>(QStringLiteral("MAC:INERTIAOFWHEEL"))->setReadOnly(!editable);
    for (QAbstractButton* radio : state.angle->buttons()) radio->setEnabled(editable);
  }
  form.controlAs<QWidget>(QStringLiteral("BodyWeightGroup"))->setVisible(kind.bodyWeightGroup);
  form.controlAs<QWidget>(QStringLiteral("WingateGroup"))->setVisible(kind.wingateGroup);
  // The BodyWeight box holds the percent caption, the Wingate captions and the entry, so it is
  // shown whenever any one of them is shown.
  form.setControlVisible(QStringLiteral("BodyWeight"), kind.bodyWeightEntry || kind.bodyWeightGroup || kind.wingateGroup);
  state.bodyWeight->setVisible(kind.bodyWeightEntry);
  form.setControlVisible(QStringLiteral("Encoder"), kind.encoderGroup);
}

// What a derived exercise shows: the standard's name instead of an own one, no details of its
// own, and the kind and body-weight percent of its standard, which cannot be changed here.
void applyDerivedState(RecordForm& form, const ExerciseFormState& state) {
  const bool editable = form.request() != Request::View;
  // A derived exercise shows the standard's name in place of its own name and hides its own
  // description tab.
  form.setControlVisible(QStringLiteral("MAC:MACHINE"), !state.derived);
  form.setControlVisible(QStringLiteral("STDMAC1:MACHINE"), state.derived);
  form.setTabVisible(kDescription, !state.derived);
  state.kinds->setEnabled(!state.derived && editable);
  state.bodyWeight->setReadOnly(state.derived || !editable);
}

// After every change of the standard exercise id (taken into the record already): the derived
// rule, then the kind states.
void standardChanged(RecordForm& form, ExerciseFormState& state) {
  Record& machine = form.record();
  // The derived flag is set before applyKindStates, which reads it for the inertia controls; the
  // derived state is applied after display.
  state.derived = applyDerivedRule(machine, readStandard(machine));
  applyKindStates(form, state);
  // Marks the form changed even when the picker was cancelled and the id stayed the same.
  form.markChanged();
  form.display();
  applyDerivedState(form, state);
}

// The standard exercise picker on this form's thread; true with the chosen id in `id`.
bool pickStandard(int32_t& id) {
  TableAccess& standard = TableAccess::of(u"STDMachine");
  // Starts the picker with the current id in the shared STDMachine buffer. On Completed, the
  // picker leaves the chosen record there and the id is read back from it.
  standard.record().set(u"STDMAC1:STDMACHINEID", id);
  if (callWithRequest(Request::Select, [] { SelectSTDMachine(); }) != Response::Completed) return false;
  id = standard.record().get<int32_t>(u"STDMAC1:STDMACHINEID");
  return true;
}

QListWidget* addKindList(RecordForm& form, const State& state) {
  auto* kinds = new QListWidget;
  kinds->setObjectName(QStringLiteral("TypeOfExercise"));
  kinds->setMaximumHeight(140);
  // Translated here because a window pass translates only the tips of a list widget, not its
  // entries.
  for (const QString& kind : exerciseKindTexts()) kinds->addItem(TranslateString(kind));
  form.addControl(kRegistration, QStringLiteral("Type of exercise"), kinds);
  // Row r stands for kind r+1, e.g. row 0 stores MACHINETYPE 1. The kind states are refreshed
  // inside the same record change.
  QObject::connect(kinds, &QListWidget::currentRowChanged, &form, [&form, state](int row) {
    if (state->showing) return;
    form.changeRecord([&](Record& machine) {
      machine.set(u"MAC:MACHINETYPE", row + 1);
      applyKindStates(form, *state);
    });
  });
  return kinds;
}

void addEncoderGroup(RecordForm& form, const State& state) {
  auto* group = new QGroupBox(QStringLiteral("Encoder"));
  group->setObjectName(QStringLiteral("Encoder"));
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("Encoder No:")));
  // The number box is given the same name as the record field it edits.
  state->encoder = new WholeNumberBox;
  state->encoder->setObjectName(QStringLiteral("MAC:ENCODERNO"));
  state->encoder->setRange(0, 255);  // wider than 1 .. 16, so the table's check can refuse
  state->encoder->setReadOnly(form.request() == Request::View);
  layout->addWidget(state->encoder);
  layout->addWidget(new QLabel(QStringLiteral("Sensor Descr")));
  state->sensors = new QComboBox;
  state->sensors->setObjectName(QStringLiteral("MAC:SENSORDESCR"));
  state->sensors->addItems(encoderSensors());
  state->sensors->setEnabled(form.request() != Request::View);
  layout->addWidget(state->sensors, 1);
  form.addControl(kRegistration, QString(), group);

  // Every change of the box is stored at once and, outside view, sent to the unit, so the unit's
  // encoder input follows the box step by step.
  QObject::connect(state->encoder, &QSpinBox::valueChanged, &form, [&form, state](int number) {
    if (state->showing) return;
    form.record().set(u"MAC:ENCODERNO", number);
    form.markChanged();
    if (form.request() != Request::View) selectEncoderInput(state->link, number);
  });
  QObject::connect(state->encoder, &QSpinBox::editingFinished, &form, [&form] {
    TableAccess& machine = form.primary();
    // When the table's check of the stored number fails, the focus goes back to the encoder box.
    if (!machine.checkField(machine.field(u"MAC:ENCODERNO"), true)) form.controlAs<QWidget>(QStringLiteral("MAC:ENCODERNO"))->setFocus();
  });
  // activated is emitted only for the user's choices, so showControls setting the index writes
  // nothing to the record.
  QObject::connect(state->sensors, &QComboBox::activated, &form, [&form, state](int index) {
    const QString name = state->sensors->itemText(index);
    form.changeRecord([&](Record& machine) { machine.setText(machine.table().field(u"MAC:SENSORDESCR"), name); });
  });
}

void addBodyWeight(RecordForm& form, const State& state) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("BodyWeight"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* percent = new QLabel(QStringLiteral("Percent of body weight that will be added to external load"));
  percent->setObjectName(QStringLiteral("BodyWeightGroup"));
  layout->addWidget(percent);
  auto* wingate = new QWidget;
  wingate->setObjectName(QStringLiteral("WingateGroup"));
  auto* wingateLines = new QVBoxLayout(wingate);
  wingateLines->setContentsMargins(0, 0, 0, 0);
  wingateLines->addWidget(new QLabel(QStringLiteral("Standard flywheel resistance for Wingate anarobic test")));
  wingateLines->addWidget(new QLabel(QStringLiteral("g/kg bodyweight")));
  layout->addWidget(wingate);
  // A whole number of up to four digits, taken when the entry is left; other text is told and
  // refused by OK.
  state->bodyWeight = makeNumberEntry(QStringLiteral("MAC:BODYWEIGHTPERCENT"), QStringLiteral("@n_4"));
  state->bodyWeight->setReadOnly(form.request() == Request::View);
  layout->addWidget(state->bodyWeight);
  form.addControl(kRegistration, QString(), box);
  QLineEdit* entry = state->bodyWeight;
  // Typing only marks the form changed; the number is taken into the record on editingFinished.
  QObject::connect(entry, &QLineEdit::textEdited, &form, [&form] { form.markChanged(); });
  QObject::connect(entry, &QLineEdit::editingFinished, &form, [&form, entry] {
    // A readable number goes into the record cut to an integer. Text that cannot be read is told
    // only when the user has edited it.
    if (const std::optional<double> typed = ownEntryNumber(*entry))
      form.record().set(u"MAC:BODYWEIGHTPERCENT", int32_t(*typed));
    else if (entry->isModified())
      tellOwnEntryRefusal(*entry);
  });
}

void addFlywheelCharacteristic(RecordForm& form, const State& state) {
  auto* box = new QGroupBox(QStringLiteral("VuVe-machine charateristics"));
  box->setObjectName(QStringLiteral("AngleType"));
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(new QLabel(QStringLiteral("How angle change trough concentric (positive) work:")));
  // The button ids are the stored ANGLETYPE values 1 and 2, so idClicked hands over the value to
  // store directly.
  state->angle = new QButtonGroup(box);
  for (const auto& [value, text] : {std::pair{1, "Increasing"}, std::pair{2, "Decreasing"}}) {
    auto* radio = new QRadioButton(QString::fromLatin1(text));
    radio->setObjectName(QStringLiteral("AngleType%1").arg(value));
    state->angle->addButton(radio, value);
    layout->addWidget(radio);
  }
  form.addControl(kFlywheel, QString(), box);
  QObject::connect(state->angle, &QButtonGroup::idClicked, &form, [&form](int value) {
    form.changeRecord([value](Record& machine) { machine.set(u"MAC:ANGLETYPE", value); });
  });
}

void addStandardLookup(RecordForm& form, const State& state) {
  auto* lookup = new QPushButton(QStringLiteral("..."));
  lookup->setObjectName(QStringLiteral("LookupStandard"));
  lookup->setEnabled(form.request() != Request::View);
  // Return goes on meaning OK: the lookup is never the default button, and after the picker the
  // focus is back in the entry rather than on a button.
  lookup->setAutoDefault(false);
  form.addBeside(QStringLiteral("MAC:STDMACHINEID"), lookup);
  QObject::connect(lookup, &QPushButton::clicked, &form, [&form, state] {
    // Controls are taken first, so an id typed but not yet taken is the one the picker starts
    // from.
    form.takeControls();
    int32_t id = form.record().get<int32_t>(u"MAC:STDMACHINEID");
    // A cancelled picker keeps the old id, yet standardChanged still runs and refreshes the
    // derived and kind states.
    if (pickStandard(id)) form.record().set(u"MAC:STDMACHINEID", id);
    standardChanged(form, *state);
    form.controlAs<QLineEdit>(QStringLiteral("MAC:STDMACHINEID"))->setFocus();
  });

  auto* entry = form.controlAs<QLineEdit>(QStringLiteral("MAC:STDMACHINEID"));
  // An id that names no standard exercise offers the picker as soon as the entry is entered.
  new FocusAction(entry, [&form, state] {
    if (form.request() == Request::View) return;
    form.takeControls();
    int32_t id = form.record().get<int32_t>(u"MAC:STDMACHINEID");
    // Returns without the picker when the buffer read by readStandard holds the same non-zero id.
    if (readStandard(form.record()).get<int32_t>(u"STDMAC1:STDMACHINEID") == id && id != 0) return;
    if (!pickStandard(id)) return;
    form.record().set(u"MAC:STDMACHINEID", id);
    standardChanged(form, *state);
  });
  QObject::connect(entry, &QLineEdit::editingFinished, &form, [&form, entry, state] {
    // Only an edited entry is handled; the modified flag is reset so that a repeated
    // editingFinished for the same text does nothing.
    if (!entry->isModified()) return;
    entry->setModified(false);
    TableAccess& machine = form.primary();
    // Text that is no number the form has told; the record keeps its value, which is not checked.
    if (!entryReadable(*entry, *machine.field(u"MAC:STDMACHINEID"))) return;
    form.takeControls();
    // A refused id keeps the focus in the entry and leaves the derived and kind states as they
    // were.
    if (!machine.checkField(machine.field(u"MAC:STDMACHINEID"), true)) {
      entry->setFocus();
      return;
    }
    standardChanged(form, *state);
  });
}

void buildControls(RecordForm& form, const State& state) {
  // The id and the standard's name are display only; the standard is chosen through its id entry
  // and lookup.
  for (const char* name : {"MAC:MACHINEID", "STDMAC1:MACHINE"})
    form.controlAs<QLineEdit>(QString::fromLatin1(name))->setReadOnly(true);
  // The lookup is added before the other controls because it places itself beside the
  // MAC:STDMACHINEID entry and hooks that entry.
  addStandardLookup(form, state);
  state->kinds = addKindList(form, state);
  addEncoderGroup(form, state);
  addBodyWeight(form, state);
  addFlywheelCharacteristic(form, state);
  // Placeholder text on the air and isometric tabs, which have no controls of their own.
  for (const QString& tab : {kAir, kIsometric}) form.addControl(tab, QString(), new QLabel(QStringLiteral("No option available")));
}

void showControls(RecordForm& form, ExerciseFormState& state) {
  const Record& machine = form.record();
  // Guards the setters below so that their signals leave the record unchanged.
  state.showing = true;
  const int kind = machine.get<int>(u"MAC:MACHINETYPE");
  // Kinds 1 to 7 map to rows 0 to 6, e.g. kind 3 selects row 2; anything else, such as 0, clears
  // the selection.
  state.kinds->setCurrentRow(kind >= 1 && kind <= 7 ? kind - 1 : -1);
  state.encoder->setValue(machine.get<int>(u"MAC:ENCODERNO"));
  const QString sensor = machine.text(machine.table().field(u"MAC:SENSORDESCR"));
  // A stored sensor name that is no longer among the encoder sensors is added to the list, so the
  // record's text still shows.
  if (!sensor.isEmpty() && state.sensors->findText(sensor) < 0) state.sensors->addItem(sensor);
  state.sensors->setCurrentIndex(sensor.isEmpty() ? -1 : state.sensors->findText(sensor));
  showInEntry(*state.bodyWeight, machine.get<int32_t>(u"MAC:BODYWEIGHTPERCENT"));
  // An ANGLETYPE with no button, e.g. 0, unchecks the group. Exclusivity is lifted briefly because
  // an exclusive Qt button group will not uncheck its checked button.
  if (QAbstractButton* radio = state.angle->button(machine.get<int>(u"MAC:ANGLETYPE"))) radio->setChecked(true);
  else if (QAbstractButton* checked = state.angle->checkedButton()) {
    state.angle->setExclusive(false);
    checked->setChecked(false);
    state.angle->setExclusive(true);
  }
  state.showing = false;
}

void opened(RecordForm& form, const State& state) {
  // All detail tabs start hidden; applyKindStates then shows only those its kind names.
  for (const QString& tab : {kFlywheel, kAir, kIsometric}) form.setTabVisible(tab, false);
  // Opening applies only the rule's reading of the standard exercise; then the kind list's
  // selection sets the kind states (a kind of 0 selects no row and leaves the tabs hidden).
  Record& machine = form.record();
  // The derived flag comes from the record and its standard before the kind and derived states are
  // applied.
  state->derived = applyDerivedRule(machine, readStandard(machine));
  applyKindStates(form, *state);
  applyDerivedState(form, *state);
}

}  // namespace

FormLayout exerciseForm() {
  // One state per layout, shared by build, opened, refreshed and the controls' connections.
  auto state = std::make_shared<ExerciseFormState>();
  return FormLayout{
      .procedure = QStringLiteral("UpdateExercise"),
      .caption = QStringLiteral("Update file"),
      .viewTitle = QStringLiteral("exercise|Update file"),
      .insertTitle = QStringLiteral("New exercise"),
      .changeTitle = QStringLiteral("exercise|Update file"),
      .primary = QStringLiteral("MACHINE"),
      .otherTables = {QStringLiteral("Sensor")},
      .fields = {{kRegistration, QStringLiteral("Standard Exercise"), QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("@n_6")},
                 {kRegistration, QStringLiteral("Id"), QStringLiteral("MAC:MACHINEID"), QStringLiteral("@n_6"), false,
                  QStringLiteral("Machine Id code")},
                 {kRegistration, QStringLiteral("Exercise"), QStringLiteral("STDMAC1:MACHINE"), QStringLiteral("@s30"), false,
                  QStringLiteral("Machine description")},
                 {kRegistration, QStringLiteral("Exercise"), QStringLiteral("MAC:MACHINE"), QStringLiteral("@s30"), false,
                  QStringLiteral("Machine description")},
                 {kFlywheel, QStringLiteral("Inertia Of Wheel"), QStringLiteral("MAC:INERTIAOFWHEEL"), QStringLiteral("@n-12.4")},
                 {kDescription, QStringLiteral("Detailed description of exercise"), QStringLiteral("MAC:EXERCISEDETAILS")}},
      .firstField = QStringLiteral("OK"),
      .lookups = {{QStringLiteral("STDMachine"), QStringLiteral("STDMAC1:KeySTDMachineId"),
                   {{QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("STDMAC1:STDMACHINEID")}}}},
      .check = [](RecordForm& form) {
        // A record without a kind is saved as kind 1; this check never refuses the record.
        if (form.record().get<int>(u"MAC:MACHINETYPE") == 0) form.record().set(u"MAC:MACHINETYPE", 1);
        return true;
      },
      .build = [state](RecordForm& form) { buildControls(form, state); },
      .opened = [state](RecordForm& form) { opened(form, state); },
      .refreshed = [state](RecordForm& form) { showControls(form, *state); },
      .helpTopic = QStringLiteral("1077.htm"),
  };
}

// Runs a fresh layout, with its own state, for each call.
void UpdateExercise(QWidget* parent) { runForm(exerciseForm(), parent); }

}  // namespace kinovar::registers
