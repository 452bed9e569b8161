// Every figure a person reads or types, checked by its value, window by window from the program's
// own list: the menu's windows, every browse and form of the registers and stored tests, and every
// test, report and curve window the kit provides. Stored 4-byte reals on and beside every half of
// a figure's last place are shown in each list, form entry and number box; each figure must be
// the one the report prints for the same stored value (the decimal the real was stored for,
// rounded once half away from zero), written in the window's notation, decimal point and decimal
// comma. A value typed with more places than the entry or box shows must be held as the figure
// it shows, or refused with a word. The expected figure is worked out here on the decimal digits
// alone, not through the program's rounding.
//
// A window of the program's list that this check cannot place fails: a new window needs a row.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>
#include <QTest>
#include <charconv>
#include <functional>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "app/provided_windows.h"
#include "app/record_layouts.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "browse_form/form_entries.h"
#include "browse_form/record_form.h"
#include "browse_form/view_reader.h"
#include "browse_form/window_controller.h"
#include "opened_form.h"
#include "core/picture.h"
#include "field_test/run_analysis.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_test/sprint_run.h"
#include "jump_test/jump_test.h"
#include "jump_windows/jump_window_lists.h"
#include "load_windows/load_test_window.h"
#include "load_windows/load_window_lists.h"
#include "core/typed_number.h"
#include "presenters/window_translator.h"
#include "report_selection/selection_window.h"
#include "reports_strength_jump/power_report_window.h"
#include "testkit/person_choice.h"
#include "widgets/marked_list.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "shell/menu_definition.h"
#include "shell/window_entry_points.h"
#include "stored_tests/earlier_tests.h"
#include "support/records_fixture.h"
#include "figure_digits.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "testkit/kit_window.h"
#include "translation/tp_str.h"
#include "widgets/marked_list_model.h"
#include "widgets/number_box.h"

namespace kinovar {
namespace {

using namespace browse_form;
using testing::Swept;
using testing::doubleDigits;
using testing::readBack;
using testing::roundedDigits;
using testing::storedDigits;
using testing::sweep;
using tables::FieldType;

// A figure wider than its picture shows '#': no figure to compare.
bool fitsNot(const Picture& picture, const std::string& digits) {
  return std::fabs(std::strtod(roundedDigits(digits, picture.decimals()).c_str(), nullptr)) > picture.largest();
}

bool isReal(const tables::FieldDef& field) { return field.type == FieldType::SReal || field.type == FieldType::Real; }

// The figure a report prints of a stored value of `field`, at `places`, written with a point.
std::string reportFigure(const tables::FieldDef& field, double value, int places) {
  return roundedDigits(field.type == FieldType::SReal ? storedDigits(float(value)) : doubleDigits(value), places);
}

// A list row's value as a decimal, or nothing for a row the check cannot place.
using RowValue = std::function<std::optional<std::string>(int row)>;

class FigureValues : public testing::RecordsTest, public ::testing::WithParamInterface<DecimalSign> {
 protected:
  void SetUp() override {
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = QStringLiteral("kg");
    setFieldDecimalSign(GetParam());
  }
  void TearDown() override {
    setFieldDecimalSign(DecimalSign::Point);
    glo().loadUnit = 0;
  }
  DecimalSign sign() const { return GetParam(); }
  QString inNotation(const std::string& figure) const {
    QString text = QString::fromStdString(figure);
    return sign() == DecimalSign::Comma ? text.replace(u'.', u',') : text;
  }
  size_t told() const { return prompts_.shown().size(); }

  int numbers_ = 0;

  // Stores one record per swept value in each table of the browse: every real field holds the
  // value, every whole-number field the record's number and every text its name, so the joins of
  // one record meet those of the same number.
  void fillSwept(const BrowseLayout& layout) {
    numbers_ += 1000;  // numbers no earlier browse's records hold
    fillSwept({layout.primary}, true);
    std::vector<QString> joined;
    for (const JoinLayout& join : layout.joins) joined.push_back(join.table);
    fillSwept(joined, false);
  }
  // `values` in place of the sweep; `fixed` fields take their own number in every record.
  void fillSwept(const std::vector<QString>& labels, bool mustTake, const std::vector<Swept>& values = sweep(),
                 const std::map<QString, double>& fixed = {}) {
    for (const QString& label : labels) {
      tables::TableAccess& t = table(qPrintable(label));
      if (!t.open()) {
        EXPECT_FALSE(mustTake) << label.toStdString();
        continue;
      }
      ASSERT_TRUE(t.beginTransaction(tables::Prompting::Silent));
      size_t taken = 0;
      // A key the table numbers itself keeps the number it gives.
      std::set<const tables::FieldDef*> numbered;
      for (const auto& key : t.table().keys)
        if (key.numberedField()) numbered.insert(key.numberedField());
      for (size_t k = 0; k < values.size(); ++k) {
        ASSERT_TRUE(t.primeNewRecord(tables::Prompting::Interactive));
        tables::Record& r = t.record();
        for (const tables::FieldDef& field : t.table().fields) {
          if (!field.inRecord() || field.type == FieldType::Group || numbered.count(&field)) continue;
          for (int e = 0; e < field.elements; ++e) {
            if (field.type == FieldType::SReal) r.set(&field, values[k].value, e);
            else if (field.type == FieldType::Real) r.set(&field, std::strtod(storedDigits(values[k].value).c_str(), nullptr), e);
            else if (field.type == FieldType::String) r.setText(&field, QStringLiteral("R%1").arg(numbers_ + int(k) + 1));
            // Short whole numbers are codes (a start mode, a side, a count of cells): each record
            // takes one of the first few; longer ones are numbers and days, one of their own.
            else if (field.type == FieldType::Byte || field.type == FieldType::Short || field.type == FieldType::UShort)
              r.setNumber(&field, double(k % 4 + 1), e);
            else if (field.type != FieldType::Decimal) r.setNumber(&field, double(numbers_ + int(k) + 1), e);
          }
          // A field with a declared check (a sex, a side, a range) takes the first value it allows.
          for (const double allowed : {1.0, 0.0, 2.0}) {
            if (t.checkField(&field, false) || field.isText()) break;
            for (int e = 0; e < field.elements; ++e) r.setNumber(&field, allowed, e);
          }
        }
        for (const auto& [name, number] : fixed) r.setNumber(t.table().field(name), number);
        // A table that numbers its records stored the new one as it primed it.
        if (r.rowId ? t.update(tables::Prompting::Silent) : t.insert(tables::Prompting::Silent)) ++taken;
      }
      // A record refused (a number its own key already gives another) leaves the others to show.
      if (mustTake) {
        EXPECT_GT(taken, values.size() / 2) << label.toStdString() << ": " << t.errorText().toStdString();
      }
      EXPECT_TRUE(t.commit()) << label.toStdString();
      t.close();
    }
  }

  // A list fed in the sweep's order: row k holds the k-th value.
  static std::optional<std::string> inOrder(int row) {
    if (size_t(row) >= sweep().size()) return std::nullopt;
    return storedDigits(sweep()[size_t(row)].value);
  }

  // Each figure of a list against the figure worked out by hand from the value its row was made
  // of, whatever kind of list it is (a marked list, a table or tree of items). `valueOf` gives the
  // row's value as a decimal: a list fed in the sweep's order by its index, a list of stored tests
  // by the name its person was stored with ("R<k + 1>"), a list fed through its window's logic by
  // what was fed. A cell shows that value when its figure lies
  // within half its last place of it (a figure worked out from others, a count or a date lies
  // further); it must then be the value rounded once from its decimal. Returns the cells checked,
  // or -1 for a list with no figure in it (names, dates, codes); a list of figures none of whose
  // cells could be placed returns 0.
  int checkList(const QAbstractItemView& view, const QString& where, const RowValue& valueOf) {
    const QAbstractItemModel* model = view.model();
    int checked = 0;
    bool figures = false;
    for (int row = 0; row < model->rowCount(); ++row) {
      const std::optional<std::string> value = valueOf(row);
      for (int c = 0; c < model->columnCount(); ++c) {
        const QString text = model->index(row, c).data().toString();
        const std::optional<std::string> shown = shownFigure(text);
        if (!shown) continue;
        const size_t point = shown->find('.');
        const int places = point == std::string::npos ? 0 : int(shown->size() - point - 1);
        // A figure of no places is not told from a count or a code (1 to 4 here): only figures with
        // places are placed.
        if (places == 0) continue;
        figures = true;
        if (!value) continue;
        const std::string swept = ((*shown)[0] == '-' ? "-" : "") + *value;
        const double unit = std::pow(10.0, -places);
        if (std::fabs(std::strtod(shown->c_str(), nullptr) - std::strtod(swept.c_str(), nullptr)) > unit / 2 + unit * 1e-6) continue;
        ++checked;
        EXPECT_EQ(*shown, roundedDigits(swept, places))
            << where.toStdString() << " column " << c + 1 << " row " << row << ": shown '" << text.toStdString()
            << "' for the stored " << swept;
      }
    }
    return figures ? checked : -1;
  }
  // A list of stored tests: the row's person, stored with the sweep's k-th value as "R<k + 1>".
  RowValue byPerson(const QAbstractItemView& view) const {
    return [&view, this](int row) -> std::optional<std::string> {
      static const QRegularExpression name(QStringLiteral("\\bR(\\d+)\\b"));
      const QAbstractItemModel* model = view.model();
      for (int c = 0; c < model->columnCount(); ++c) {
        const QRegularExpressionMatch m = name.match(model->index(row, c).data().toString());
        const int k = m.hasMatch() ? m.captured(1).toInt() - numbers_ - 1 : -1;
        if (k >= 0 && size_t(k) < sweep().size()) return storedDigits(sweep()[size_t(k)].value);
      }
      return std::nullopt;
    };
  }
  // The figure a cell shows, read back with a point; nothing for a text, a date or a time.
  std::optional<std::string> shownFigure(const QString& text) const {
    static const QRegularExpression figure(QStringLiteral("^\\s*[-\u2212]?[0-9][0-9., ]*[-]?\\s*$"));
    if (!figure.match(text).hasMatch()) return std::nullopt;
    const std::string back = readBack(text, sign());
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(QString::fromStdString(back)).hasMatch()) return std::nullopt;
    return back;
  }

  // A form's own entries (a figure the form stores in a field of another shape: the sensor's cells
  // in elements of one field, a weight in pounds as kilograms, a height in feet and inches): after
  // a value typed with one and five places more, every real the form stores is a figure some
  // number entry of the form shows, to its last place (a refusal stores nothing). Returns the
  // entries typed into.
  int checkOwnEntries(RecordForm& form, const tables::TableDef& table) {
    int typedInto = 0;
    for (QLineEdit* line : form.findChildren<QLineEdit*>()) {
      const Picture picture = Picture::parse(line->property(kPictureProperty).toString());
      if (!isOwnNumberEntry(*line) || picture.kind() != Picture::Kind::Number || line->isReadOnly() || !line->isEnabled()) continue;
      SCOPED_TRACE(line->objectName().toStdString());
      ++typedInto;
      const int places = picture.decimals();
      // Two sizes, so each entry's range takes one (feet, inches and pounds have short ranges).
      for (const auto& [whole, more] : {std::pair{"7", "5"}, {"7", "49999"}, {"7", "50001"}, {"72", "5"}, {"72", "49999"}, {"72", "50001"}}) {
        const std::string typed = std::string(whole) + (places > 0 ? "." + std::string(size_t(places), '3') : ".") + more;
        SCOPED_TRACE(typed);
        std::map<std::pair<const tables::FieldDef*, int>, double> before;
        for (const tables::FieldDef& field : table.fields)
          if (field.inRecord() && isReal(field))
            for (int e = 0; e < field.elements; ++e) before[{&field, e}] = form.record().number(&field, e);
        // A word said (a refusal, or another entry's range) still stores nothing but figures shown.
        testing::enter(&form, qPrintable(line->objectName()), inNotation(typed));
        QApplication::processEvents();
        form.takeControls();
        for (const auto& [at, was] : before) {
          const auto& [field, e] = at;
          const double now = form.record().number(field, e);
          if (now == was) continue;
          bool shown = false;
          for (const QLineEdit* other : form.findChildren<QLineEdit*>()) {
            const Picture otherPicture = Picture::parse(other->property(kPictureProperty).toString());
            if (otherPicture.kind() != Picture::Kind::Number) continue;
            const int p = otherPicture.decimals();
            const std::string figure = readBack(other->text(), sign());
            // A 4-byte real holds the real nearest the figure (it has no room for six places of 72).
            shown = shown || (field->type == FieldType::SReal ? float(now) == std::strtof(figure.c_str(), nullptr)
                                                              : reportFigure(*field, now, p + 5) == roundedDigits(figure, p + 5));
          }
          EXPECT_TRUE(shown) << field->label.toStdString() << "[" << e << "] stored "
                             << (field->type == FieldType::SReal ? storedDigits(float(now)) : doubleDigits(now))
                             << ", a figure no entry shows";
        }
      }
    }
    return typedInto;
  }

  // A number box shows a swept real as the report prints it, and holds a value typed with one and
  // five places more as the figure it then shows.
  void checkNumberBox(NumberBox& box, const QString& where) {
    const int places = box.decimals();
    for (const Swept& s : sweep()) {
      if (s.places != places || s.value > box.maximum() || s.value < box.minimum()) continue;
      box.setValue(s.value);
      // A box whose figure the window works out from others (an index of difficulty) takes no
      // value of its own.
      if (std::fabs(box.value() - double(s.value)) > 1.0) return;
      EXPECT_EQ(readBack(box.text(), sign()), roundedDigits(storedDigits(s.value), places))
          << where.toStdString() << " " << box.objectName().toStdString() << " set to " << storedDigits(s.value);
    }
    // A hidden box drops what is typed without a word; it is typed into where it is shown.
    if (!box.isVisible()) return;
    // Typed beside the value the box holds, which the window's own rules allow.
    const long long whole = std::llround(std::floor(std::fabs(box.value())));
    for (const char* more : {"5", "49999", "50001"}) {
      const std::string typed = std::to_string(whole) + "." + std::string(size_t(places), '2') + more;
      const double meant = std::strtod(typed.c_str(), nullptr);
      if (meant + 1.0 > box.maximum() || meant < box.minimum()) continue;
      const size_t before = told();
      auto* line = box.findChild<QLineEdit*>();
      ASSERT_TRUE(line);
      box.setFocus();
      line->selectAll();
      line->insert(inNotation(typed));  // as typed: the box sees the edit
      if (line->text() != inNotation(typed)) continue;  // keys that make no number here are not taken
      QTest::keyClick(&box, Qt::Key_Return);
      QApplication::processEvents();
      if (told() > before) continue;  // refused, and said
      const std::string shown = readBack(box.text(), sign());
      EXPECT_EQ(box.value(), std::strtod(shown.c_str(), nullptr))
          << where.toStdString() << " " << box.objectName().toStdString() << " typed " << typed << " holds another value than it shows";
      // A window may move a box that goes with another (a range's end stays above its start).
      if (std::fabs(box.value() - meant) > 1.0) continue;
      EXPECT_EQ(shown, roundedDigits(typed, places)) << where.toStdString() << " " << box.objectName().toStdString() << " typed " << typed;
    }
  }
};

// ---- The program's list of windows, and where each is checked ---------------------------------

// Windows of the program's list that show no stored or measured figure, each with the reason.
const std::map<QString, const char*> kNoFigures = {
    {QStringLiteral("SelectComPort"), "chooses the unit's port"},
    {QStringLiteral("SelectCom2"), "chooses the external display's port"},
    {QStringLiteral("TestComm"), "shows the unit's bytes as they come"},
    {QStringLiteral("TestCommV5"), "shows the unit's bytes as they come"},
    {QStringLiteral("TestCommCheckStation"), "shows the unit's bytes as they come"},
    {QStringLiteral("KinovarDownload_V4"), "sends a firmware file to the unit"},
    {QStringLiteral("KV5_Download"), "sends a firmware file to the unit"},
    {QStringLiteral("RuzevaCaptureOCX"), "says the function does not exist in this version"},
    {QStringLiteral("CheckFilesConsistency"), "checks and converts the data files"},
    {QStringLiteral("AskCopyDataFolder"), "copies an earlier data folder"},
    {QStringLiteral("PrintSetup"), "the printer's set-up"},
    {QStringLiteral("AboutWindow"), "the program's version and maker"},
    {QStringLiteral("DataFileImport"), "chooses a file to import"},
    {QStringLiteral("DefaultSetting"), "the program's choices: the load unit, the language, the folders"},
    // The reports and files themselves: the figures every window is compared with.
    {QStringLiteral("EnduranceTextExport"), "writes the endurance sets' text file"},
    {QStringLiteral("MaxPowerTextExport"), "writes the power tests' text file"},
    {QStringLiteral("ExportMaxPowerExchange"), "writes the power tests' exchange file"},
    {QStringLiteral("ExportTrainingExchange"), "writes the endurance sets' exchange file"},
    {QStringLiteral("StartPowerExcelExport"), "writes the power tests' workbook"},
    {QStringLiteral("FVSummaryToExcel"), "writes the force-velocity summary's workbook"},
    {QStringLiteral("ExcelControl"), "runs a workbook export"},
    {QStringLiteral("FVReportText"), "prints the force-velocity report"},
    {QStringLiteral("MaxPowReportText"), "prints the power report"},
    {QStringLiteral("TRReportText"), "prints the endurance report"},
    {QStringLiteral("TRReportSumText"), "prints the endurance summary"},
    {QStringLiteral("PrintGraph"), "prints a graph"},
};

// Every browse and form procedure, and every window the kit makes.
std::set<QString> placed() {
  std::set<QString> names;
  for (const auto& make : recordLayouts().browses) names.insert(make().procedure);
  for (const auto& make : recordLayouts().forms) names.insert(make().procedure);
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) names.insert(procedure);
  for (const auto& [procedure, why] : kNoFigures) names.insert(procedure);
  names.insert(QStringLiteral("AllEarlierTests"));  // TheEarlierTestsListShowsTheReportsFigure
  return names;
}

TEST(FigureValuesPlaces, EveryWindowOfTheProgramsListIsChecked) {
  provideWindows();
  QStringList program = WindowEntryPoints::procedures();
  for (const MenuItem& item : mainMenu())
    if (item.procedure) program << QString::fromLatin1(item.procedure);
  program.removeDuplicates();
  const std::set<QString> known = placed();
  QStringList unplaced;
  for (const QString& procedure : program)
    if (!known.count(procedure)) unplaced << procedure;
  EXPECT_TRUE(unplaced.isEmpty()) << "windows the figure check cannot place: " << unplaced.join(u", ").toStdString();
}

// ---- Browses -----------------------------------------------------------------------------------

TEST_P(FigureValues, EveryBrowseListShowsTheReportsFigure) {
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

TEST_P(FigureValues, EveryFormEntryShowsTheReportsFigureAndHoldsWhatItShows) {
  int entries = 0, ownEntries = 0;
  for (const auto& make : recordLayouts().forms) {
    const FormLayout layout = make();
    SCOPED_TRACE(layout.procedure.toStdString());
    testing::OpenedForm opened(layout, context_);
    ASSERT_TRUE(opened.opened);
    RecordForm& form = *opened.form;
    tables::TableAccess& primary = opened.primary;
    for (QLineEdit* line : form.findChildren<QLineEdit*>()) {
      const tables::FieldDef* field = primary.table().field(line->objectName());
      const Picture picture = Picture::parse(line->property(kPictureProperty).toString());
      if (!field || !isReal(*field) || picture.kind() != Picture::Kind::Number || !line->isVisible()) continue;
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
    form.hide();
  }
  EXPECT_GT(entries, 10);
  EXPECT_GT(ownEntries, 10) << "the forms' own entries (the sensor's cells, pounds, feet and inches) were not typed into";
}

// ---- The kit's windows -------------------------------------------------------------------------

// Contacts and flights of a running analysis on half thousandths of the USB unit's clock (1620
// ticks are 0.1125 s, kept as 0.112499997), fed to the window's own run as the unit's events; row
// i lists the i-th time.
constexpr uint32_t kRunTicks[] = {1620U, 2124U, 1764U, 1692U, 1836U, 3492U, 1980U, 2052U, 36U + 72U * 40U};
RowValue feedRunAnalysis(testkit::KitWindow& window) {
  auto& runWindow = dynamic_cast<field_windows::RunAnalysisWindow&>(window);
  field_test::RunAnalysis& run = runWindow.run();
  run.clear();
  run.arm();
  uint32_t at = 14400;
  run.onEvent({field_test::SprintEventKind::Contact, at}, EventClock::Usb);
  bool contact = true;
  for (const uint32_t ticks : kRunTicks) {
    at += ticks;
    run.onEvent({contact ? field_test::SprintEventKind::Release : field_test::SprintEventKind::Contact, at}, EventClock::Usb);
    contact = !contact;
  }
  runWindow.refreshMarks();
  return [](int row) -> std::optional<std::string> {
    if (size_t(row) >= std::size(kRunTicks)) return std::nullopt;
    return doubleDigits(kRunTicks[row] / 14400.0);  // 14400 ticks a second: every time has at most 4 places
  };
}

// A sprint started at the mat's release, its splits at times on half thousandths of the USB
// unit's clock (16020 ticks are 1.1125 s) a second or more apart, so the interval filter takes
// each; row i lists the i-th split's time (its distance and velocities are worked out from it).
constexpr uint32_t kSprintTicks[] = {16020U, 32220U, 48420U, 64620U, 80820U, 97020U};
RowValue feedSprint(testkit::KitWindow& window) {
  auto& sprint = dynamic_cast<field_windows::SprintTestWindow&>(window);
  sprint.setup().startMode = int32_t(field_test::StartMode::Release);
  field_test::SprintRun& run = sprint.run();
  run.setUnit(EventClock::Usb);
  run.ResetRun();
  constexpr uint32_t start = 14400;
  run.onEvent({field_test::SprintEventKind::Release, start});
  for (const uint32_t ticks : kSprintTicks) run.onEvent({field_test::SprintEventKind::Photocell, start + ticks});
  return [](int row) -> std::optional<std::string> {
    if (size_t(row) >= std::size(kSprintTicks)) return std::nullopt;
    return doubleDigits(kSprintTicks[row] / 14400.0);
  };
}

// Windows whose lists fill only from the unit: the check feeds them values through the window's
// own logic, and each row is compared with what was fed.
const std::map<QString, RowValue (*)(testkit::KitWindow&)> kFeeds = {
    {QStringLiteral("TestRunAnalysis"), feedRunAnalysis},
    {QStringLiteral("TestSprint"), feedSprint},
};

// Windows whose lists a test of their own below fills: through the function that builds them, or
// through the window's own choice.
const std::set<QString> kListsCheckedThroughTheirBuilders = {QStringLiteral("TestLoadBasic"), QStringLiteral("TestJump"),
                                                             QStringLiteral("SetupBasicLoadReport")};

// Lists and labels of figures the check does not read, by window and name, each with the reason.
// Any other list that stays empty, a list of figures none of which it can place, and a label that
// shows a figure fail by name: a new window needs its feed or a line here.
const std::map<QString, const char*> kUnread = {
    {QStringLiteral("TestReaction:LIST1"), "fills only from the unit; not fed"},
    {QStringLiteral("TestRehab:LISTRESULT"), "fills only from the unit; not fed"},
    {QStringLiteral("TestShuttle:LIST1"), "fills only from the unit's laps; not fed"},
    {QStringLiteral("TestStair:LIST1"), "fills only from the unit; not fed"},
    {QStringLiteral("TestStair:LIST2"), "fills only from the unit; not fed"},
    {QStringLiteral("TestVuVeSpin:LIST1"), "fills only from the wheel's sensor; not fed"},
    {QStringLiteral("FittsTest:LIST3"), "fills only from the tapping pads; not fed"},
    {QStringLiteral("FittsTest:PERCENTOK"), "worked out from the tapping pads' touches; not fed"},
    {QStringLiteral("FittsTest:MEANTIME"), "worked out from the tapping pads' touches; not fed"},
    {QStringLiteral("TestLoadBasic:FEEDBACKPOWER"), "the last lift's power, from the unit; not fed"},
    {QStringLiteral("AdvancedReportR2:LIST2"), "fills with the test chosen in LIST1; not chosen"},
    {QStringLiteral("AdvancedReportR2:LISTTESTQUEUE"), "the tests queued for the report; none queued"},
    {QStringLiteral("ForcePlatformReportR2:LIST2"), "fills with the test chosen in LIST1; not chosen"},
    {QStringLiteral("ForcePlatformReportR2:LIST3"), "fills with the test chosen in LIST1; not chosen"},
    {QStringLiteral("ForcePlatformReportR2:LISTTESTQUEUE"), "the tests queued for the report; none queued"},
    {QStringLiteral("RehabReport:LISTTESTS"), "fills with the test type chosen; not chosen"},
    {QStringLiteral("SetupFittsReport:LIST1"), "lists the tests of the test set-up chosen; not chosen"},
};

TEST_P(FigureValues, TheLoadWindowsListsShowTheReportsFigure) {
  trials::TrialList<load_test::LiftRow> lifts;
  trials::TrialList<load_test::EnduranceRow> set;
  for (const Swept& s : sweep()) {
    const float v = s.value;
    lifts.add({.load = v, .avgPower = v, .avgForce = v, .avgVelocity = v, .displacement = v, .peakVelocity = v,
               .timeToPeak = v, .timeCon = v, .displEcc = -v, .timeEcc = v});
    set.add({.time = v, .avgPower = v, .avgForce = v, .avgVelocity = std::strtod(storedDigits(v).c_str(), nullptr), .displacement = v, .peakVelocity = v,
             .timeToPeak = v, .timeCon = v, .displEcc = -v, .timeEcc = v});
  }
  QTableView liftView, setView;
  const std::unique_ptr<MarkedList> liftMarks = load_windows::liftListView(&liftView, lifts);
  const std::unique_ptr<MarkedList> setMarks = load_windows::enduranceListView(&setView, set);
  EXPECT_GT(checkList(liftView, QStringLiteral("TestLoadBasic lifts"), inOrder), 0);
  EXPECT_GT(checkList(setView, QStringLiteral("TestLoadBasic endurance set"), inOrder), 0);
}

// The jump window's seven lists, of measured doubles at swept decimals.
TEST_P(FigureValues, TheJumpWindowsListsShowTheReportsFigure) {
  jump_test::JumpLists lists;
  for (const Swept& s : sweep()) {
    const double d = std::strtod(storedDigits(s.value).c_str(), nullptr);
    lists.sj.add({.hcg = d});
    lists.cmj.add({.hcg = d});
    lists.cmjas.add({.hcg = d});
    lists.dj.add({.dropHeight = d, .hcg = d, .power = d});
    lists.lj.add({.load = d, .hcg = d});
    lists.rj.add({.time = d, .hcg = d, .power = d});
    lists.series.add({.time = d, .hcg = d});
  }
  using jump_test::JumpType;
  for (const JumpType type : {JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::DropJump, JumpType::LoadJump,
                              JumpType::ReboundJump, JumpType::ArmSwingJump, JumpType::Series}) {
    QTableView view;
    const std::unique_ptr<MarkedList> marks = jump_windows::jumpListView(&view, lists, type);
    EXPECT_GT(checkList(view, QStringLiteral("TestJump list %1").arg(int(type)), inOrder), 0);
  }
}

// The power report lists the tests of the exercise chosen: each exercise of the sweep in turn.
TEST_P(FigureValues, ThePowerReportsListShowsTheReportsFigure) {
  provideWindows();
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("SetupBasicLoadReport"), nullptr));
  ASSERT_TRUE(window);
  window->openTest();
  window->show();
  QApplication::processEvents();
  auto& power = dynamic_cast<reports_strength_jump::PowerReportWindow&>(*window);
  auto* view = window->findChild<QAbstractItemView*>(QStringLiteral("LIST1"));
  ASSERT_TRUE(view);
  int checked = 0;
  for (int exercise = 1; exercise <= int(sweep().size()); ++exercise) {
    if (!power.exercises().chooseExercise(exercise)) continue;
    checked += std::max(0, checkList(*view, QStringLiteral("SetupBasicLoadReport exercise %1").arg(exercise), byPerson(*view)));
  }
  EXPECT_GT(checked, 0) << "the power report listed no test";
}

TEST_P(FigureValues, EveryTestReportAndCurveWindowShowsTheReportsFigure) {
  provideWindows();
  // Every table holds the sweep, so a report window lists stored tests of every kind.
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  QStringList unfilled;
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) {
    SCOPED_TRACE(procedure.toStdString());
    std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(procedure, nullptr));
    ASSERT_TRUE(window);
    // A report window runs the opening steps the menu runs (its drop lists, then its list filled);
    // a live window is only shown, so it waits for no unit.
    auto* selection = dynamic_cast<report_selection::SelectionWindow*>(window.get());
    if (selection) window->openTest();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    RowValue fed;
    if (const auto feed = kFeeds.find(procedure); feed != kFeeds.end()) fed = feed->second(*window);
    QApplication::processEvents();  // the window's opening steps
    if (selection) selection->refill();
    const bool ownTest = kListsCheckedThroughTheirBuilders.count(procedure) > 0;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
      // A drop list's popup is a list of choices in a window of its own.
      if (qobject_cast<QHeaderView*>(view) || !view->model() || view->window() != window.get() || ownTest) continue;
      const QString where = procedure + u':' + view->objectName();
      if (kUnread.count(where)) continue;
      if (view->model()->rowCount() == 0) unfilled << where + QStringLiteral(" (empty)");
      else if (checkList(*view, where, fed ? fed : byPerson(*view)) == 0) unfilled << where;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
      const std::optional<std::string> shown = shownFigure(label->text());
      const QString where = procedure + u':' + label->objectName();
      if (shown && shown->find('.') != std::string::npos && !kUnread.count(where)) unfilled << where + QStringLiteral(" (a label)");
    }
    for (NumberBox* box : window->findChildren<NumberBox*>()) {
      if (box->isReadOnly()) continue;
      for (QWidget* at = box; at && !at->isWindow(); at = at->parentWidget()) at->setEnabled(true);
      checkNumberBox(*box, procedure);
    }
  }
  EXPECT_TRUE(unfilled.isEmpty()) << "lists and labels of figures the check cannot read: " << unfilled.join(u", ").toStdString();
}

// The loads the load window works out from the person's stored weight and the exercise's share of
// it, on inputs that are halves of their decimals (40.6 kg, 75 %): each figure worked out by hand
// on the decimals and rounded once.
TEST_P(FigureValues, TheLoadWindowsLoadsAreWorkedOutOnTheStoredDecimals) {
  provideWindows();
  fillSwept({QStringLiteral("ATHLETE")}, true, {{40.6F, 1}});
  fillSwept({QStringLiteral("MACHINE")}, true, {{75.0F, 0}}, {{QStringLiteral("MAC:BODYWEIGHTPERCENT"), 75.0}});
  std::unique_ptr<testkit::KitWindow> window(testkit::makeTestWindow(QStringLiteral("TestLoadBasic"), nullptr));
  ASSERT_TRUE(window);
  window->openTest();
  window->show();
  QApplication::processEvents();
  auto& load = dynamic_cast<load_windows::LoadTestWindow&>(*window);
  ASSERT_TRUE(load.persons().choosePerson(1));
  ASSERT_TRUE(load.exercises().chooseExercise(1));
  struct Row {
    double external;
    const char *share, *total, *percent;  // 75 % of 40.6 is 30.45; the external load in % of 40.6
  };
  for (const Row& row : {Row{0.5, "30.5", "31.0", "1.2"}, Row{20.0, "30.5", "50.5", "49.3"}}) {
    load.setExternalLoad(row.external);
    QApplication::processEvents();
    for (const auto& [name, expected] : {std::pair{"BWPERCENTLOAD", row.share}, {"TOTALLOAD", row.total}, {"BWPERCENT", row.percent}}) {
      auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_TRUE(label) << name;
      EXPECT_EQ(readBack(label->text(), sign()), expected) << name << " with " << row.external << " kg external";
    }
  }
}

// A person's earlier tests: the external load of each power test, set and advanced test, at one
// place in the load unit (kilograms here), for every person of the sweep (person k + 1 holds the
// k-th value in every table).
TEST_P(FigureValues, TheEarlierTestsListShowsTheReportsFigure) {
  std::vector<QString> every;
  for (const auto& table : tables::Dictionary::instance().tables()) every.push_back(table->label);
  fillSwept(every, false);
  const QStringList withLoads{translated("Max power"), translated("Training"), translated("Advanced")};
  int checked = 0;
  for (size_t k = 0; k < sweep().size(); ++k) {
    const std::string expected = roundedDigits(storedDigits(sweep()[k].value), 1);
    testing::ModalScript script;
    script.then([&](QWidget* window) {
      auto* list = window->findChild<QTreeWidget*>(QStringLiteral("EarlierTestsList"));
      ASSERT_TRUE(list);
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (!withLoads.contains(item->text(0))) continue;
        ++checked;
        EXPECT_EQ(readBack(item->text(5), sign()), expected)
            << item->text(0).toStdString() << ": shown '" << item->text(5).toStdString() << "' for the stored "
            << storedDigits(sweep()[k].value);
      }
      window->close();
    });
    stored_tests::AllEarlierTests(QStringLiteral("R"), int32_t(k + 1));
    EXPECT_EQ(script.pending(), 0);
  }
  EXPECT_GT(checked, int(sweep().size())) << "the earlier tests listed no load";
}

INSTANTIATE_TEST_SUITE_P(Notations, FigureValues, ::testing::Values(DecimalSign::Point, DecimalSign::Comma),
                         [](const ::testing::TestParamInfo<DecimalSign>& sign) {
                           return sign.param == DecimalSign::Comma ? std::string("DecimalComma") : std::string("DecimalPoint");
                         });

}  // namespace
}  // namespace kinovar
