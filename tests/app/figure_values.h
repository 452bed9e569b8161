// The check by value's fixture: stored reals on and beside every half of a figure's last place
// filled into the tables, and the readers that compare what a list, a form entry or a number box
// shows with the figure worked out by hand from the values that fed it (figure_digits.h), in the
// window's notation, decimal point and decimal comma. figure_entries_test.cpp types into the
// browses and forms; figure_windows_test.cpp reads the test, report and curve windows;
// figure_worked_test.cpp reads the figures worked out from stored or fed values.
#pragma once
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
#include "number_box_check.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "testkit/kit_window.h"
#include "translation/tp_str.h"
#include "widgets/marked_list_model.h"
#include "widgets/number_box.h"

namespace kinovar::figure_values {


using namespace browse_form;
using testing::Swept;
using testing::doubleDigits;
using testing::quotientDigits;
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
// A figure a list works out from the values fed (a velocity from a distance and a time), worked
// out by hand as a decimal, by row and column; nothing for a cell that is no such figure.
using WorkedValue = std::function<std::optional<std::string>(int row, int column)>;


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
  // further); it must then be the value rounded once from its decimal. A cell `worked` gives a
  // figure for (a velocity, a power) must be that figure, worked out by hand, rounded once. Returns the cells checked,
  // or -1 for a list with no figure in it (names, dates, codes); a list of figures none of whose
  // cells could be placed returns 0.
  int checkList(const QAbstractItemView& view, const QString& where, const RowValue& valueOf, const WorkedValue& worked = {}) {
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
        // A figure worked out from the values fed is that figure worked out by hand, rounded once.
        if (const std::optional<std::string> figure = worked ? worked(row, c) : std::nullopt) {
          ++checked;
          EXPECT_EQ(*shown, roundedDigits(*figure, places))
              << where.toStdString() << " column " << c + 1 << " row " << row << ": shown '" << text.toStdString()
              << "' for " << *figure << " worked out from what was fed";
          continue;
        }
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
  std::optional<std::string> shownFigure(const QString& text) const { return testing::shownDigits(text, sign()); }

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

  // A number box shows a swept real as the report prints it, and holds what it shows
  // (number_box_check.h), in the notation of this run.
  void checkNumberBox(NumberBox& box, const QString& where) {
    testing::checkNumberBox(box, where, sign(), [this] { return told(); });
  }
};

inline std::string notationName(const ::testing::TestParamInfo<DecimalSign>& sign) {
  return sign.param == DecimalSign::Comma ? std::string("DecimalComma") : std::string("DecimalPoint");
}

}  // namespace kinovar::figure_values
