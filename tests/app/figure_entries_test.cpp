// Every browse and form of the registers and stored tests, from the program's own list
// (recordLayouts()), checked by value in both notations:
// - each browse list's real columns against the stored value its row was read from, rounded once
//   from its decimal;
// - each form entry of a real field shows a swept stored value as the report prints it, and holds
//   a value typed with one and five places more as the figure it then shows (or refuses it with a
//   word); an entry on another tab or shown by a choice (the exercise form's flywheel details) is
//   shown as a user does, and one the check cannot show fails by name;
// - each form's own entries (the sensor's cell gains and offsets, pounds, feet and inches, a
//   calibration load, an exercise's share of body weight) are typed into the same way, and every
//   real the form then stores must be a figure some entry of the form shows;
// - each list inside a form (a stored endurance set's repetitions, a stored sprint's velocity
//   curve) shows the figure of the swept record the form shows;
// - the load correction dialog, which is no form, hands back the figure its entry shows; the load
//   window's load step dialog is opened and its number box typed into.
#include "figure_values.h"
#include "opened_form.h"
#include "load_windows/load_dialogs.h"
#include "stored_tests/correct_load_dialog.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

namespace kinovar::figure_values {
namespace {

class FigureEntries : public FigureValues {};

// ---- Browses -----------------------------------------------------------------------------------

TEST_P(FigureEntries, EveryBrowseListShowsTheReportsFigure) {
  QStringList unchecked;
  for (const auto& make : recordLayouts().browses) {
    const BrowseLayout layout = make();
    SCOPED_TRACE(layout.procedure.toStdString());
    std::vector<int> realColumns;
    for (size_t c = 0; c < layout.columns.size(); ++c) {
      const tables::FieldDef* field = nullptr;
      for (const QString& label : [&] {
             std::vector<QString> all{layout.primary};
             for (const JoinLayout& join : layout.joins) all.push_back(join.table);
             return all;
           }())
        if (!field) field = tables::Dictionary::instance().requireTable(label).field(layout.columns[c].field);
      if (field && isReal(*field) && !layout.columns[c].text) realColumns.push_back(int(c));
    }
    if (realColumns.empty()) continue;  // a list of names and codes
    for (const QString& label : {layout.primary}) removeAll(qPrintable(label));
    for (const JoinLayout& join : layout.joins) removeAll(qPrintable(join.table));
    fillSwept(layout);
    BrowseWindow browse(layout);
    ViewReader reader(layout, context_);
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.reload(0));
    int checked = 0;
    for (qint64 row = 0; row < reader.count() && row < browse.model().rowCount(); ++row) {
      ASSERT_TRUE(reader.read(row));
      for (const int c : realColumns) {
        const tables::FieldDef* field = reader.columnField(c);
        const Picture picture = Picture::parse(layout.columns[size_t(c)].picture);
        const double stored = reader.value(field->label).toDouble();
        const std::string digits = field->type == FieldType::SReal ? storedDigits(float(stored)) : doubleDigits(stored);
        const std::string expected = picture.kind() == Picture::Kind::Number
                                         ? roundedDigits(digits, picture.decimals())
                                         : readBack(QString::fromStdString(digits), DecimalSign::Point);
        const QString shown = browse.model().index(int(row), c).data().toString();
        if (picture.kind() == Picture::Kind::Number && fitsNot(picture, digits)) continue;
        ++checked;
        EXPECT_EQ(readBack(shown, sign()), expected)
            << field->label.toStdString() << " row " << row << ": shown '" << shown.toStdString() << "' for the stored " << digits;
      }
    }
    reader.close();
    if (checked == 0) unchecked << layout.procedure;
  }
  EXPECT_TRUE(unchecked.isEmpty()) << "browses whose figures the check could not list: " << unchecked.join(u", ").toStdString();
}

// ---- Forms -------------------------------------------------------------------------------------

TEST_P(FigureEntries, EveryFormEntryShowsTheReportsFigureAndHoldsWhatItShows) {
  int entries = 0, ownEntries = 0;
  testing::forEachOpenedForm(context_, [&](const FormLayout&, testing::OpenedForm& opened) {
    RecordForm& form = *opened.form;
    tables::TableAccess& primary = opened.primary;
    // Entries a user shows by a choice: the exercise form's flywheel details for a flywheel machine.
    if (auto* kinds = form.findChild<QListWidget*>(QStringLiteral("TypeOfExercise"))) kinds->setCurrentRow(2);
    for (QLineEdit* line : form.findChildren<QLineEdit*>()) {
      const tables::FieldDef* field = primary.table().field(line->objectName());
      const Picture picture = Picture::parse(line->property(kPictureProperty).toString());
      if (!field || !isReal(*field) || picture.kind() != Picture::Kind::Number) continue;
      // An entry on another tab is typed into with its tab shown, as a user clicks it.
      for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->isTabVisible(i) && tabs->widget(i)->isAncestorOf(line)) tabs->setCurrentIndex(i);
      EXPECT_TRUE(line->isVisible()) << field->label.toStdString() << ": an entry the check cannot show";
      if (!line->isVisible()) continue;
      SCOPED_TRACE(field->label.toStdString());
      ++entries;
      const int places = picture.decimals();
      // A stored value is shown as the report prints it.
      for (const Swept& s : sweep()) {
        if (s.value > picture.largest()) continue;
        form.record().setNumber(field, field->type == FieldType::SReal ? double(s.value) : std::strtod(storedDigits(s.value).c_str(), nullptr));
        form.display();
        EXPECT_EQ(readBack(line->text(), sign()), reportFigure(*field, form.record().number(field), places))
            << "stored " << storedDigits(s.value);
      }
      if (line->isReadOnly()) continue;
      // A value typed with one and five places more is held as the figure shown, or refused.
      for (const char* more : {"5", "49999", "50001"}) {
        for (const bool negative : {false, true}) {
          if (negative && !picture.showsSign()) continue;
          const std::string typed = (negative ? "-" : "") + std::string("72") + (places > 0 ? "." + std::string(size_t(places), '3') : ".") + more;
          SCOPED_TRACE(typed);
          const size_t before = told();
          testing::enter(&form, qPrintable(line->objectName()), inNotation(typed));
          QApplication::processEvents();
          if (!entryReadable(*line, *field)) {
            EXPECT_GT(told(), before) << "refused without a word";
            continue;
          }
          form.takeControls();
          const std::string figure = roundedDigits(typed, places);
          EXPECT_EQ(reportFigure(*field, form.record().number(field), places + 5), roundedDigits(figure, places + 5))
              << "stored another value than the entry shows: " << doubleDigits(form.record().number(field));
          form.display();
          EXPECT_EQ(readBack(line->text(), sign()), figure) << "shown again from what was stored";
        }
      }
    }
    ownEntries += checkOwnEntries(form, primary.table());
  });
  EXPECT_GT(entries, 10);
  EXPECT_GT(ownEntries, 10) << "the forms' own entries (the sensor's cells, pounds, feet and inches) were not typed into";
}

// The lists inside forms (a stored endurance set's repetitions, a stored sprint's velocity curve):
// every table holds the sweep, the form shows a record of the k-th swept value in every real and
// k + 1 in every whole number, and each list then lists that record's values or what its child
// records of number k + 1 hold: the k-th swept value. A list that stays empty, or whose
// figures none can be placed, fails by name.
TEST_P(FigureEntries, EveryListInsideAFormShowsTheReportsFigure) {
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  QStringList unread;
  int checked = 0;
  testing::forEachOpenedForm(context_, [&](const FormLayout& layout, testing::OpenedForm& opened) {
    RecordForm& form = *opened.form;
    std::vector<QAbstractItemView*> views;
    for (QAbstractItemView* view : form.findChildren<QAbstractItemView*>())
      if (!qobject_cast<QHeaderView*>(view) && view->model() && view->window() == &form) views.push_back(view);
    if (views.empty()) return;
    for (size_t k = 0; k < sweep().size(); ++k) {
      // A curve's times (0.01 s apart, up to a few seconds) are not told from a swept value within
      // half their last place: only values above them are swept here.
      if (sweep()[k].value < 100.0F) continue;
      for (const tables::FieldDef& field : opened.primary.table().fields) {
        if (!field.inRecord()) continue;
        for (int e = 0; e < field.elements; ++e) {
          if (field.type == FieldType::Long) form.record().setNumber(&field, double(k + 1), e);
          else if (field.type == FieldType::SReal) form.record().set(&field, sweep()[k].value, e);
          else if (field.type == FieldType::Real) form.record().set(&field, std::strtod(storedDigits(sweep()[k].value).c_str(), nullptr), e);
        }
      }
      // As the form shows a record it moved to: its own steps for a record opened and shown.
      if (layout.opened) layout.opened(form);
      form.display();
      if (layout.refreshed) layout.refreshed(form);
      for (QAbstractItemView* view : views) {
        const QString where = layout.procedure + u':' + view->objectName();
        if (view->model()->rowCount() == 0) continue;
        const int n = checkList(*view, where, [k](int) { return std::optional<std::string>(storedDigits(sweep()[k].value)); });
        if (n == 0) unread << where;
        checked += std::max(n, 0);
      }
    }
  });
  EXPECT_TRUE(unread.isEmpty()) << "lists inside forms whose figures the check cannot place: " << unread.join(u", ").toStdString();
  EXPECT_GT(checked, 0) << "no list inside a form listed a figure";
}

// The load correction dialog of a stored test is no form: each of its number entries, chosen by
// its correction type, is typed into with one and five places more; the value handed back is the
// figure the entry then shows, or the typing is refused with a word and nothing is handed back.
TEST_P(FigureEntries, TheLoadCorrectionDialogHandsBackTheFigureItsEntryShows) {
  int typedInto = 0;
  for (const int16_t type : {int16_t(1), int16_t(2), int16_t(3)}) {
    for (const char* typed : {"72.35", "72.34999", "72.35001"}) {
      SCOPED_TRACE(std::string("type ") + std::to_string(type) + " typed " + typed);
      std::string shown;
      const size_t before = told();
      testing::ModalScript script;
      script.then([&](QWidget* dialog) {
        auto* radio = dialog->findChild<QRadioButton*>(QStringLiteral("CORRTYPE%1").arg(type));
        ASSERT_TRUE(radio);
        radio->click();
        QLineEdit* entry = nullptr;
        for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
          if (isOwnNumberEntry(*line) && line->isVisibleTo(dialog)) entry = line;
        ASSERT_TRUE(entry);
        ++typedInto;
        testing::enter(dialog, qPrintable(entry->objectName()), inNotation(typed));
        shown = readBack(entry->text(), sign());
        testing::click(dialog, "BUTTONEXECUTE");
        if (dialog->isVisible()) dialog->close();
      });
      int16_t handedType = 0;
      float value = -1.0F;
      stored_tests::CorrectLoad(handedType, value, 80.0F, 50.0F, 20.0F);
      EXPECT_EQ(script.pending(), 0);
      if (handedType == 0) {
        EXPECT_GT(told(), before) << "refused without a word";
        continue;
      }
      EXPECT_EQ(handedType, type);
      EXPECT_EQ(shown, roundedDigits(typed, 1)) << "the entry shows another figure than was typed, rounded once";
      EXPECT_EQ(value, std::strtof(shown.c_str(), nullptr)) << "handed back " << storedDigits(value) << " where the entry shows " << shown;
    }
  }
  EXPECT_EQ(typedInto, 9);
}

// Dialogs built when asked for are opened and their number boxes typed into like a window's; the
// load step the dialog hands back is the figure its box shows once the typing is confirmed.
TEST_P(FigureEntries, TheLoadStepDialogsBoxHoldsWhatItShows) {
  float loadStep = 2.5F;
  int32_t filter = 5;
  int boxes = 0;
  {
    testing::ModalScript checked;
    checked.then([&](QWidget* dialog) {
      for (NumberBox* box : dialog->findChildren<NumberBox*>()) {
        ++boxes;
        checkNumberBox(*box, QStringLiteral("SetLoadStep"));
      }
      if (dialog->isVisible()) testing::click(dialog, "BUTTON1");
    });
    load_windows::SetLoadStep(loadStep, filter, nullptr);
    EXPECT_EQ(checked.pending(), 0);
  }
  EXPECT_EQ(boxes, 1);
  for (const auto& [typed, figure] : {std::pair{"2.25", "2.3"}, {"2.24999", "2.2"}, {"2.25001", "2.3"}, {"7.35", "7.4"}}) {
    testing::ModalScript script;
    script.then([&](QWidget* dialog) {
      auto* box = dialog->findChild<NumberBox*>(QStringLiteral("LOC:STEP"));
      ASSERT_TRUE(box);
      box->setFocus();
      box->findChild<QLineEdit*>()->selectAll();
      box->findChild<QLineEdit*>()->insert(inNotation(typed));
      QTest::keyClick(box, Qt::Key_Return);  // confirms, and the dialog's OK takes it
      QApplication::processEvents();
      EXPECT_EQ(readBack(box->cleanText(), sign()), figure) << typed;
      if (dialog->isVisible()) testing::click(dialog, "BUTTON1");
    });
    load_windows::SetLoadStep(loadStep, filter, nullptr);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(storedDigits(loadStep), figure) << "typed " << typed << ": handed back another step than the box shows";
  }
}

INSTANTIATE_TEST_SUITE_P(Notations, FigureEntries, ::testing::Values(DecimalSign::Point, DecimalSign::Comma), notationName);

}  // namespace
}  // namespace kinovar::figure_values
