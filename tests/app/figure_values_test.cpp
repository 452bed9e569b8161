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
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QTest>
#include <charconv>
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
#include "jump_test/jump_test.h"
#include "jump_windows/jump_window_lists.h"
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

// A list cell's value as its column's field gives it: a 4-byte real counts as the decimal it was
// stored for; a double that is exactly a 4-byte real with more digits than the real was stored
// with is one widened on the way, and counts as the real too.
std::optional<std::string> cellDigits(const QVariant& value) {
  if (value.typeId() == QMetaType::Float) return storedDigits(value.toFloat());
  if (value.typeId() != QMetaType::Double) return std::nullopt;
  const double d = value.toDouble();
  if (std::isfinite(d) && double(float(d)) == d && std::strtod(storedDigits(float(d)).c_str(), nullptr) != d)
    return storedDigits(float(d));
  return doubleDigits(d);
}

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
  void fillSwept(const std::vector<QString>& labels, bool mustTake) {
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
      for (size_t k = 0; k < sweep().size(); ++k) {
        ASSERT_TRUE(t.primeNewRecord(tables::Prompting::Interactive));
        tables::Record& r = t.record();
        for (const tables::FieldDef& field : t.table().fields) {
          if (!field.inRecord() || field.type == FieldType::Group || numbered.count(&field)) continue;
          for (int e = 0; e < field.elements; ++e) {
            if (field.type == FieldType::SReal) r.set(&field, sweep()[k].value, e);
            else if (field.type == FieldType::Real) r.set(&field, std::strtod(storedDigits(sweep()[k].value).c_str(), nullptr), e);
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
        // A table that numbers its records stored the new one as it primed it.
        if (r.rowId ? t.update(tables::Prompting::Silent) : t.insert(tables::Prompting::Silent)) ++taken;
      }
      // A record refused (a number its own key already gives another) leaves the others to show.
      if (mustTake) {
        EXPECT_GT(taken, sweep().size() / 2) << label.toStdString() << ": " << t.errorText().toStdString();
      }
      EXPECT_TRUE(t.commit()) << label.toStdString();
      t.close();
    }
  }

  // Each figure of a list served by a MarkedList against the report's figure of its value; the
  // cells checked, or -1 for a list with no figures (names, dates, codes).
  int checkMarkedList(const QAbstractItemView& view, const QString& where) {
    const QAbstractItemModel* model = view.model();
    int checked = 0;
    bool figures = false;
    for (int c = 0; c < model->columnCount(); ++c) {
      const Picture picture = Picture::parse(model->headerData(c, Qt::Horizontal, MarkedListModel::kPictureRole).toString());
      if (picture.kind() != Picture::Kind::Number) continue;
      figures = figures || picture.decimals() > 0;
      for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex at = model->index(row, c);
        const std::optional<std::string> digits = cellDigits(at.data(MarkedListModel::kValueRole));
        if (!digits || fitsNot(picture, *digits)) continue;
        ++checked;
        EXPECT_EQ(readBack(at.data().toString(), sign()), roundedDigits(*digits, picture.decimals()))
            << where.toStdString() << " column " << c + 1 << " row " << row << ": shown '"
            << at.data().toString().toStdString() << "' for the stored " << *digits;
      }
    }
    return figures ? checked : -1;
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
  int entries = 0;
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
    form.hide();
  }
  EXPECT_GT(entries, 10);
}

// ---- The kit's windows -------------------------------------------------------------------------

// Contacts and flights of a running analysis on half thousandths of the USB unit's clock (1620
// ticks are 0.1125 s, kept as 0.112499997), fed to the window's own run as the unit's events.
void feedRunAnalysis(testkit::KitWindow& window) {
  auto& runWindow = dynamic_cast<field_windows::RunAnalysisWindow&>(window);
  field_test::RunAnalysis& run = runWindow.run();
  run.clear();
  run.arm();
  uint32_t at = 14400;
  run.onEvent({field_test::SprintEventKind::Contact, at}, EventClock::Usb);
  bool contact = true;
  for (const uint32_t ticks : {1620U, 2124U, 1764U, 1692U, 1836U, 3492U, 1980U, 2052U, 36U + 72U * 40U}) {
    at += ticks;
    run.onEvent({contact ? field_test::SprintEventKind::Release : field_test::SprintEventKind::Contact, at}, EventClock::Usb);
    contact = !contact;
  }
  runWindow.refreshMarks();
}

// Windows whose lists fill only from the unit: the check feeds them swept values through the
// window's own logic.
const std::map<QString, void (*)(testkit::KitWindow&)> kFeeds = {
    {QStringLiteral("TestRunAnalysis"), feedRunAnalysis},
};

// Windows whose lists a test of their own below fills: through the function that builds them, or
// through the window's own choice.
const std::set<QString> kListsCheckedThroughTheirBuilders = {QStringLiteral("TestLoadBasic"), QStringLiteral("TestJump"),
                                                             QStringLiteral("SetupBasicLoadReport")};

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
  EXPECT_GT(checkMarkedList(liftView, QStringLiteral("TestLoadBasic lifts")), 0);
  EXPECT_GT(checkMarkedList(setView, QStringLiteral("TestLoadBasic endurance set")), 0);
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
    EXPECT_GT(checkMarkedList(view, QStringLiteral("TestJump list %1").arg(int(type))), 0);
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
    checked += std::max(0, checkMarkedList(*view, QStringLiteral("SetupBasicLoadReport exercise %1").arg(exercise)));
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
    if (const auto feed = kFeeds.find(procedure); feed != kFeeds.end()) feed->second(*window);
    QApplication::processEvents();  // the window's opening steps
    if (selection) selection->refill();
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
      if (!qobject_cast<MarkedListModel*>(view->model()) || qobject_cast<QHeaderView*>(view)) continue;
      if (kListsCheckedThroughTheirBuilders.count(procedure)) continue;
      if (checkMarkedList(*view, procedure + u' ' + view->objectName()) == 0) unfilled << procedure + u':' + view->objectName();
    }
    for (NumberBox* box : window->findChildren<NumberBox*>()) {
      if (box->isReadOnly()) continue;
      for (QWidget* at = box; at && !at->isWindow(); at = at->parentWidget()) at->setEnabled(true);
      checkNumberBox(*box, procedure);
    }
  }
  EXPECT_TRUE(unfilled.isEmpty()) << "lists the check cannot fill, so cannot place: " << unfilled.join(u", ").toStdString();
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
