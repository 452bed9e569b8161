// The check by value of every live family's window after its own whole run at the unit's pace
// (the choice-rule rows, one per family of the program's own list): the run is saved, and every
// figure that an item view or a label of the window showed after the run is compared with the
// stored value it was made from, read back from the rows the run stored (and the records of the
// person and exercise chosen) as its decimal and rounded once to the places shown, or, for a
// figure the window works out (a mean, a share, a ratio, the stair's starts and stops), with that
// figure worked out here by hand on the stored decimals (or the script's swings) and rounded once.
// A figure within half its last place of no stored or worked value is a figure the check cannot
// place: it fails by name unless kNotStored names it with the reason. A whole number is a stored
// or worked whole number, not a real that lost its places (35 for 35.35), unless it counts
// (kCounts) or is a real the window shows whole (kShownWhole); a zero is placed by no field every
// record left at zero, and a label's zero only by a worked figure or kZeros.
// Some inputs make figures on halves of their last place, as 4-byte reals that lie just below the
// half: the reaction test's answers (0.2065 s); the person's body weight (47.8 kg, whose 4-byte
// real lies below it) with the exercises' share of it (75 %), which make the share 35.85 kg and a
// lift's load with the external 0.5 kg 36.35 kg (a share worked on the weight's real shows 35.8);
// the shuttle table's VO2s (23.44996 and the like); and a flywheel's inertia that puts a pull's
// work and another's power just below a half. The families that show loads are played in pounds
// too, where every load shown is a stored kilogram figure converted (or a share worked out in
// pounds) and rounded once, with two persons (kWeightsInPounds). Other families are played with
// scripts of the check's own whose measurements lie just below a half of the places shown
// (kPlaysOnHalves). A tapping test and a rebound test are ended within their play, so their means
// are worked out and read.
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
#include "jump_windows/jump_test_window.h"
#include "platform/program_folder.h"
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "unit_script.h"

namespace kinovar::choice_rule {
namespace {

using testing::doubleDigits;
using testing::roundedDigits;
using testing::storedDigits;

// Lists and labels whose figures are stored nowhere, by procedure and name, each with the reason.
const std::map<QString, const char*> kNotStored = {
    {QStringLiteral("TestJump:PLATFORMFORCE"), "the force on the plate now, read as it comes"},
    {QStringLiteral("TestShuttle:SPEED"), "the level's running speed, from the pace table the program ships"},
    {QStringLiteral("TestJump:JUMPTIME"), "the rebound test's running clock, read while it runs; the test's stored duration is the line's"},
    {QStringLiteral("TestRunAnalysis:CVTC"), "the contact times' coefficient of variation; the running model's own tests check it"},
    {QStringLiteral("TestRunAnalysis:CVTF"), "the flight times' coefficient of variation; the running model's own tests check it"},
};
// Whole numbers that count (rows, cells, seconds of a clock) rather than show a stored real, by
// procedure and name (a list's by its column, a numbered label's by its name without the number).
const std::map<QString, const char*> kCounts = {
    {QStringLiteral("TestJump:LISTCMJ column 1"), "the jump's number in the list"},
    {QStringLiteral("TestJump:LISTSJ column 1"), "the jump's number in the list"},
    {QStringLiteral("TestJump:LISTDJ column 1"), "the jump's number in the list"},
    {QStringLiteral("TestJump:LISTRJ column 1"), "the jump's number in the list, 0 for the first landing"},
    {QStringLiteral("TestJump:LISTSER column 1"), "the jump's number in the list"},
    {QStringLiteral("TestLoadBasic:LIST1 column 1"), "the lift's number in the list"},
    {QStringLiteral("TestShuttle:LIST1 column 1"), "the runner's number in the list"},
    {QStringLiteral("TestShuttle:LEVEL"), "the level the pace stood in at the end"},
    {QStringLiteral("TestShuttle:SHUTTLE"), "the shuttle of its level the pace stood in at the end"},
    {QStringLiteral("TestReaction:LIST1 column 1"), "the stimulus' number in the list"},
    {QStringLiteral("TestReaction:FAILURES"), "the answers given before their stimulus"},
    {QStringLiteral("TestSprint:STRINGNO_"), "a cell's number on its label"},
    {QStringLiteral("TestAdvanced:TESTTIME"), "the recording's whole seconds, counted as it runs"},
    {QStringLiteral("TestForcePlatform:TESTTIME"), "the recording's whole seconds, counted as it runs"},
    {QStringLiteral("FittsTest:ELLIPSE"), "a pad's number on its light"},
};
// Reals the window shows without places, by procedure and name: placed as the stored value rounded
// once to a whole number. Every other whole number shown is a stored or worked whole number.
const std::set<QString> kShownWhole = {QStringLiteral("TestJump:RJSTIFFNESS")};
// Zeros shown where the run measured nothing of the kind, by procedure and name, each with the
// reason and the family whose run does measure it (there the zero is no figure to accept): a field
// every record of the play left at zero places no zero shown.
struct Zero {
  const char* reason;
  const char* measuredIn = "";
};
const std::map<QString, Zero> kZeros = {
    {QStringLiteral("TestJump:BESTJUMPS"), {"no squat jump in the person's tests: its best and the ratio to it"}},
    {QStringLiteral("TestJump:RJNOOFJUMPS"), {"the rebound test's jumps, outside one", "TestJump/rebound"}},
    {QStringLiteral("TestJump:RJAVGP"), {"the rebound test's mean power, outside one", "TestJump/rebound"}},
    {QStringLiteral("TestJump:RJAVGHCG"), {"the rebound test's mean height, outside one", "TestJump/rebound"}},
    {QStringLiteral("TestJump:RJSTIFFNESS"), {"the rebound test's stiffness, outside one", "TestJump/rebound"}},
    {QStringLiteral("TestLoadBasic:LIST1 column 11"), {"a concentric lift's eccentric displacement: it has none"}},
    {QStringLiteral("TestLoadBasic:LIST1 column 12"), {"a concentric lift's eccentric time: it has none"}},
    {QStringLiteral("FittsTest:LIST3 column 6"), {"the amplitude, which the pads never measure"}},
};

// The name a table above knows a shown figure by: its procedure and name, a list's cell by its
// column, a numbered label by its name without the number.
QStringList namesOf(const QString& procedure, const QString& name, const QString& where) {
  QString unnumbered = name;
  while (!unnumbered.isEmpty() && unnumbered.back().isDigit()) unnumbered.chop(1);
  const qsizetype row = where.lastIndexOf(QLatin1String(" row "));
  return {procedure + u':' + name, procedure + u':' + unnumbered, row > 0 ? where.left(row) : QString()};
}
template <typename Table>
bool knows(const Table& table, const QString& procedure, const QString& name, const QString& where) {
  const QStringList names = namesOf(procedure, name, where);
  return std::any_of(names.begin(), names.end(), [&](const QString& n) { return table.count(n) > 0; });
}
const Zero* zeroOf(const QString& procedure, const QString& name, const QString& where) {
  for (const QString& n : namesOf(procedure, name, where))
    if (const auto z = kZeros.find(n); z != kZeros.end()) return &z->second;
  return nullptr;
}
// The running analysis' model figures beside the measured ones: a stride's length, frequency,
// work and VO2 and their percentages against the model's, worked out from the means, the speed
// and the leg length; the running model's own tests check them.
const std::set<QString> kRunModel = {
    QStringLiteral("TCT"),  QStringLiteral("TCTCT"),     QStringLiteral("TFT"),  QStringLiteral("TFTFT"), QStringLiteral("DV"),
    QStringLiteral("DVT"),  QStringLiteral("DVDVT"),     QStringLiteral("SL"),   QStringLiteral("SLT"),   QStringLiteral("SLSLT"),
    QStringLiteral("SF"),   QStringLiteral("SFT"),       QStringLiteral("SFSFT"), QStringLiteral("WORKMETER"),
    QStringLiteral("WORKMETERT"), QStringLiteral("WMWMT"), QStringLiteral("VO2E"), QStringLiteral("VO2T"),
    QStringLiteral("VO2EVO2T"), QStringLiteral("AP"),    QStringLiteral("PI")};

// A decimal ("-0.000", "12.50") all of whose digits are zeros, or none of whose places are not.
bool isZero(const std::string& digits) { return digits.find_first_not_of("-0.") == std::string::npos; }
bool isWhole(const std::string& digits) {
  const size_t point = digits.find('.');
  return point == std::string::npos || digits.find_first_not_of('0', point + 1) == std::string::npos;
}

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
// Decimals of the same places add without growing the denominator: a long sum stays within 128 bits.
Exact operator+(Exact a, Exact b) { return a.d == b.d ? Exact{a.n + b.n, a.d} : Exact{a.n * b.d + b.n * a.d, a.d * b.d}; }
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

// The shuttle run's level table: each shuttle's level, its number within the level, and its VO2 as
// the decimal it was stored for, in running order.
std::vector<std::pair<std::pair<int, int>, std::string>> shuttleTable() {
  std::vector<std::pair<std::pair<int, int>, std::string>> rows;
  tables::TableAccess& table = tables::TableAccess::of(u"ShuttleData");
  if (!table.open(tables::Prompting::Silent)) return rows;
  table.scan([&](tables::Record& r) {
    rows.push_back({{r.get<int32_t>(u"SHUD:LEVEL"), r.get<int32_t>(u"SHUD:SHUTTLE")}, storedDigits(r.get<float>(u"SHUD:VO2"))});
    return true;
  });
  table.close();
  return rows;
}

// Each level's VO2 in the shuttle run's table (the lang file of the test's program folder, which
// the program only reads) set just below a half at the one place the list shows: 23.5848 becomes
// 23.44996, so a VO2 rounded twice shows a tenth high.
void shuttleVo2sBelowHalves() {
  tables::Databases::closeAll();
  tables::SqliteDatabase lang;
  ASSERT_TRUE(lang.open(ProgramFolder::resolve(QStringLiteral("lang\\shutdat.dat")), tables::SqliteDatabase::Mode::ReadWrite,
                        tables::SqliteDatabase::Journal::Rollback));
  ASSERT_TRUE(lang.exec(R"(UPDATE "ShuttleData" SET "VO2" = CAST("VO2" AS INTEGER) + 0.44996)"));
}

// The figures a window works out from the values it stores, worked out here on their decimals, by
// where they are shown (a label by its name, a list's cell by its column and row).
using Worked = std::map<QString, std::string>;
// A flywheel's inertia (kg m2) that puts a work and a power of flywheel_sets.txt's first set just
// below halves of the one place listed: the first pull (6 rev/s at its peak) works 27.649683 J, the
// second (8 rev/s, its peak 0.3 s in) 163.84996 W. A pull's time is whole frames, never on a half.
constexpr double kWheelInertia = 0.038912;
// The pounds in a kilogram, as the program converts.
const char* const kPoundsInAKilogram = "2.204634141";

Worked workedFigures(const QString& procedure, const unitsim::UnitScript& script, const std::vector<StoredRow>& saved, bool pounds) {
  Worked worked;
  const Exact hundred = exact("100");
  const Exact unit = exact(pounds ? kPoundsInAKilogram : "1");
  const auto at = [&](const char* where) -> std::string& { return worked[procedure + u':' + QLatin1String(where)]; };
  // The share of the body weight and the total in the load unit, and the external load in percent of
  // the body weight.
  for (const auto& [window, table] : {std::pair{"TestLoadBasic", "TES"}, {"TestRehab", "REH1"}, {"TestAdvanced", "ADV1"}}) {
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
  // The stair's starts and stops, numbered from 1, timed from the first start: each start, and the
  // first swing's stop (which lifts no body weight and is stored nowhere), as the script's feet
  // change at the unit's frames (100 a second); each step's stop as its start and its stored time,
  // the last of them the stored total time.
  if (procedure == QLatin1String("TestStair")) {
    std::vector<int64_t> changes;  // in frames
    for (int64_t frame = 1; frame <= int64_t(script.duration() * 100); ++frame) {
      const double t = double(frame) / 100, before = double(frame - 1) / 100;
      if (script.value("left", t) != script.value("left", before) || script.value("right", t) != script.value("right", before))
        changes.push_back(frame);
    }
    std::vector<std::string> times, total;
    for (const StoredRow& row : saved) {
      if (row.table == QLatin1String("StairTest2")) times.push_back(row.reals.at(QStringLiteral("STAIR2:STEPTIME"))[0]);
      if (row.table == QLatin1String("StairTest1")) total = row.reals.at(QStringLiteral("STAIR1:TOTALTIME"));
    }
    // The changes up to the test's end, the last stop, are listed.
    const int64_t endFrame = total.empty() ? -1 : std::lround(std::strtod(total[0].c_str(), nullptr) * 100);
    size_t listed = 0;
    while (listed < changes.size() && changes[listed] - changes[0] <= endFrame) ++listed;
    for (size_t i = 0; i < listed; ++i) {
      at(qPrintable(QStringLiteral("LIST1 column 1 row %1").arg(i))) = std::to_string(i + 1);
      at(qPrintable(QStringLiteral("LIST1 column 2 row %1").arg(i))) = testing::quotientDigits(changes[i] - changes[0], 100);
    }
    // The steps are the last swings listed, a start and a stop each.
    for (size_t step = 0; step < times.size() && 2 * times.size() <= listed; ++step) {
      const size_t start = listed - 2 * times.size() + 2 * step;
      at(qPrintable(QStringLiteral("LIST1 column 2 row %1").arg(start + 1))) =
          digitsOf(exact(testing::quotientDigits(changes[start] - changes[0], 100)) + exact(times[step]));
    }
    if (listed > 0 && !total.empty()) {
      EXPECT_EQ(roundedDigits(at(qPrintable(QStringLiteral("LIST1 column 2 row %1").arg(listed - 1))), 2), roundedDigits(total[0], 2))
          << "the last stop is not the stored total time";
    }
  }
  // A shuttle runner's VO2: the level table's, at the level and shuttle stored.
  if (procedure == QLatin1String("TestShuttle")) {
    const std::vector<std::pair<std::pair<int, int>, std::string>> table = shuttleTable();
    int row = 0;
    for (const StoredRow& runner : saved) {
      if (runner.table != QLatin1String("ShuttleRun")) continue;
      const std::pair<int, int> reached{int(runner.numbers.at(QStringLiteral("SHUT:LEVEL"))), int(runner.numbers.at(QStringLiteral("SHUT:SHUTTLE")))};
      for (const auto& [levelShuttle, vo2] : table)
        if (levelShuttle == reached) at(qPrintable(QStringLiteral("LIST1 column 5 row %1").arg(row))) = vo2;
      ++row;
    }
  }
  // A rebound test's stiffness leaves out the two jumps of lowest power of its first five (the first
  // landing is none): with two jumps none is left, and it is 0.
  if (procedure == QLatin1String("TestJump")) {
    const bool rebound = std::any_of(saved.begin(), saved.end(), [](const StoredRow& row) {
      const auto type = row.numbers.find(QStringLiteral("JUMP1:JUMPTYPE"));
      return type != row.numbers.end() && type->second == double(jump_test::JumpType::ReboundJump);
    });
    const auto landings = std::count_if(saved.begin(), saved.end(), [](const StoredRow& row) { return row.table == QLatin1String("JumpTest2"); });
    if (rebound && landings > 0 && landings - 1 <= 2) at("RJSTIFFNESS") = "0";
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
  // Its list, row by row in the order of their times: each cell its stored field (the amplitude
  // is stored nowhere); the cycles, and the hits, fails and share of hits of a scored two-pad test,
  // counted on the rows that are cycles.
  if (procedure == QLatin1String("FittsTest")) {
    std::vector<std::pair<double, const StoredRow*>> rows;  // by the row's time on the clock
    int32_t testType = 0;
    for (const StoredRow& row : saved) {
      if (const auto t = row.numbers.find(QStringLiteral("FITS1:TESTTYPE")); t != row.numbers.end()) testType = int32_t(t->second);
      if (row.reals.count(QStringLiteral("FITS2:DTIME")))
        rows.emplace_back(std::strtod(row.reals.at(QStringLiteral("FITS2:TIME"))[0].c_str(), nullptr), &row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto real = [](const StoredRow& row, const char* field) { return row.reals.at(QString::fromLatin1(field))[0]; };
    const auto whole = [](const StoredRow& row, const char* field) { return doubleDigits(row.numbers.at(QString::fromLatin1(field))); };
    const field_test::TappingType* kind = field_test::tappingType(testType);
    // A reciprocal or paired test's first row is its start; a discrete test's every row is a cycle.
    const size_t first = kind && kind->rule == field_test::TappingRule::Discrete ? 0 : 1;
    int hits = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const StoredRow& row = *rows[i].second;
      const auto cell = [&](int column) -> std::string& { return at(qPrintable(QStringLiteral("LIST3 column %1 row %2").arg(column).arg(i))); };
      cell(1) = whole(row, "FITS2:HITNO");
      cell(2) = real(row, "FITS2:TIME");
      cell(3) = whole(row, "FITS2:PADNO");
      cell(4) = whole(row, "FITS2:POSITION");
      cell(5) = real(row, "FITS2:DTIME");
      cell(7) = whole(row, "FITS2:PASS");
      if (i >= first && row.numbers.at(QStringLiteral("FITS2:PASS")) == 1) ++hits;
    }
    const int cycles = rows.size() > first ? int(rows.size() - first) : 0;
    // Only a two-pad test evaluates its contacts: a paired test lists them unscored.
    const bool scored = kind && kind->scored && (kind->rule == field_test::TappingRule::Reciprocal || kind->rule == field_test::TappingRule::Discrete);
    at("NOOFCYCLES") = std::to_string(cycles);
    at("NOOFHITS") = std::to_string(scored ? hits : 0);
    at("NOOFFAIL") = std::to_string(scored ? cycles - hits : 0);
    at("PERCENTOK") = scored && cycles > 0 ? testing::quotientDigits(int64_t(hits) * 100, cycles) : "0";
    if (rows.size() > first) {
      Exact sum;
      for (size_t i = first; i < rows.size(); ++i)
        sum = sum + exact(testing::roundedDigits(real(*rows[i].second, "FITS2:DTIME"), field_test::kMovementTimePlaces));
      at("MEANTIME") = digitsOf(sum / exact(std::to_string(rows.size() - first)));
    }
  }
  return worked;
}

// Rows played here with a script of their own, whose measurements put figures just below a half
// of the places shown (each script says which): a figure rounded twice then shows a unit high.
struct PlayOnHalves {
  const char* script;
  double duration;
  int tappingEnd = 3;  // the cycles or seconds that end a tapping test, as its type ends
  std::function<void(ChoicePlay&)> prepare{};  // after the row's own, before the script's first step
  std::function<void()> settings{};  // after the row's own, before the window opens
};
// Changes the one registered sensor of that description.
void changeSensor(const char* description, const std::function<void(tables::Record&)>& change) {
  tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
  ASSERT_TRUE(sensors.open());
  sensors.setOrder(nullptr);
  int found = 0;
  while (sensors.next())
    if (sensors.record().text(sensors.record().table().field(u"SEN:SENSORDESCR")).trimmed() == QLatin1String(description)) {
      change(sensors.record());
      ASSERT_TRUE(sensors.update(tables::Prompting::Silent));
      ++found;
    }
  sensors.close();
  ASSERT_EQ(found, 1) << description;
}
// The force plate of platform_test.txt 456 by 304 mm instead of 600 by 400: every position on it,
// and so the sway path, is 0.76 times as long, 179.04468 mm, just below a half of the places shown.
void plateOf456By304Millimetres() {
  changeSensor("Plate", [](tables::Record& r) {
    r.set(u"SEN:XP", int16_t(456));
    r.set(u"SEN:ZP", int16_t(304));
  });
}
// The rehab force sensor at 0.300019 N a count: rehab_isometric.txt's peak of 2500 counts is
// 750.0475 N, just below a half of the tenth the list shows.
void forceGainOf0300019() {
  changeSensor("Force A", [](tables::Record& r) { r.set(u"SEN:GAIN", 0.300019); });
}
// A stair step of 169 mm climbed in 0.4 s lifts 4.144725 W/kg. The height is typed after the
// person was chosen, with the test armed and no Reset: the steps are worked on it, as it is stored.
void stepsOf169Millimetres(ChoicePlay& p) {
  auto* height = p.window->findChild<QSpinBox*>(QStringLiteral("STAIR1:STEPHIGHT"));
  ASSERT_TRUE(height);
  height->setValue(169);
}
const std::map<std::string, PlayOnHalves> kPlaysOnHalves = {
    {"MatSingleJumps", {"halves_jump_singles.txt", 7.0}},
    {"MatSingleJumpsSerial", {"halves_jump_singles.txt", 7.0}},
    {"MatReboundTest", {"halves_rebound.txt", 5.5}},
    {"TappingReciprocal", {"halves_tapping_mean.txt", 7.0, 6}},
    {"RunningAnalysis", {"halves_run.txt", 7.0}},
    {"ForcePlatformRecording", {"platform_test.txt", 10.0, 3, {}, plateOf456By304Millimetres}},
    {"RehabIsometric", {"rehab_isometric.txt", 8.5, 3, {}, forceGainOf0300019}},
    {"StairClimb", {"choice_stair_nine.txt", 6.5, 3, stepsOf169Millimetres}},
};

// The person's body weight and the share of it the exercises add to a load.
struct BodyLoad {
  double kilograms;
  double percent;
};
// 75 % of 47.8 kg is the half 35.85 kg, whose 4-byte real lies below it as the weight's does.
void PrintTo(const BodyLoad& load, std::ostream* os) { *os << load.kilograms << " kg at " << load.percent << " %"; }
constexpr BodyLoad kWeightInKilograms{47.8, 75.0};
// In pounds: 65 % of 114.2 kg is 163.6499923 lb, whose nearest 4-byte real reads as the half; 91 %
// of 69.808 kg (153.9 lb as typed, kept to the gram) is 140.0500011 lb, just above a half, which
// the weight's 4-byte real (69.8079987) puts below it, at 140.0499984 lb. No whole percent up to
// 100 of a weight of one place in kilograms gives such a share.
const std::vector<BodyLoad> kWeightsInPounds = {{114.2, 65.0}, {69.808, 91.0}};

class FiguresAfterRunCheck : public ChoicePlay {
 protected:
  void TearDown() override {
    ChoicePlay::TearDown();
    setFieldDecimalSign(DecimalSign::Point);
    glo().loadUnit = keptLoadUnit_;
    glo().loadUnitText = keptLoadUnitText_;
  }
  // Plays the row, saves, and checks every figure shown against the stored values.
  // `play` replaces the row's script (by default the one kPlaysOnHalves gives it, if any).
  void checkAfterRun(const ChoiceRow& r, DecimalSign sign, const BodyLoad& load, bool pounds,
                     std::optional<PlayOnHalves> play = std::nullopt);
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
      if (figure) shown.push_back({where, name, *figure, text});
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
  ChoiceRow played_;  // the row as played, with a script of the check's own
  int16_t keptLoadUnit_ = glo().loadUnit;
  QString keptLoadUnitText_ = glo().loadUnitText;
};

void FiguresAfterRunCheck::checkAfterRun(const ChoiceRow& given, DecimalSign sign, const BodyLoad& load, bool pounds,
                                         std::optional<PlayOnHalves> play) {
  setFieldDecimalSign(sign);
  played_ = given;
  if (const auto own = kPlaysOnHalves.find(given.name); !play && own != kPlaysOnHalves.end()) play = own->second;
  if (play) {
    played_.script = play->script;
    played_.duration = play->duration;
    if (play->settings)
      played_.settings = [own = given.settings, also = play->settings] {
        if (own) own();
        also();
      };
    if (play->prepare)
      played_.prepare = [own = given.prepare, also = play->prepare](ChoicePlay& p) {
        if (own) own(p);
        also(p);
      };
  }
  const ChoiceRow& r = played_;
  const QString procedure = QString::fromLatin1(r.procedure);
  if (pounds) {
    glo().loadUnit = kLoadUnitPounds;
    glo().loadUnitText = QStringLiteral("lb");
  }
  // The person's weight and the exercises' share of it (BodyLoad), and the flywheels' inertia
  // the flywheels' inertia (kWheelInertia).
  {
    tables::TableAccess& machines = tables::TableAccess::of(u"MACHINE");
    ASSERT_TRUE(machines.open());
    machines.setOrder(nullptr);
    while (machines.next())
      if (const int32_t type = machines.record().get<int32_t>(u"MAC:MACHINETYPE"); type == 1 || type == 3) {
        if (type == 1) machines.record().set(u"MAC:BODYWEIGHTPERCENT", load.percent);
        else machines.record().set(u"MAC:INERTIAOFWHEEL", kWheelInertia);
        ASSERT_TRUE(machines.update(tables::Prompting::Silent));
      }
    machines.close();
  }
  if (procedure == QLatin1String("TestShuttle")) shuttleVo2sBelowHalves();
  if (HasFatalFailure()) return;
  const std::map<QString, int> before = recordTexts();
  reactionAnswer = 0.2065;
  annWeight = load.kilograms;
  openRow(r);
  if (HasFatalFailure()) return;
  // A tapping test works out its mean movement time at its end: the play ends it within its
  // script, after three cycles or three seconds (or its play's tappingEnd), so the mean is a figure
  // to read.
  const bool tapping = procedure == QLatin1String("FittsTest");
  if (tapping)
    for (const char* limit : {"CYCLES", "DURATION"}) {
      auto* box = window->findChild<QSpinBox*>(QString::fromLatin1(limit));
      ASSERT_TRUE(box) << limit;
      box->setValue(play ? play->tappingEnd : 3);
    }
  // The rebound test ends at the first landing after its set time: three seconds end it within its
  // script after five rebound jumps, so its means and its stiffness (of three of the first five)
  // are worked out and read.
  if (r.family == "TestJump/rebound") as<jump_windows::JumpTestWindow>().test().setReboundDuration(3.0);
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
  // Every value the play stored. Every record holds fields the play left at zero, which would place
  // any zero shown: a stored zero counts only in a field that holds another figure in another
  // record (a list's column, as the first rebound jump's power beside the others'), and only for a
  // list's cell; a label's zero (a mean, a count) is worked out or named above.
  std::set<QString> filled;
  for (const StoredRow& row : saved) {
    for (const auto& [field, values] : row.reals)
      if (std::any_of(values.begin(), values.end(), [](const std::string& v) { return !isZero(v); })) filled.insert(field);
    for (const auto& [field, value] : row.numbers)
      if (value != 0) filled.insert(field);
  }
  std::vector<std::string> stored;
  for (const StoredRow& row : saved)
    for (const auto& [field, values] : row.reals)
      for (const std::string& value : values)
        if (!isZero(value) || filled.count(field)) stored.push_back(value);
  // Whole numbers too: a distance of whole metres is shown with its places.
  for (const StoredRow& row : saved)
    for (const auto& [field, value] : row.numbers)
      if (value != 0 || filled.count(field)) stored.push_back(doubleDigits(value));
  // In pounds a load is shown as its stored kilograms converted: each stored load (a field whose
  // name says it holds one) in pounds too, and no other real.
  if (pounds)
    for (const StoredRow& row : saved)
      for (const auto& [field, values] : row.reals)
        if (field.endsWith(QLatin1String("LOAD")))
          for (const std::string& value : values)
            if (value.size() <= 20 && std::fabs(std::strtod(value.c_str(), nullptr)) < 1e6)
              stored.push_back(digitsOf(exact(value) * exact(kPoundsInAKilogram)));
  unitsim::UnitScript script;
  std::string error;
  if (r.script) {
    ASSERT_TRUE(script.load(scriptPath(r.script), &error)) << error;
  }
  const Worked worked = workedFigures(procedure, script, saved, pounds);
  int placed = 0;
  QStringList unplaced;
  for (const Shown& s : shown) {
    const size_t point = s.figure.find('.');
    const int places = point == std::string::npos ? 0 : int(s.figure.size() - point - 1);
    const bool shownWhole = knows(kShownWhole, procedure, s.name, s.where);
    if (const auto w = worked.find(s.where); w != worked.end()) {
      ++placed;
      EXPECT_EQ(s.figure, roundedDigits(w->second, places))
          << s.where.toStdString() << ": shown '" << s.text.toStdString() << "' for " << w->second << " worked out from the stored values";
      EXPECT_TRUE(places > 0 || shownWhole || isWhole(w->second))
          << s.where.toStdString() << ": shown '" << s.text.toStdString() << "' without the places of " << w->second << " worked out";
      continue;
    }
    if (kNotStored.count(procedure + u':' + s.name) || (procedure == QLatin1String("TestRunAnalysis") && kRunModel.count(s.name))) continue;
    if (places == 0 && knows(kCounts, procedure, s.name, s.where)) continue;
    if (const Zero* zero = isZero(s.figure) ? zeroOf(procedure, s.name, s.where) : nullptr; zero && r.family != zero->measuredIn) {
      ++placed;
      continue;
    }
    // Shown as some stored value rounded once; else the stored value it lies within half its last
    // place of, which it should have shown.
    const double unit = std::pow(10.0, -places), at = std::strtod(s.figure.c_str(), nullptr);
    bool right = false;
    std::optional<std::string> near;
    const bool cell = s.where.contains(QLatin1String(" column "));
    for (const std::string& value : stored) {
      if (!cell && isZero(value)) continue;
      const std::string signedValue = (s.figure[0] == '-' && value[0] != '-') ? "-" + value : value;
      // A figure without places is a whole number stored or worked out: a real that lost its places
      // to it (35 for 35.35) is no whole number.
      if (roundedDigits(signedValue, places) == s.figure && (places > 0 || shownWhole || isWhole(signedValue))) right = true;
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
  checkAfterRun(std::get<0>(GetParam()), std::get<1>(GetParam()), kWeightInKilograms, false);
}

// A reciprocal tapping test of 20 movements whose listed times give a mean on the half of the
// thousandth shown (19 of 0.26 s and one of 0.27 s: 0.2605 s, shown 0.261): a mean summed as reals
// and divided once comes out below the half and shows 0.260.
TEST_F(FiguresAfterRunCheck, ALongTappingTestsMeanOnAHalfIsWorkedOnTheListedTimes) {
  const std::vector<ChoiceRow> rows = everyRow();
  const auto reciprocal = std::find_if(rows.begin(), rows.end(), [](const ChoiceRow& row) { return row.name == "TappingReciprocal"; });
  ASSERT_NE(reciprocal, rows.end());
  checkAfterRun(*reciprocal, DecimalSign::Point, kWeightInKilograms, false, PlayOnHalves{"halves_tapping_long_mean.txt", 7.0, 6});
}

// The families whose windows show loads, with the load unit set to pounds.
class FiguresAfterRunInPounds : public FiguresAfterRunCheck, public ::testing::WithParamInterface<std::tuple<ChoiceRow, BodyLoad>> {};

TEST_P(FiguresAfterRunInPounds, EveryLoadShownInPoundsIsTheStoredValueConvertedAndRoundedOnce) {
  checkAfterRun(std::get<0>(GetParam()), DecimalSign::Point, std::get<1>(GetParam()), true);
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
INSTANTIATE_TEST_SUITE_P(LoadFamilies, FiguresAfterRunInPounds,
                         ::testing::Combine(::testing::ValuesIn(rowsShowingLoads()), ::testing::ValuesIn(kWeightsInPounds)),
                         [](const auto& row) {
                           const BodyLoad& load = std::get<1>(row.param);
                           return std::get<0>(row.param).name + "Weight" + std::to_string(std::lround(load.kilograms * 1000)) + "g" +
                                  std::to_string(int(load.percent)) + "Percent";
                         });

}  // namespace
}  // namespace kinovar::choice_rule
