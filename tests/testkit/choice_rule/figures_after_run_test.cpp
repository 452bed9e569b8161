// The check by value of every live family's window after its own whole run at the unit's pace
// (the choice-rule rows, one per family of the program's own list): the run is saved, and every
// figure of places that an item view or a label of the window showed after the run is compared
// with the stored value it was made from, read back from the rows the run stored (and the records
// of the person and exercise chosen) as its decimal and rounded once to the places shown, or, for
// a figure the window works out (a mean, a share, a ratio), with that figure worked out here by
// hand on the stored decimals and rounded once. A figure within half its last place of no stored
// or worked value is a figure the check cannot place: it fails by name unless kNotStored names it
// with the reason. Some inputs make figures on halves of their last place, as 4-byte reals that
// lie just below the half: the reaction test's answers (0.2065 s), and the person's body weight
// (50.5 kg) with the exercises' share of it (70 %), which make the share 35.35 kg and a lift's
// load with the external 0.5 kg 35.85 kg. The families that show loads are played in pounds too,
// where every load shown is a stored kilogram figure converted (or a share worked out in pounds)
// and rounded once: 114.2 kg at 65 % is 163.6499923 lb, which lies just below its half.
// A tapping test is ended within its play, so its mean movement time is worked out and read.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/figure_digits.h"
#include "numeric/person_maths.h"
#include "shell/global_data.h"
#include "choice_rows.h"
#include "field_test/tapping_test.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::choice_rule {
namespace {

using testing::doubleDigits;
using testing::roundedDigits;
using testing::storedDigits;

// Lists and labels whose figures are stored nowhere, by procedure and name, each with the reason.
const std::map<QString, const char*> kNotStored = {
    {QStringLiteral("TestJump:PLATFORMFORCE"), "the force on the plate now, read as it comes"},
    {QStringLiteral("TestShuttle:SPEED"), "the level's running speed, from the pace table the program ships"},
    {QStringLiteral("TestStair:LIST1"), "each start's and stop's time from the first start; the steps' times are stored"},
    {QStringLiteral("TestJump:JUMPTIME"), "the rebound test's running clock, read while it runs; the test's stored duration is the line's"},
    {QStringLiteral("TestRunAnalysis:CVTC"), "the contact times' coefficient of variation; the running model's own tests check it"},
    {QStringLiteral("TestRunAnalysis:CVTF"), "the flight times' coefficient of variation; the running model's own tests check it"},
};
// The running analysis' model figures beside the measured ones: a stride's length, frequency,
// work and VO2 and their percentages against the model's, worked out from the means, the speed
// and the leg length; the running model's own tests check them.
const std::set<QString> kRunModel = {
    QStringLiteral("TCT"),  QStringLiteral("TCTCT"),     QStringLiteral("TFT"),  QStringLiteral("TFTFT"), QStringLiteral("DV"),
    QStringLiteral("DVT"),  QStringLiteral("DVDVT"),     QStringLiteral("SL"),   QStringLiteral("SLT"),   QStringLiteral("SLSLT"),
    QStringLiteral("SF"),   QStringLiteral("SFT"),       QStringLiteral("SFSFT"), QStringLiteral("WORKMETER"),
    QStringLiteral("WORKMETERT"), QStringLiteral("WMWMT"), QStringLiteral("VO2E"), QStringLiteral("VO2T"),
    QStringLiteral("VO2EVO2T"), QStringLiteral("AP"),    QStringLiteral("PI")};

// A stored record: each real field's elements as the decimals they were stored for.
using StoredReals = std::map<QString, std::vector<std::string>>;
struct StoredRow {
  QString table;
  StoredReals reals;
  std::map<QString, double> numbers;  // the whole-number fields (codes, kinds)
};

// Every record of every table, each as the text of all its fields (to tell the records a play
// stored or changed from those it found).
std::map<QString, int> recordTexts(std::vector<StoredRow>* rows = nullptr, const std::map<QString, int>* before = nullptr) {
  std::map<QString, int> texts;
  std::map<QString, int> left = before ? *before : std::map<QString, int>{};
  for (const auto& table : tables::Dictionary::instance().tables()) {
    tables::TableAccess& t = tables::TableAccess::of(table->label);
    if (!t.exists() || !t.open(tables::Prompting::Silent)) continue;
    t.scan([&](tables::Record& r) {
      QString text = table->label;
      StoredRow row{table->label, {}, {}};
      for (const tables::FieldDef& f : t.table().fields) {
        if (!f.inRecord() || f.type == tables::FieldType::Group) continue;
        for (int e = 0; e < f.elements; ++e) {
          const QVariant value = r.value(&f, e);
          text += u'|' + value.toString();
          if (f.type == tables::FieldType::SReal) row.reals[f.label].push_back(storedDigits(float(r.number(&f, e))));
          else if (f.type == tables::FieldType::Real) row.reals[f.label].push_back(doubleDigits(r.number(&f, e)));
          else if (!f.isText()) row.numbers[f.label] = r.number(&f, e);
        }
      }
      ++texts[text];
      if (rows && left[text]-- <= 0) rows->push_back(std::move(row));
      return true;
    });
    t.close();
  }
  return texts;
}

// Exact sums, products and quotients of stored decimals, written out as decimals of 15 places
// (a product of two stored decimals of 17 digits needs more than 64 bits).
__extension__ using Wide = __int128;
struct Exact {
  Wide n = 0, d = 1;
};
Exact exact(const std::string& digits) {
  Exact x;
  bool negative = false, after = false;
  for (const char c : digits) {
    if (c == '-') negative = true;
    else if (c == '.') after = true;
    else {
      x.n = x.n * 10 + (c - '0');
      if (after) x.d *= 10;
    }
  }
  if (negative) x.n = -x.n;
  return x;
}
Exact operator+(Exact a, Exact b) { return {a.n * b.d + b.n * a.d, a.d * b.d}; }
Exact operator*(Exact a, Exact b) { return {a.n * b.n, a.d * b.d}; }
Exact operator/(Exact a, Exact b) { return b.n < 0 ? Exact{-a.n * b.d, a.d * -b.n} : Exact{a.n * b.d, a.d * b.n}; }
std::string digitsOf(Exact x) {
  const bool negative = x.n < 0;
  Wide n = negative ? -x.n : x.n;
  std::string whole;
  for (Wide w = n / x.d; whole.empty() || w > 0; w /= 10) whole.insert(whole.begin(), char('0' + int(w % 10)));
  std::string digits = (negative ? "-" : "") + whole + ".";
  Wide rest = n % x.d;
  for (int place = 0; place < 15; ++place) {
    rest *= 10;
    digits += char('0' + int(rest / x.d));
    rest %= x.d;
  }
  return digits;
}

// The first stored real of `field` in the rows of `table`, or nothing.
std::optional<std::string> firstOf(const std::vector<StoredRow>& rows, const char* field) {
  for (const StoredRow& row : rows)
    if (const auto f = row.reals.find(QString::fromLatin1(field)); f != row.reals.end() && !f->second.empty()) return f->second[0];
  return std::nullopt;
}

// The figures a window works out from the values it stores, worked out here on their decimals, by
// where they are shown (a label by its name, a list's cell by its column and row).
using Worked = std::map<QString, std::string>;
// The pounds in a kilogram, as the program converts.
const char* const kPoundsInAKilogram = "2.204634141";

Worked workedFigures(const QString& procedure, const std::vector<StoredRow>& saved, bool pounds) {
  Worked worked;
  const Exact hundred = exact("100");
  const Exact unit = exact(pounds ? kPoundsInAKilogram : "1");
  const auto at = [&](const char* where) -> std::string& { return worked[procedure + u':' + QLatin1String(where)]; };
  // The share of the body weight and the total in the load unit, and the external load in percent of
  // the body weight.
  for (const auto& [window, table] : {std::pair{"TestLoadBasic", "TES"}, {"TestRehab", "REH1"}}) {
    if (procedure != QLatin1String(window)) continue;
    const std::string t = table;
    const auto weight = firstOf(saved, (t + ":BODYWEIGHT").c_str()), share = firstOf(saved, (t + ":PERCENTBW").c_str()),
               external = firstOf(saved, (t + ":EXTERNALLOAD").c_str());
    if (weight && share) at("BWPERCENTLOAD") = digitsOf(exact(*weight) * unit * exact(*share) / hundred);
    // The total: the stored external load and the share, worked out in kilograms and converted once.
    if (weight && share && external)
      at("TOTALLOAD") = digitsOf((exact(*external) + exact(*weight) * exact(*share) / hundred) * unit);
    if (weight && external && t == "TES") at("BWPERCENT") = digitsOf(exact(*external) / exact(*weight) * hundred);
  }
  // A step's power in W/kg: its height in metres lifted in its time, 9.81 m/s2.
  if (procedure == QLatin1String("TestStair")) {
    double height = 0;
    int step = 0;
    for (const StoredRow& row : saved)
      if (row.table == QLatin1String("StairTest1")) height = row.numbers.at(QStringLiteral("STAIR1:STEPHIGHT"));
    for (const StoredRow& row : saved)
      if (row.table == QLatin1String("StairTest2"))
        at(qPrintable(QStringLiteral("LIST2 column 4 row %1").arg(step++))) =
            digitsOf(exact(std::to_string(int(height))) * exact("9.81") / exact("1000") / exact(row.reals.at(QStringLiteral("STAIR2:STEPTIME"))[0]));
  }
  if (procedure == QLatin1String("TestRunAnalysis")) {
    // The mean contact and flight times of the run, of the times stored by their kind.
    for (const auto& [label, kind] : {std::pair{"ATC", 1}, {"ATF", 2}}) {
      Exact sum;
      int n = 0;
      for (const StoredRow& row : saved) {
        if (row.table != QLatin1String("RunAnalyse2") || row.numbers.at(QStringLiteral("RUN2:RESULTTYPE")) != kind) continue;
        sum = sum + exact(row.reals.at(QStringLiteral("RUN2:RESULT"))[0]);
        ++n;
      }
      if (n > 0) at(label) = digitsOf(sum / exact(std::to_string(n)));
    }
  }
  // A tapping test's mean movement time: the mean of the times as listed (at two places), of every
  // row but a reciprocal or paired test's first, its start.
  if (procedure == QLatin1String("FittsTest")) {
    std::vector<std::pair<double, std::string>> times;  // by the row's time on the clock
    int32_t testType = 0;
    for (const StoredRow& row : saved) {
      if (const auto t = row.numbers.find(QStringLiteral("FITS1:TESTTYPE")); t != row.numbers.end()) testType = int32_t(t->second);
      if (const auto dt = row.reals.find(QStringLiteral("FITS2:DTIME")); dt != row.reals.end())
        times.emplace_back(std::strtod(row.reals.at(QStringLiteral("FITS2:TIME"))[0].c_str(), nullptr),
                           testing::roundedDigits(dt->second[0], field_test::kMovementTimePlaces));
    }
    std::sort(times.begin(), times.end());
    const field_test::TappingType* kind = field_test::tappingType(testType);
    const size_t first = kind && kind->rule == field_test::TappingRule::Discrete ? 0 : 1;
    if (times.size() > first) {
      Exact sum;
      for (size_t i = first; i < times.size(); ++i) sum = sum + exact(times[i].second);
      at("MEANTIME") = digitsOf(sum / exact(std::to_string(times.size() - first)));
    }
  }
  return worked;
}

class FiguresAfterRunCheck : public ChoicePlay {
 protected:
  void TearDown() override {
    ChoicePlay::TearDown();
    setFieldDecimalSign(DecimalSign::Point);
    glo().loadUnit = keptLoadUnit_;
    glo().loadUnitText = keptLoadUnitText_;
  }
  // Plays the row, saves, and checks every figure shown against the stored values.
  void checkAfterRun(const ChoiceRow& r, DecimalSign sign, bool pounds);
  // A figure shown, where it was shown, read back with a point.
  struct Shown {
    QString where, name;
    std::string figure;
    QString text;
  };
  std::vector<Shown> shownFigures(const QString& procedure) {
    std::vector<Shown> shown;
    const DecimalSign sign = fieldDecimalSign();
    const auto take = [&](const QString& where, const QString& name, const QString& text, const std::optional<std::string>& figure) {
      if (figure && figure->find('.') != std::string::npos) shown.push_back({where, name, *figure, text});
    };
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
      if (qobject_cast<QHeaderView*>(view) || !view->model() || view->window() != window.get()) continue;
      const QAbstractItemModel* model = view->model();
      for (int row = 0; row < model->rowCount(); ++row)
        for (int c = 0; c < model->columnCount(); ++c) {
          const QString text = model->index(row, c).data().toString();
          take(QStringLiteral("%1:%2 column %3 row %4").arg(procedure, view->objectName()).arg(c + 1).arg(row), view->objectName(), text,
               testing::shownDigits(text, sign));
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>())
      for (const std::string& figure : testing::figuresIn(label->text(), sign))
        take(procedure + u':' + label->objectName(), label->objectName(), label->text(), figure);
    return shown;
  }

 private:
  int16_t keptLoadUnit_ = glo().loadUnit;
  QString keptLoadUnitText_ = glo().loadUnitText;
};

void FiguresAfterRunCheck::checkAfterRun(const ChoiceRow& r, DecimalSign sign, bool pounds) {
  setFieldDecimalSign(sign);
  const QString procedure = QString::fromLatin1(r.procedure);
  if (pounds) {
    glo().loadUnit = kLoadUnitPounds;
    glo().loadUnitText = QStringLiteral("lb");
  }
  // Loads on halves: 70 % of 50.5 kg is 35.35 kg; in pounds 65 % of 114.2 kg is 163.6499923 lb.
  {
    tables::TableAccess& machines = tables::TableAccess::of(u"MACHINE");
    ASSERT_TRUE(machines.open());
    machines.setOrder(nullptr);
    while (machines.next())
      if (machines.record().get<int32_t>(u"MAC:MACHINETYPE") == 1) {
        machines.record().set(u"MAC:BODYWEIGHTPERCENT", pounds ? 65.0 : 70.0);
        ASSERT_TRUE(machines.update(tables::Prompting::Silent));
      }
    machines.close();
  }
  const std::map<QString, int> before = recordTexts();
  reactionAnswer = 0.2065;
  annWeight = pounds ? 114.2 : 50.5;
  openRow(r);
  if (HasFatalFailure()) return;
  // A tapping test works out its mean movement time at its end: the play ends it within its
  // script, after three cycles or three seconds, so the mean is a figure to read.
  const bool tapping = procedure == QLatin1String("FittsTest");
  if (tapping)
    for (const char* limit : {"CYCLES", "DURATION"}) {
      auto* box = window->findChild<QSpinBox*>(QString::fromLatin1(limit));
      ASSERT_TRUE(box) << limit;
      box->setValue(3);
    }
  if (r.start) r.start(*this);
  playTo(r.duration);
  QApplication::processEvents();
  ASSERT_TRUE(window) << "the window closed itself at its end";
  const std::vector<Shown> shown = shownFigures(procedure);
  if (tapping) {
    auto* mean = window->findChild<QLabel*>(QStringLiteral("MEANTIME"));
    ASSERT_TRUE(mean);
    EXPECT_NE(mean->text().trimmed().remove(u',').remove(u'.').remove(u'0'), QString()) << "the test did not end: no mean";
  }
  if (r.save) saveListed();
  std::vector<StoredRow> saved;
  recordTexts(&saved, &before);
  ASSERT_FALSE(saved.empty()) << "the play stored nothing";
  std::vector<std::string> stored;
  for (const StoredRow& row : saved)
    for (const auto& [field, values] : row.reals) stored.insert(stored.end(), values.begin(), values.end());
  // Whole numbers too: a distance of whole metres is shown with its places.
  for (const StoredRow& row : saved)
    for (const auto& [field, value] : row.numbers) stored.push_back(doubleDigits(value));
  // In pounds a load is shown as its stored kilograms converted: each stored real in pounds too.
  if (pounds)
    for (const StoredRow& row : saved)
      for (const auto& [field, values] : row.reals)
        for (const std::string& value : values)
          if (value.size() <= 20 && std::fabs(std::strtod(value.c_str(), nullptr)) < 1e6)
            stored.push_back(digitsOf(exact(value) * exact(kPoundsInAKilogram)));
  const Worked worked = workedFigures(procedure, saved, pounds);
  int placed = 0;
  QStringList unplaced;
  for (const Shown& s : shown) {
    const size_t point = s.figure.find('.');
    const int places = int(s.figure.size() - point - 1);
    if (const auto w = worked.find(s.where); w != worked.end()) {
      ++placed;
      EXPECT_EQ(s.figure, roundedDigits(w->second, places))
          << s.where.toStdString() << ": shown '" << s.text.toStdString() << "' for " << w->second << " worked out from the stored values";
      continue;
    }
    if (kNotStored.count(procedure + u':' + s.name) || (procedure == QLatin1String("TestRunAnalysis") && kRunModel.count(s.name))) continue;
    // Shown as some stored value rounded once; else the stored value it lies within half its last
    // place of, which it should have shown.
    const double unit = std::pow(10.0, -places), at = std::strtod(s.figure.c_str(), nullptr);
    bool right = false;
    std::optional<std::string> near;
    for (const std::string& value : stored) {
      const std::string signedValue = (s.figure[0] == '-' && value[0] != '-') ? "-" + value : value;
      if (roundedDigits(signedValue, places) == s.figure) right = true;
      else if (std::fabs(std::strtod(signedValue.c_str(), nullptr) - at) <= unit / 2 + unit * 1e-6) near = signedValue;
    }
    if (right) ++placed;
    else if (near)
      ADD_FAILURE() << s.where.toStdString() << ": shown '" << s.text.toStdString() << "' for the stored " << *near;
    else unplaced << s.where + QStringLiteral(" '") + s.text + u'\'';
  }
  EXPECT_TRUE(unplaced.isEmpty()) << "figures the check cannot place: " << unplaced.join(u", ").toStdString();
  EXPECT_GT(placed, 0) << "the window showed no figure after its run";
}

class FiguresAfterRun : public FiguresAfterRunCheck, public ::testing::WithParamInterface<std::tuple<ChoiceRow, DecimalSign>> {};

TEST_P(FiguresAfterRun, EveryFigureShownAfterTheRunIsTheStoredValueRoundedOnce) {
  checkAfterRun(std::get<0>(GetParam()), std::get<1>(GetParam()), false);
}

// The families whose windows show loads, with the load unit set to pounds.
class FiguresAfterRunInPounds : public FiguresAfterRunCheck, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(FiguresAfterRunInPounds, EveryLoadShownInPoundsIsTheStoredValueConvertedAndRoundedOnce) {
  checkAfterRun(GetParam(), DecimalSign::Point, true);
}

std::vector<ChoiceRow> rowsShowingLoads() {
  std::vector<ChoiceRow> rows;
  for (const ChoiceRow& row : everyRow())
    for (const char* procedure : {"TestLoadBasic", "TestRehab", "TestAdvanced"})
      if (std::string(row.procedure) == procedure) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, FiguresAfterRun,
                         ::testing::Combine(::testing::ValuesIn(everyRow()), ::testing::Values(DecimalSign::Point, DecimalSign::Comma)),
                         [](const auto& row) {
                           return std::get<0>(row.param).name + (std::get<1>(row.param) == DecimalSign::Comma ? "DecimalComma" : "DecimalPoint");
                         });
INSTANTIATE_TEST_SUITE_P(LoadFamilies, FiguresAfterRunInPounds, ::testing::ValuesIn(rowsShowingLoads()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
