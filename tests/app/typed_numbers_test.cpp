// Numbers typed into every number field of the program as users of each language type them: every
// entry of every form of the registers and stored tests (recordLayouts()), and every spin box of
// every window the kit provides (the test windows, the report and curve windows), in German,
// French, Italian, Norwegian and Swedish with the language's own table loaded. A field takes what
// the user meant ("62,5" is 62.5 kg, never 625) or refuses it with a message that names the field
// and the text; what it takes is what the record holds, what a box holds is what the window reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QAbstractButton>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>
#include <optional>

#include "app/provided_windows.h"
#include "app/record_layouts.h"
#include "browse_form/browse_window.h"
#include "browse_form/form_entries.h"
#include "browse_form/record_form.h"
#include "browse_form/window_controller.h"
#include "opened_form.h"
#include "core/day_time.h"
#include "core/picture.h"
#include "core/decimal_rounding.h"
#include "core/typed_number.h"
#include "presenters/number_field.h"
#include "presenters/window_translator.h"
#include "registers/person_register.h"
#include "registers/sensor_register.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "testkit/kit_window.h"
#include "translation/language_install.h"
#include "translation/tp_str.h"
#include "widgets/number_box.h"

namespace kinovar {
namespace {

using namespace browse_form;

struct Language {
  int id;
  const char* code;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

const Language kLanguages[] = {{1, "deu"}, {3, "fra"}, {2, "ita"}, {4, "nor"}, {5, "swe"}};

// What a user of these languages types, and the number meant.
struct Typed {
  enum Kind { Number, NoNumber, Blocked, Empty };
  const char* text;
  Kind kind;
  double meant = 0;
};

const Typed kTyped[] = {
    {"62,5", Typed::Number, 62.5},
    {"1,70", Typed::Number, 1.7},
    {"1,0", Typed::Number, 1.0},
    {"62.5", Typed::Number, 62.5},  // a point where it cannot group thousands
    {"1 234,5", Typed::Number, 1234.5},
    {"1.234,5", Typed::Number, 1234.5},
    {"-0,5", Typed::Number, -0.5},
    {",5", Typed::Number, 0.5},
    {"5,", Typed::Number, 5.0},
    {"72,3455", Typed::Number, 72.3455},      // more places than a field shows: held as shown
    {"-2,675", Typed::Number, -2.675},        // a half whose double lies below it
    {"1,2345678", Typed::Number, 1.2345678},  // five places past a field of two
    {"2,00004", Typed::Number, 2.00004},      // five places past a field of none
    {"1.500", Typed::NoNumber},  // 1500 or 1,5: asked, never guessed
    {"abc", Typed::Blocked},     // letters make no number: the keys are not taken
    {"", Typed::Empty},
};

bool whole(double value) { return value == std::floor(value); }

// A refusal's message names the field as the window shows it and the text that was typed.
void expectRefusalNames(const QString& message, const QString& caption, const Typed& typed) {
  EXPECT_FALSE(caption.isEmpty());
  EXPECT_TRUE(message.contains(caption)) << message.toStdString();
  // (The reaction test keeps the space bar for the reaction itself: its boxes get no blanks.)
  if (typed.kind != Typed::Empty) {
    EXPECT_TRUE(QString(message).remove(u' ').contains(QString::fromUtf8(typed.text).remove(u' '))) << message.toStdString();
  }
}

class TypedNumbers : public testing::RecordsTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installLanguageTables());
    LoadLanguage(GetParam().id);
    ASSERT_EQ(fieldDecimalSign(), DecimalSign::Comma);
  }
  void TearDown() override {
    TPStr::instance().TPStrKill();
    ASSERT_EQ(fieldDecimalSign(), DecimalSign::Point);
  }

  size_t told() const { return prompts_.shown().size(); }
  QString lastTold() const { return prompts_.shown().empty() ? QString() : prompts_.shown().back().text; }
};

// ---- Forms ----------------------------------------------------------------------------------------

// Whether a field's entry can hold `value`: a whole-number field a whole number in its type's
// range, an entry whose picture shows no minus no negative number, nor one wider than it shows.
bool entryHolds(const tables::FieldDef& field, const Picture& picture, double value) {
  using tables::FieldType;
  const bool wholeField = field.type == FieldType::Byte || field.type == FieldType::Short ||
                          field.type == FieldType::UShort || field.type == FieldType::Long ||
                          field.type == FieldType::ULong || (field.type == FieldType::Decimal && field.places == 0);
  const bool unsignedField = field.type == FieldType::Byte || field.type == FieldType::UShort || field.type == FieldType::ULong;
  if (wholeField && !whole(value)) return false;
  if ((unsignedField || !picture.showsSign()) && value < 0) return false;
  return picture.showsSign() || roundedToPlaces(value, picture.decimals()) <= picture.largest();
}

bool ownEntryHolds(const Picture& picture, double value) {
  if (picture.decimals() == 0 && !whole(value)) return false;
  const double shown = roundedToPlaces(value, picture.decimals());
  return picture.showsSign() || (value >= 0 && shown <= picture.largest());
}

// What an entry holds of a typed value: the figure its picture shows, rounded once.
double shownOf(const Picture& picture, double value) { return roundedToPlaces(value, picture.decimals()); }

// What a field holds of a typed value, as the table layer reads it back: the figure its entry
// shows, and of that a 4-byte real as the decimal it was stored for, a packed decimal to its places.
double held(const tables::FieldDef& field, const Picture& picture, double value) {
  const double shown = shownOf(picture, value);
  if (field.type == tables::FieldType::SReal) return storedDecimal(float(shown));
  if (field.type == tables::FieldType::Decimal) return roundedToPlaces(shown, field.places);
  return shown;
}

TEST_P(TypedNumbers, EveryFormEntryTakesWhatWasMeantOrSaysWhyNot) {
  int entries = 0;
  testing::forEachOpenedForm(context_, [&](const FormLayout&, testing::OpenedForm& opened) {
    RecordForm& form = *opened.form;
    tables::TableAccess& primary = opened.primary;

    for (QLineEdit* line : form.findChildren<QLineEdit*>()) {
      if (line->isReadOnly()) continue;
      const Picture picture = Picture::parse(line->property(kPictureProperty).toString());
      const tables::FieldDef* field = primary.table().field(line->objectName());
      const bool own = isOwnNumberEntry(*line);
      if (!own && (!field || field->isText() || picture.kind() != Picture::Kind::Number)) continue;
      SCOPED_TRACE(line->objectName().toStdString());
      ++entries;
      const QString caption = fieldCaption(line);
      EXPECT_FALSE(caption.isEmpty());
      for (const Typed& typed : kTyped) {
        SCOPED_TRACE(typed.text);
        // An entry of a few digits (a person's number) takes no more characters: it shows the
        // beginning it took, as typing into it does.
        if (QString::fromUtf8(typed.text).size() > line->maxLength()) continue;
        const QString before = line->text();
        const double stored = field ? form.record().number(field) : 0;
        const size_t messages = told();
        testing::enter(&form, qPrintable(line->objectName()), QString::fromUtf8(typed.text));
        if (own) {
          const std::optional<double> read = ownEntryNumber(*line);
          if (typed.kind == Typed::Blocked) {
            EXPECT_EQ(line->text(), before);
          } else if (typed.kind == Typed::Empty) {
            EXPECT_EQ(read, std::optional<double>(0.0));
          } else if (typed.kind == Typed::Number && ownEntryHolds(picture, typed.meant)) {
            EXPECT_EQ(read, std::optional<double>(shownOf(picture, typed.meant)));
            EXPECT_EQ(line->text(), picture.fieldText(shownOf(picture, typed.meant)));
          } else {
            EXPECT_EQ(read, std::nullopt);
            expectRefusalNames(ownEntryRefusal(*line), caption, typed);
          }
          continue;
        }
        form.takeControls();
        const double now = form.record().number(field);
        if (typed.kind == Typed::Blocked) {
          EXPECT_EQ(line->text(), before);
          EXPECT_EQ(now, stored);
        } else if (typed.kind == Typed::Empty) {
          EXPECT_EQ(now, 0.0);
        } else if (typed.kind == Typed::Number && entryHolds(*field, picture, typed.meant)) {
          EXPECT_TRUE(entryReadable(*line, *field));
          // Left, the entry shows the figure it holds, and the record holds that figure.
          EXPECT_EQ(line->text(), picture.fieldText(shownOf(picture, typed.meant)));
          EXPECT_EQ(now, held(*field, picture, typed.meant));
        } else {
          // Refused: the record keeps its value, the entry the text to mend, and leaving the entry
          // says why at once (OK does too).
          EXPECT_FALSE(entryReadable(*line, *field));
          EXPECT_EQ(now, stored);
          EXPECT_EQ(line->text(), QString::fromUtf8(typed.text));
          expectRefusalNames(unreadableEntryMessage(*line, *field), caption, typed);
          ASSERT_EQ(told(), messages + 1);
          expectRefusalNames(lastTold(), caption, typed);
          // No range a user could not mean ("from 0 to 4294967295").
          EXPECT_FALSE(lastTold().contains(u"4294967295") || lastTold().contains(u"2147483647")) << lastTold().toStdString();
        }
      }
    }
  });
  EXPECT_GT(entries, 30);
}

// ---- Windows --------------------------------------------------------------------------------------

// Types into a spin box as a user does: everything selected, the keys, then Return.
void typeInto(QAbstractSpinBox* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
  else QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();  // a refusal is told once the key is dealt with
}

struct BoxReading {
  double value;
  double low, high;
  int decimals;
};

std::optional<BoxReading> readingOf(QAbstractSpinBox* box) {
  if (auto* number = dynamic_cast<NumberBox*>(box))
    return BoxReading{number->value(), number->minimum(), number->maximum(), number->decimals()};
  if (auto* wholeBox = dynamic_cast<WholeNumberBox*>(box))
    return BoxReading{double(wholeBox->value()), double(wholeBox->minimum()), double(wholeBox->maximum()), 0};
  return std::nullopt;
}

// The values a box gives its window, in order: what the window takes from it (a window may then
// move a box that goes with it, as the angle range's end follows its start).
std::shared_ptr<std::vector<double>> watchTaken(QAbstractSpinBox* box) {
  auto taken = std::make_shared<std::vector<double>>();
  if (auto* number = dynamic_cast<NumberBox*>(box))
    QObject::connect(number, &QDoubleSpinBox::valueChanged, box, [taken](double v) { taken->push_back(v); });
  if (auto* wholeBox = dynamic_cast<WholeNumberBox*>(box))
    QObject::connect(wholeBox, &QSpinBox::valueChanged, box, [taken](int v) { taken->push_back(v); });
  return taken;
}

// A box the window keeps disabled until a choice is made is typed into as it will be then.
void enableWithItsGroups(QWidget* widget) {
  for (QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) at->setEnabled(true);
}

void checkBox(QAbstractSpinBox* box, const std::function<size_t()>& told, const std::function<QString()>& lastTold) {
  const std::optional<BoxReading> first = readingOf(box);
  ASSERT_TRUE(first) << "a spin box that is none of the number boxes: made without the kit's makers";
  const QString caption = fieldCaption(box);
  EXPECT_FALSE(caption.isEmpty());
  enableWithItsGroups(box);
  const std::shared_ptr<std::vector<double>> taken = watchTaken(box);
  for (const Typed& typed : kTyped) {
    SCOPED_TRACE(typed.text);
    const BoxReading before = *readingOf(box);
    const size_t messages = told();
    taken->clear();
    typeInto(box, QString::fromUtf8(typed.text));
    const double meant = roundedToPlaces(typed.meant, before.decimals);
    const bool takes = typed.kind == Typed::Number && meant >= before.low && meant <= before.high &&
                       (before.decimals > 0 || whole(typed.meant));
    if (takes) {
      if (meant != before.value) {
        ASSERT_FALSE(taken->empty());
        EXPECT_DOUBLE_EQ(taken->front(), meant);
      }
      EXPECT_EQ(told(), messages);
    } else {
      EXPECT_TRUE(taken->empty());  // the window reads nothing of the text
      if (typed.kind == Typed::Blocked) {
        EXPECT_EQ(told(), messages);
      } else if (box->isVisible()) {
        ASSERT_EQ(told(), messages + 1);
        expectRefusalNames(lastTold(), caption, typed);
      }
    }
  }
}

TEST_P(TypedNumbers, EveryWindowsSpinBoxTakesWhatWasMeantOrSaysWhyNot) {
  provideWindows();
  int boxes = 0;
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) {
    SCOPED_TRACE(procedure.toStdString());
    std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(procedure, nullptr));
    ASSERT_TRUE(window);
    window->show();
    for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>()) {
      // A date is no number; a box the window only shows a figure in is not typed into.
      if (qobject_cast<QDateTimeEdit*>(box) || box->isReadOnly()) continue;
      SCOPED_TRACE(box->objectName().toStdString());
      ++boxes;
      checkBox(box, [this] { return told(); }, [this] { return lastTold(); });
    }
  }
  EXPECT_GT(boxes, 40);
}

// The roads of the findings, in German, to the stored record: a weight of "62,5" kg is 62.5 kg with
// its BMI, a force sensor's gain "1,0" is 1. Pictures of the forms are left in
// screenshots/typed_numbers/.
class GermanForms : public testing::RecordsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installLanguageTables());
    LoadLanguage(1);
  }
  void TearDown() override { TPStr::instance().TPStrKill(); }

  QString lastTold() const { return prompts_.shown().empty() ? QString() : prompts_.shown().back().text; }

  tables::Record stored(const char* table, const char* field, const QString& name) {
    tables::TableAccess& t = this->table(table);
    EXPECT_TRUE(t.open());
    t.setOrder(nullptr);
    while (t.next())
      if (t.record().text(t.field(QString::fromLatin1(field))).trimmed() == name) return t.record();
    ADD_FAILURE() << "no record " << name.toStdString();
    return t.record();
  }
};

TEST_F(GermanForms, APersonsWeightAndASensorsGainAreStoredAsTyped) {
  {
    BrowseWindow browse(registers::athleteBrowse());
    testing::ModalScript script;
    script.then([&](QWidget* form) {
      testing::enter(form, "ATH:LASTNAME", QStringLiteral("M\u00fcller"));
      testing::enter(form, "ATH:FIRSTNAME", QStringLiteral("Anna"));
      form->findChild<QAbstractButton*>(QStringLiteral("SexOption2"))->click();
      testing::enter(form, "ATH:SUBJECTHEIGHT", QStringLiteral("170"));
      testing::enter(form, "ATH:BODYWEIGHT", QStringLiteral("62,5"));
      EXPECT_EQ(testing::textOf(form, "ATH:BODYWEIGHT"), QStringLiteral("62,500"));
      EXPECT_EQ(testing::textOf(form, "WEIGHTPOUNDS"), QStringLiteral("137,8"));
      EXPECT_EQ(testing::textOf(form, "BMI"), QStringLiteral("21,6"));
      form->grab().save(testing::screenshotPath("typed_numbers/deu_person.png"));
      testing::enter(form, "ATH:BODYWEIGHT", QStringLiteral("1.500"));
      testing::click(form, "OK");  // refused, 1500 or 1,5?, as leaving the entry said
      EXPECT_TRUE(form->isVisible());
      EXPECT_TRUE(lastTold().startsWith(QStringLiteral("K\u00f6rpergewicht: "))) << lastTold().toStdString();
      // A weight no person has quotes what was typed, not the entry's picture of it ("1250,500").
      testing::enter(form, "ATH:BODYWEIGHT", QStringLiteral("1.250,5"));
      EXPECT_TRUE(lastTold().contains(QStringLiteral("\u201e1.250,5\u201c"))) << lastTold().toStdString();
      testing::enter(form, "ATH:BODYWEIGHT", QStringLiteral("62,5"));
      testing::click(form, "OK");
    });
    browse.insertRecord();
  }
  EXPECT_FLOAT_EQ(stored("ATHLETE", "ATH:ATHNAME", QStringLiteral("M\u00fcller, Anna")).get<float>(u"ATH:BODYWEIGHT"), 62.5F);

  {
    BrowseWindow browse(registers::sensorBrowse());
    testing::ModalScript script;
    script.then([&](QWidget* form) {
      testing::type(form, "SEN:SENSORDESCR", QStringLiteral("Kraftsensor"));
      form->findChild<QListWidget*>(QStringLiteral("SensorType"))->setCurrentRow(1);  // force
      testing::enter(form, "SEN:GAIN", QStringLiteral("1,0"));
      EXPECT_EQ(testing::textOf(form, "SEN:GAIN"), QStringLiteral("1,000000"));  // left, in its picture
      form->grab().save(testing::screenshotPath("typed_numbers/deu_sensor.png"));
      testing::click(form, "OK");
    });
    browse.insertRecord();
  }
  EXPECT_DOUBLE_EQ(stored("Sensor", "SEN:SENSORDESCR", QStringLiteral("Kraftsensor")).get<double>(u"SEN:GAIN"), 1.0);
}

// The rehab road of the findings in German: a load "20,5" and a knee angle "90,5" are 20.5 kg and
// 90.5 degrees, shown as typed.
TEST_F(GermanForms, TheRehabWindowTakesALoadAndAnAngleAsTyped) {
  provideWindows();
  std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("TestRehab"), nullptr));
  ASSERT_TRUE(window);
  window->show();
  for (const auto& [name, typed, value] : {std::tuple{"EXTERNALLOAD", "20,5", 20.5}, std::tuple{"ANGLE1ACTUAL", "90,5", 90.5}}) {
    auto* box = window->findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(box) << name;
    enableWithItsGroups(box);
    typeInto(box, QString::fromLatin1(typed));
    EXPECT_EQ(box->value(), value) << name;
    EXPECT_EQ(box->text(), QString::fromLatin1(typed)) << name;
  }
  EXPECT_TRUE(prompts_.shown().empty());
  window->grab().save(testing::screenshotPath("typed_numbers/deu_rehab.png"));
}

// A Swedish birth date typed as Swedes write it is taken and the age follows at once; a date in no
// form the entry reads is refused as the entry is left, naming the field and showing the form.
class SwedishForms : public GermanForms {
 protected:
  void SetUp() override {
    GermanForms::SetUp();
    TPStr::instance().TPStrKill();
    LoadLanguage(5);
  }
};

TEST_F(SwedishForms, ABirthDateIsReadAsSwedesWriteIt) {
  const int32_t birth = daytime::dayNumber(QDate(1990, 4, 12));
  {
    BrowseWindow browse(registers::athleteBrowse());
    testing::ModalScript script;
    script.then([&](QWidget* form) {
      testing::enter(form, "ATH:LASTNAME", QStringLiteral("Lindqvist"));
      testing::enter(form, "ATH:FIRSTNAME", QStringLiteral("Erik"));
      form->findChild<QAbstractButton*>(QStringLiteral("SexOption1"))->click();
      testing::enter(form, "ATH:BIRTH", QStringLiteral("1990-04-12"));
      EXPECT_EQ(testing::textOf(form, "ATH:BIRTH"), QStringLiteral("12/04/1990"));
      EXPECT_EQ(testing::textOf(form, "SUBJECTAGE"), QString::number(daytime::completedYears(birth, daytime::today())));
      EXPECT_TRUE(prompts_.shown().empty()) << lastTold().toStdString();
      testing::enter(form, "ATH:BIRTH", QStringLiteral("1990-13-12"));
      ASSERT_EQ(prompts_.shown().size(), 1u);
      EXPECT_EQ(lastTold(), QStringLiteral("F\u00f6delse: ange ett datum som 31/12/1990."));
      form->grab().save(testing::screenshotPath("typed_numbers/swe_person.png"));
      QApplication::processEvents();  // a click on OK comes after the entry was left
      testing::click(form, "OK");     // refused as well, and told
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(prompts_.shown().size(), 2u);
      testing::enter(form, "ATH:BIRTH", QStringLiteral("1990-04-12"));
      testing::click(form, "OK");
    });
    browse.insertRecord();
  }
  EXPECT_EQ(stored("ATHLETE", "ATH:ATHNAME", QStringLiteral("Lindqvist, Erik")).get<int32_t>(u"ATH:BIRTH"), birth);
}

INSTANTIATE_TEST_SUITE_P(Languages, TypedNumbers, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& language) { return std::string(language.param.code); });

}  // namespace
}  // namespace kinovar
