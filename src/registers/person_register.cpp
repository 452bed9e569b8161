#include "registers/person_register.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/day_time.h"
#include "core/picture.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "numeric/person_maths.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "shell/window_entry_points.h"
#include "browse_form/browse_window.h"
#include "browse_form/form_entries.h"
#include "browse_form/record_form.h"
#include "presenters/number_field.h"
#include "registers/form_controls.h"
#include "registers/person_figures.h"

namespace kinovar::registers {

using namespace browse_form;

namespace {

using tables::Record;

// A value list of the form: the stored value is the row number, 0 takes the default row.
struct ValueList {
  const char* field;
  const char* objectName;
  const char* prompt;
  std::vector<const char*> rows;
  int defaultRow;
};

const std::vector<ValueList>& valueLists() {
  static const std::vector<ValueList> lists{
      {"ATH:RANK", "RankList", "Rank:",
       {"International", "National", "Regional", "Junior", "Recreation", "Not active"}, 6},
      {"ATH:MAJOREXERCISE", "TrainingList", "Type of training:",
       {"Maximal strength", "Speed/strength", "Speed/endurance", "Hypertrophy", "Muscle endurance", "Untrained"}, 6},
      {"ATH:PROFESSION", "ProfessionList", "Activity level in profession:",
       {"Physical active", "Physical passive", "Retired"}, 2},
  };
  return lists;
}

// The form variables that are not stored: the weight in pounds and the height in feet and
// inches follow the operator's entries rather than being derived again on every redisplay, so a
// height typed in feet is shown back as typed.
struct PersonFormState {
  double pounds = 0;
  FeetInches height;
};

// A figure of one decimal as the form shows it, with the language's decimal sign.
QString oneDecimal(double value) { return Picture::parse(u"@n-9.1").fieldText(value); }

// An option of radios in a row of its own, below the row of `after`.
void addChoiceBelow(RecordForm& form, const QString& after, const QString& prompt, const QString& name,
                    const std::vector<std::pair<int, const char*>>& options, const char* field,
                    const QString& tip = {}) {
  form.addControlBelow(after, prompt, makeChoice(form, name, options, field, tip));
}

// A figure the form works out (the age, the BMI).
QLineEdit* makeFigure(const QString& name) {
  auto* line = new QLineEdit;
  line->setObjectName(name);
  line->setAlignment(Qt::AlignRight);
  line->setReadOnly(true);
  return line;
}

// Runs `react` when the operator changed the entry and left it (or pressed Enter).
void onAccepted(QLineEdit* line, QObject* owner, std::function<void()> react) {
  QObject::connect(line, &QLineEdit::editingFinished, owner, [line, react = std::move(react)] {
    if (!line->isModified()) return;
    line->setModified(false);
    react();
  });
}

// The calendar window "Select a Date": the chosen day number, or 0 when it was closed.
int32_t pickDate(int32_t day, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SelectDate"));
  dialog.setWindowTitle(QStringLiteral("Select a Date"));
  // Translated whole when shown, its OK and Cancel included; the calendar names the language's
  // months and weekdays by itself (presenters/calendar_language.h).
  TranslateWhenShown(&dialog);
  auto* layout = new QVBoxLayout(&dialog);
  auto* calendar = new QCalendarWidget;
  calendar->setObjectName(QStringLiteral("Calendar"));
  if (day > 0) calendar->setSelectedDate(daytime::toDate(day));
  layout->addWidget(calendar);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
  return dialog.exec() == QDialog::Accepted ? daytime::dayNumber(calendar->selectedDate()) : 0;
}

// Every sport by name, read by a table object of the list's own.
std::vector<std::pair<int32_t, QString>> everySport() {
  std::vector<std::pair<int32_t, QString>> sports;
  tables::TableAccess sport(*tables::Dictionary::instance().table(u"Sport"), ThreadContext::current());
  if (!sport.open()) return sports;
  sport.setOrder(sport.key(u"SPO:KeySportCode"));
  while (sport.next())
    sports.emplace_back(sport.record().get<int32_t>(u"SPO:SPORTID"), sport.record().text(sport.field(u"SPO:SPORT")));
  sport.close();
  return sports;
}

// The list is one of the stored tests' windows, above the registers.
void showEarlierTests() { WindowEntryPoints::call(QStringLiteral("AllEarlierTests"), nullptr); }

// The range of heights and weights a person has: a height typed in metres (1.70) or a weight far
// outside it is a slip of the unit, told at once, refused by OK and given no BMI.
constexpr double kLeastHeight = 30, kMostHeight = 280;  // cm
constexpr double kLeastWeight = 1, kMostWeight = 650;   // kg
constexpr int kOldestAge = 120;                          // years

bool outside(double value, double least, double most) { return value != 0 && (value < least || value > most); }

// A height or weight no person has (0 is "not given"): the message and the field's entry.
struct FigureRefusal {
  QString message;  // empty when there is none
  const char* field = nullptr;
};

constexpr const char* kHeight = "ATH:SUBJECTHEIGHT";
constexpr const char* kWeight = "ATH:BODYWEIGHT";

// The first of the height and the weight out of range; with `only`, that field alone, so leaving
// one field never tells the other's message with the figure just typed.
FigureRefusal figureRefusal(const Record& record, const char* only = nullptr) {
  const auto checked = [only](const char* field) { return !only || qstrcmp(only, field) == 0; };
  if (checked(kHeight) && outside(record.get<float>(u"ATH:SUBJECTHEIGHT"), kLeastHeight, kMostHeight))
    return {QString::fromLatin1(shownText("Enter the height in cm, from 30 to 280")), kHeight};
  if (checked(kWeight) && outside(record.get<float>(u"ATH:BODYWEIGHT"), kLeastWeight, kMostWeight))
    return {QString::fromLatin1(shownText("Enter the body weight in kg, from 1 to 650")), kWeight};
  return {};
}

// A height or weight no person has, told with what was typed and how it was read.
void tellFigureRefusal(const FigureRefusal& figure, const QString& typed) {
  PromptService::tellTranslated(TranslateString(figure.message) + u'\n' + howNumberWasRead(typed), translated("Error"),
                                PromptIcon::Exclamation);
}

// The same ranges in the pound and feet-and-inch entries' own units, at their places: 2.2 lb
// holds 0.998 kg and 1433.1 lb 650.04; 11.8 in holds 29.97 cm and 9 ft 2.3 in 280.16. The figures
// are the user's notation's ("von 2,3 bis 1433" with a decimal comma), as the entries show them.
constexpr const char* kPoundsRange = shownText("Enter the body weight in pounds, from %1 to %2");
constexpr const char* kFeetInchesRange = shownText("Enter the height in feet and inches, from %1 ft %2 in to %3 ft %4 in");
struct RangeFigure {
  double value;
  int places;
};
constexpr RangeFigure kPoundsFigures[] = {{2.3, 1}, {1433, 0}};
constexpr RangeFigure kFeetInchesFigures[] = {{0, 0}, {11.9, 1}, {9, 0}, {2.2, 1}};
template <size_t N>
QString filledIn(const char* text, const RangeFigure (&figures)[N]) {
  QString said = translated(text);
  for (const RangeFigure& figure : figures) said = said.arg(shownFigure(figure.value, figure.places));
  return said;
}
QString poundsRange() { return filledIn(kPoundsRange, kPoundsFigures); }
QString feetInchesRange() { return filledIn(kFeetInchesRange, kFeetInchesFigures); }

// A height or weight just typed (into `field` or an entry of its own for it) that no person has is
// told at once, before the BMI would show it; an entry in another unit tells the range in its own
// unit (`ownRange`, translated), with its own figure.
void tellFigureRefusal(const Record& record, const char* field, const QString& typed, const QString& ownRange = {}) {
  const FigureRefusal figure = figureRefusal(record, field);
  if (figure.message.isEmpty()) return;
  if (ownRange.isEmpty()) return tellFigureRefusal(figure, typed);
  PromptService::tellTranslated(ownRange + u'\n' + howNumberWasRead(typed), translated("Error"), PromptIcon::Exclamation);
}

// The same for the field's own entry; text that made no value was told by the form itself, and
// the record kept its value.
void tellFigureRefusal(const RecordForm& form, const QLineEdit& entry, const char* field, const QString& typed) {
  if (entryReadable(entry, *form.primary().field(entry.objectName()))) tellFigureRefusal(form.record(), field, typed);
}

// Reads a figure an own entry of the form holds as the user leaves it; text that is no number is
// told and changes nothing.
void onFigureAccepted(QLineEdit* line, QObject* owner, std::function<void(double)> take) {
  onAccepted(line, owner, [line, take = std::move(take)] {
    if (const std::optional<double> value = ownEntryNumber(*line)) take(*value);
    else tellOwnEntryRefusal(*line);
  });
}

// The first value of the person that the form refuses, with its message; empty when there is none.
QString refusal(const Record& record) {
  static const std::vector<std::pair<const char*, const char*>> unset{
      {"ATH:SEX", "Select subject gender"},
      {"ATH:BWRECORDED", "Set how body weight was found"},
      {"ATH:HEIGHTRECORDED", "Set how height was found"},
      {"ATH:RANK", "Set subject rank"},
      {"ATH:MAJOREXERCISE", "Set major exercise type"},
      {"ATH:PROFESSION", "Set activity level in work"},
  };
  for (const auto& [field, message] : unset)
    if (record.get<int16_t>(QString::fromLatin1(field)) == 0) return QString::fromLatin1(message);
  // Values no person can have.
  if (record.get<double>(u"ATH:BODYWEIGHT") < 0) return QString::fromLatin1(shownText("Body weight cannot be negative"));
  if (record.get<double>(u"ATH:SUBJECTHEIGHT") < 0) return QString::fromLatin1(shownText("Height cannot be negative"));
  if (const FigureRefusal figure = figureRefusal(record); !figure.message.isEmpty()) return figure.message;
  const int32_t today = daytime::today();
  const int32_t birth = record.get<int32_t>(u"ATH:BIRTH");
  if (birth > today) return QString::fromLatin1(shownText("Birth date cannot be in the future"));
  if (birth != 0 && daytime::completedYears(birth, today) > kOldestAge)
    return QString::fromLatin1(shownText("Enter a birth date within the last 120 years"));
  const int32_t weighed = record.get<int32_t>(u"ATH:BWDATE"), measured = record.get<int32_t>(u"ATH:HEIGHTDATE");
  if (weighed > today) return QString::fromLatin1(shownText("Weight date cannot be in the future"));
  if (measured > today) return QString::fromLatin1(shownText("Height date cannot be in the future"));
  if (weighed != 0 && weighed < birth) return QString::fromLatin1(shownText("Weight date cannot be before the birth date"));
  if (measured != 0 && measured < birth) return QString::fromLatin1(shownText("Height date cannot be before the birth date"));
  return {};
}

bool checkPerson(RecordForm& form) {
  const QString message = refusal(form.record());
  if (message.isEmpty()) return true;
  // A height or weight out of range says how its entry was read.
  if (const FigureRefusal figure = figureRefusal(form.record()); figure.message == message) {
    tellFigureRefusal(figure, typedText(*form.controlAs<QLineEdit>(QString::fromLatin1(figure.field))));
    return false;
  }
  PromptService::tell(message, QStringLiteral("Error"), PromptIcon::Exclamation);
  return false;
}

void buildPersonControls(RecordForm& form, const std::shared_ptr<PersonFormState>& state) {
  const bool editable = form.request() != Request::View;
  auto* menuBar = new QMenuBar(&form);
  QMenu* options = menuBar->addMenu(QStringLiteral("&Options"));
  QAction* earlier = options->addAction(QStringLiteral("&Earlier tests made"));
  earlier->setObjectName(QStringLiteral("EarlierTests"));
  QObject::connect(earlier, &QAction::triggered, &form, [&form] {
    form.takeControls();
    showEarlierTests();
    form.display();
  });
  form.layout()->setMenuBar(menuBar);

  for (const char* readOnly : {"ATH:ATHNAME", "ATH:ATHID"})
    form.controlAs<QLineEdit>(QString::fromLatin1(readOnly))->setReadOnly(true);

  auto* calendar = new QPushButton(QStringLiteral("..."));
  calendar->setObjectName(QStringLiteral("CalendarButton"));
  calendar->setEnabled(editable);
  form.addBeside(QStringLiteral("ATH:BIRTH"), calendar);
  QObject::connect(calendar, &QPushButton::clicked, &form, [&form] {
    form.takeControls();
    const int32_t chosen = pickDate(form.record().get<int32_t>(u"ATH:BIRTH"), &form);
    if (chosen > 0) form.changeRecord([chosen](Record& record) { record.set(u"ATH:BIRTH", chosen); });
  });
  form.addControlBelow(QStringLiteral("ATH:BIRTH"), QStringLiteral("Age"),
                       makeFigure(QStringLiteral("SUBJECTAGE")));
  addChoiceBelow(form, QStringLiteral("SUBJECTAGE"), QStringLiteral("Sex"), QStringLiteral("SexOption"),
            {{1, "Male"}, {2, "Female"}}, "ATH:SEX", QStringLiteral("Male or female"));
  // Each weight and height entry says its unit.
  const auto unit = [](const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  form.addBeside(QStringLiteral("ATH:BODYWEIGHT"), unit("WEIGHTUNIT", "kg"));
  // The figures in other units are typed as the entries are, and named with their unit.
  const auto otherUnit = [&form](const char* name, const char* picture, const char* caption) {
    QLineEdit* line = makeNumberEntry(QString::fromLatin1(name), QString::fromLatin1(picture));
    line->setReadOnly(form.request() == Request::View);
    setFieldCaption(line, translated(caption));
    return line;
  };
  QLineEdit* pounds = otherUnit("WEIGHTPOUNDS", "@n-9.1", shownText("Body weight in lb"));
  form.addBeside(QStringLiteral("ATH:BODYWEIGHT"), pounds, QStringLiteral("lb"));
  addChoiceBelow(form, QStringLiteral("ATH:BODYWEIGHT"), QStringLiteral("How found?"), QStringLiteral("WeightFound"),
            {{1, "Weighted"}, {2, "Estimated"}}, "ATH:BWRECORDED");
  form.addBeside(QStringLiteral("ATH:SUBJECTHEIGHT"), unit("HEIGHTUNIT", "cm"));
  QLineEdit* feet = otherUnit("HEIGHTFEET", "@n-4", shownText("Height in feet"));
  QLineEdit* inches = otherUnit("HEIGHTINCH", "@n-5.1", shownText("Height in inches"));
  form.addBeside(QStringLiteral("ATH:SUBJECTHEIGHT"), feet, QStringLiteral("feet"));
  form.addBeside(QStringLiteral("ATH:SUBJECTHEIGHT"), inches, QStringLiteral("Inches"));
  addChoiceBelow(form, QStringLiteral("ATH:SUBJECTHEIGHT"), QStringLiteral("How found?"), QStringLiteral("HeightFound"),
            {{1, "Measured"}, {2, "Estimated"}}, "ATH:HEIGHTRECORDED");
  // "BMI" is said in words of their own elsewhere (French and Italian "IMC").
  form.addControl(QStringLiteral("General"), QString::fromLatin1(shownText("BMI:")), makeFigure(QStringLiteral("BMI")));

  for (const ValueList& list : valueLists()) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(list.objectName));
    combo->setEnabled(editable);
    for (size_t row = 0; row < list.rows.size(); ++row)
      combo->addItem(translated(list.rows[row]), int(row + 1));
    form.addControl(QStringLiteral("General"), QString::fromLatin1(list.prompt), combo);
    const char* field = list.field;
    QObject::connect(combo, &QComboBox::activated, &form, [&form, combo, field](int row) {
      if (row < 0) return;
      const auto value = int16_t(combo->itemData(row).toInt());
      form.changeRecord([field, value](Record& record) { record.set(QString::fromLatin1(field), value); });
    });
  }
  auto* sport = new QComboBox;
  sport->setObjectName(QStringLiteral("SportList"));
  sport->setToolTip(QStringLiteral("Sport description"));
  sport->setEnabled(editable);
  for (const auto& [id, name] : everySport()) sport->addItem(name, id);
  form.addControl(QStringLiteral("General"), QStringLiteral("Sport:"), sport);
  QObject::connect(sport, &QComboBox::activated, &form, [&form, sport](int row) {
    if (row < 0) return;
    const int32_t id = sport->itemData(row).toInt();
    form.changeRecord([id](Record& record) { record.set(u"ATH:SPORTIDCODE", id); });
  });

  // The names build the list name; each weight or height entry converts to the other unit and
  // stamps today's date on the figure.
  for (const char* name : {"ATH:LASTNAME", "ATH:FIRSTNAME"}) {
    onAccepted(form.controlAs<QLineEdit>(QString::fromLatin1(name)), &form, [&form] {
      form.changeRecord([](Record& record) {
        record.setText(record.table().field(u"ATH:ATHNAME"),
                       personName(record.text(record.table().field(u"ATH:LASTNAME")),
                                  record.text(record.table().field(u"ATH:FIRSTNAME"))));
      });
    });
  }
  onAccepted(form.controlAs<QLineEdit>(QStringLiteral("ATH:BIRTH")), &form,
             [&form] { form.changeRecord({}); });
  auto* weight = form.controlAs<QLineEdit>(QStringLiteral("ATH:BODYWEIGHT"));
  // A refusal quotes the text as typed, before the form shows the value back in its picture.
  onAccepted(weight, &form, [&form, state, weight] {
    const QString typed = typedText(*weight);
    form.changeRecord([state](Record& record) {
      state->pounds = poundsOfKilograms(record.get<float>(u"ATH:BODYWEIGHT"));
      record.set(u"ATH:BWDATE", daytime::today());
    });
    tellFigureRefusal(form, *weight, kWeight, typed);
  });
  onFigureAccepted(pounds, &form, [&form, state, pounds, weight](double typed) {
    state->pounds = typed;
    // Kept as every figure typed in pounds is, at the places the weight entry shows, so every
    // reader of the weight gets the figure shown, and the pounds read back as typed.
    form.changeRecord([state, kilograms = keptKilograms(typed, kLoadUnitPounds, entryPlaces(*weight))](Record& record) {
      record.set(u"ATH:BODYWEIGHT", kilograms);
      record.set(u"ATH:BWDATE", daytime::today());
    });
    tellFigureRefusal(form.record(), kWeight, typedText(*pounds), poundsRange());
  });
  auto* height = form.controlAs<QLineEdit>(QStringLiteral("ATH:SUBJECTHEIGHT"));
  onAccepted(height, &form, [&form, state, height] {
    const QString typed = typedText(*height);
    form.changeRecord([state](Record& record) {
      state->height = feetInchesOfCentimetres(record.get<float>(u"ATH:SUBJECTHEIGHT"));
      record.set(u"ATH:HEIGHTDATE", daytime::today());
    });
    tellFigureRefusal(form, *height, kHeight, typed);
  });
  for (QLineEdit* part : {feet, inches}) {
    onFigureAccepted(part, &form, [&form, state, feet, inches, part, height](double) {
      const std::optional<double> wholeFeet = ownEntryNumber(*feet), moreInches = ownEntryNumber(*inches);
      if (!wholeFeet || !moreInches) return;  // the other one is refused when it is left, and by OK
      state->height = {int(*wholeFeet), *moreInches};
      const double centimetres = heldInEntry(*height, centimetresOfFeetInches(state->height.feet, state->height.inches));
      form.changeRecord([centimetres](Record& record) {
        record.set(u"ATH:SUBJECTHEIGHT", float(centimetres));
        record.set(u"ATH:HEIGHTDATE", daytime::today());
      });
      tellFigureRefusal(form.record(), kHeight, typedText(*part), feetInchesRange());
    });
  }
}

void openPerson(RecordForm& form, const std::shared_ptr<PersonFormState>& state) {
  Record& record = form.record();
  const bool stored = !record.text(record.table().field(u"ATH:ATHNAME")).trimmed().isEmpty();
  if (stored) {
    state->pounds = poundsOfKilograms(record.get<float>(u"ATH:BODYWEIGHT"));
    state->height = feetInchesOfCentimetres(record.get<float>(u"ATH:SUBJECTHEIGHT"));
  } else {
    record.set(u"ATH:SPORTIDCODE", int32_t(1));
    record.set(u"ATH:HEIGHTRECORDED", int16_t(2));
    record.set(u"ATH:BWRECORDED", int16_t(2));
    record.set(u"ATH:LEGLENGHTRECORDED", int16_t(2));
  }
  // A list with no value (every new person, and stored persons from before the lists) takes its
  // default row, as if the operator had chosen it.
  for (const ValueList& list : valueLists()) {
    const QString field = QString::fromLatin1(list.field);
    if (!stored || record.get<int16_t>(field) == 0) record.set(field, int16_t(list.defaultRow));
  }
}

void refreshPerson(RecordForm& form, const PersonFormState& state) {
  const Record& record = form.record();
  auto line = [&form](const char* name) { return form.controlAs<QLineEdit>(QString::fromLatin1(name)); };
  line("SUBJECTAGE")->setText(QString::number(daytime::completedYears(record.get<int32_t>(u"ATH:BIRTH"), daytime::today())));
  showInEntry(*line("WEIGHTPOUNDS"), state.pounds);
  showInEntry(*line("HEIGHTFEET"), state.height.feet);
  showInEntry(*line("HEIGHTINCH"), state.height.inches);
  // No BMI of a height or weight that no person has.
  line("BMI")->setText(figureRefusal(record).message.isEmpty() ? oneDecimal(BodyMassIndex(record.get<float>(u"ATH:SUBJECTHEIGHT"),
                                                                                   record.get<float>(u"ATH:BODYWEIGHT")))
                                                       : QString());
  showChoice(form.control(QStringLiteral("SexOption")), record.get<int16_t>(u"ATH:SEX"));
  showChoice(form.control(QStringLiteral("WeightFound")), record.get<int16_t>(u"ATH:BWRECORDED"));
  showChoice(form.control(QStringLiteral("HeightFound")), record.get<int16_t>(u"ATH:HEIGHTRECORDED"));
  for (const ValueList& list : valueLists()) {
    auto* combo = form.controlAs<QComboBox>(QString::fromLatin1(list.objectName));
    combo->setCurrentIndex(combo->findData(int(record.get<int16_t>(QString::fromLatin1(list.field)))));
  }
  auto* sport = form.controlAs<QComboBox>(QStringLiteral("SportList"));
  sport->setCurrentIndex(sport->findData(record.get<int32_t>(u"ATH:SPORTIDCODE")));
}

}  // namespace

BrowseLayout athleteBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("BrowseAthletes"),
      .caption = QStringLiteral("persons|Browse file"),
      .primary = QStringLiteral("ATHLETE"),
      .joins = {{QStringLiteral("Sport"), QStringLiteral("SPO:KeySportIdCode"),
                 {{QStringLiteral("ATH:SPORTIDCODE"), QStringLiteral("SPO:SPORTID")}}}},
      .columns = {{QStringLiteral("Ath Id"), QStringLiteral("ATH:ATHID"), QStringLiteral("@n6")},
                  {QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s20")},
                  {QStringLiteral("Sport"), QStringLiteral("SPO:SPORT"), QStringLiteral("@s40")}},
      .tabs = {{QStringLiteral("Sort on Id code"), QStringLiteral("ATH:AthIdCodeKey"), ThumbSteps::Numeric,
                Locator::Step, QStringLiteral("ATH:ATHID")},
               {QStringLiteral("Sort on Name"), QStringLiteral("ATH:AthNameKey"), ThumbSteps::Alphabetic,
                Locator::Step, QStringLiteral("ATH:ATHNAME")}},
      .buttons = SelectButton | InsertButton | ChangeButton | DeleteButton | CloseButton,
      .texts = {.insert = QStringLiteral("Insert new")},
      .ownButtons = {{QStringLiteral("Show earlier tests"), QStringLiteral("ShowEarlierTests"), Request::None,
                      [] { showEarlierTests(); }}},
      .update = [] { UpdateATHLETE(); },
      .helpTopic = QStringLiteral("1070.htm"),
  };
}

FormLayout athleteForm() {
  auto state = std::make_shared<PersonFormState>();
  const QString general = QStringLiteral("General");
  const QString address = QStringLiteral("Address");
  const QString addressTip = QStringLiteral("Address of subject");
  return FormLayout{
      .procedure = QStringLiteral("UpdateATHLETE"),
      .caption = QStringLiteral("Update file"),
      .insertTitle = QStringLiteral("Adding a ATHLETE Record"),
      .changeTitle = QStringLiteral("Changing a ATHLETE Record"),
      .primary = QStringLiteral("ATHLETE"),
      // Every entry is read back into the record before a change, so the weight and height
      // entries show enough places to keep a converted figure (100 lb = 45.359 kg) exact.
      // The name made of the last and first names: French and Italian word it apart from them
      // ("Nom complet" over "Nom" and "Prénom").
      .fields = {{general, QStringLiteral("full name|Name"), QStringLiteral("ATH:ATHNAME")},
                 {general, QStringLiteral("Id"), QStringLiteral("ATH:ATHID"), QStringLiteral("@n6"), false,
                  QStringLiteral("Athelete identification number")},
                 {general, QStringLiteral("Last Name"), QStringLiteral("ATH:LASTNAME")},
                 {general, QStringLiteral("First Name"), QStringLiteral("ATH:FIRSTNAME")},
                 {general, QStringLiteral("Birth"), QStringLiteral("ATH:BIRTH"), QStringLiteral("@D6"), false,
                  QStringLiteral("Day, month and year of birth")},
                 {general, QStringLiteral("Body Weight"), QStringLiteral("ATH:BODYWEIGHT"), QStringLiteral("@n-9.3")},
                 {general, QStringLiteral("Weight date"), QStringLiteral("ATH:BWDATE"), QStringLiteral("@D6")},
                 {general, QStringLiteral("Person Height"), QStringLiteral("ATH:SUBJECTHEIGHT"),
                  QStringLiteral("@n-8.2")},
                 {general, QStringLiteral("Height date"), QStringLiteral("ATH:HEIGHTDATE"), QStringLiteral("@D6")},
                 {address, QStringLiteral("Address"), QStringLiteral("ATH:ADRESS1"), {}, false, addressTip},
                 {address, QString(), QStringLiteral("ATH:ADRESS2"), {}, false, addressTip},
                 {address, QStringLiteral("Postal code"), QStringLiteral("ATH:POSTALCODE")},
                 {address, QStringLiteral("Place"), QStringLiteral("ATH:PLACE"), {}, false,
                  QStringLiteral("City, town or place")},
                 {QStringLiteral("Memo"), QStringLiteral("Additional information"), QStringLiteral("ATH:ATHMEMO"), {},
                  false, QStringLiteral("Various notes")}},
      .firstField = QStringLiteral("ATH:ATHNAME"),
      .prime = [](Record& record) { record.set(u"ATH:SHORTFORM", int16_t(1)); },
      .check = checkPerson,
      .build = [state](RecordForm& form) { buildPersonControls(form, state); },
      .opened = [state](RecordForm& form) { openPerson(form, state); },
      .refreshed = [state](RecordForm& form) { refreshPerson(form, *state); },
      .helpButton = true,
      .helpTopic = QStringLiteral("1073.htm"),
  };
}

BrowseLayout selectAthleteBrowse() {
  return BrowseLayout{
      .procedure = QStringLiteral("SelectAthlete"),
      .caption = QStringLiteral("Select"),
      .primary = QStringLiteral("ATHLETE"),
      .columns = {{QStringLiteral("Id"), QStringLiteral("ATH:ATHID"), QStringLiteral("@n6")},
                  {QStringLiteral("Name"), QStringLiteral("ATH:ATHNAME"), QStringLiteral("@s20")}},
      .tabs = {{QStringLiteral("Sort on Name"), QStringLiteral("ATH:AthNameKey"), ThumbSteps::None, Locator::Entry,
                QStringLiteral("ATH:ATHNAME"), QStringLiteral("Name of subject")},
               {QStringLiteral("Sort on Id code"), QStringLiteral("ATH:AthIdCodeKey"), ThumbSteps::Numeric,
                Locator::None}},
      .buttons = SelectButton | CloseButton,
      .helpTopic = QStringLiteral("1072.htm"),
      .resetFields = {QStringLiteral("ATH:ATHID"), QStringLiteral("ATH:ATHNAME")},
  };
}

void BrowseAthletes(QWidget* parent) { runBrowse(athleteBrowse(), parent); }

QWidget* BrowseAthletesWindow() { return openBrowseWindow(athleteBrowse()); }

void UpdateATHLETE(QWidget* parent) { runForm(athleteForm(), parent); }

void SelectAthlete(QWidget* parent) { runBrowse(selectAthleteBrowse(), parent); }

}  // namespace kinovar::registers
