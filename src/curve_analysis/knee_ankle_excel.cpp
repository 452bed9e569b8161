/*
 * Runs the knee and ankle analysis over a list of tests and writes the results to a new workbook.
 * KneeAnkleAnalysisToExcel reads each test's header and person name, loads the test's curves, cuts
 * repetitions from the velocity curve and passes each repetition's values to KneeAnkleWorkbook.
 * The workbook tracks the current person, day, block and set. It holds the collected rows and
 * writes a block when the person, the day or the set count changes, and once more at finish.
 * kneeAnkleCaptions fixes the order of the values, so each collected row must hold one value per
 * caption, in caption order.
 */
#include "curve_analysis/knee_ankle_excel.h"

#include <optional>
#include <vector>

#include "core/picture.h"
#include "core/work_progress.h"
#include "curve_analysis/test_curves.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "spreadsheet/excel_run.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

using spreadsheet::ExcelRun;
using tables::TableAccess;

namespace {

// Rows of a caption's part of a block: the caption, the repetition numbers, four sets, and four
// statistics labels whose values are left to the workbook's user.
constexpr int kCaptionRows = 11;
// A fifth test of the same person on the same day starts the next block.
constexpr int kSetsPerBlock = 4;
// Columns a block takes besides its repetitions: the labels, a gap and the four statistics.
constexpr int kBlockColumnsBesideReps = 6;

// These labels, in this order, head the four columns beside the repetitions and also name the four
// rows under the sets.
const char* const kStatisticsLabels[] = {"Average", "SD", "Max", "Min"};
const char* const kPhases[] = {shownText("Concentric"), shownText("Eccentric")};
const char* const kAverageEmgPhases[] = {shownText("Average EMG Concentric phase,"),
                                         shownText("Average EMG Eccentric Phase,")};

const char* const kStandardCaptions[] = {
    "Concentric Peak Force (Increasing knee angle)", "Knee Angle at Concentric Peak Force",
    "Ankle Angle at Concentric Peak Force", "Eccentric Peak Force (Decreasing knee angle)",
    "Knee Angle at Eccentric Peak Force", "Ankle Angle at Eccentric Peak Force",
    "Concentric peak power (Increasing knee angle)", "Knee Angle at Concentric Peak Power",
    "Ankle Angle at Concentric Peak Power", "Max Flywheel Energy", "Max FlyWheel Velocity",
    "Peak Knee Angular velocity", "Knee Angle at Peak Knee Angular velocity", "Peak Ankle Angular velocity",
    "Ankle Angle at Peak Ankle Angular velocity", "Max Knee Angle", "Min Knee Angle", "Max Ankle Angle",
    "Min Ankle Angle"};
const char* const kAngleRangeCaptions[] = {
    "Force", "Power", "FlyWheel velocity", "Average Knee angle", "Angular velocity (Knee angle)",
    "Average Ankle Angle", "Angular velocity (Ankle angle)"};
const char* const kThighMuscles[] = {"Left VL", "Left VM", "Right VL", "Right VM"};
const char* const kCalfMuscles[] = {"Left Gastroc.M", "Left Soleus", "Right Gastroc.M", "Right Soleus"};

// What the analysis reads of a test's header.
struct TestHeader {
  int32_t day = 0;
  int32_t person = 0;
};

// One analysed repetition, waiting for its block to be written.
struct CollectedRow {
  int set = 0;
  int repetition = 0;
  std::vector<float> values;
};

// Sheets, blocks and sets count from 1; block_ and set_ stay 0 until the first startSet.
class KneeAnkleWorkbook {
 public:
  KneeAnkleWorkbook(const KneeAnkleChoices& choices, const QString& exercise)
      : choices_(choices), captions_(kneeAnkleCaptions(choices)), exercise_(exercise),
        run_(spreadsheet::ExcelVariant::OutsideSession) {}

  // Starts the set of a test: a new sheet for another person, a new block for another day or
  // when the day's block has its four sets.
  void startSet(const TestHeader& header, const QString& personName) {
    // On the first call or a change of person, the pending block belongs to the previous person,
    // so it is written before the new sheet is selected. On the first call writeBlock does
    // nothing, because person_ is still empty.
    if (!person_ || *person_ != header.person) {
      writeBlock();
      run_.excel().SELECTSHEET(run_.excel().ADDSHEET(personName));
      person_ = header.person;
      personName_ = personName;
      block_ = 1;
      set_ = 1;
    } else if (header.day != day_ || set_ == kSetsPerBlock) {
      writeBlock();
      ++block_;
      set_ = 1;
    } else {
      ++set_;
    }
    day_ = header.day;
  }

  // The row takes the current set, so collect must follow the startSet of its test. The values are
  // copied into the row, which outlives the span.
  void collect(int repetition, std::span<const float> values) {
    rows_.push_back({set_, repetition, std::vector<float>(values.begin(), values.end())});
  }

  void finish() {
    writeBlock();
    run_.finish();
  }

 private:
  // Columns here count from 1; the run is given them less one.
  void text(int row, int column, const QString& value) { run_.writeText(row, column - 1, value); }
  void number(int row, int column, double value) { run_.writeNumber(row, column - 1, value, 0.001); }

  // The block of the current day: its labels, then the collected rows, which are then discarded.
  void writeBlock() {
    // There is nothing to write before the first person.
    if (!person_) return;
    const int reps = choices_.maxReps;
    // Block b starts at column (b - 1) * (maxReps + 6) + 1. With 7 repetitions, block 2 starts at
    // column 14, its repetitions take columns 15 to 21, column 22 stays blank and the statistics
    // headings take columns 23 to 26.
    const int c = (block_ - 1) * (reps + kBlockColumnsBesideReps) + 1;
    text(1, c, translated("Name :") + personName_);
    text(2, c, translated("Exercise:") + QLatin1Char(' ') + exercise_);
    text(3, c, translated("Date:") + QLatin1Char(' ') + formatPicture(u"@D17", day_).trimmed());
    for (int k = 0; k < int(captions_.size()); ++k) {
      // Caption k takes rows 11k + 5 to 11k + 14, with one blank row before the next caption. For
      // caption 2 that is the caption at row 27, Rep at row 28, the sets at rows 29 to 32 and the
      // statistics labels at rows 33 to 36.
      const int top = k * kCaptionRows;
      text(top + 5, c, captions_[k]);
      text(top + 6, c, translated("Rep"));
      for (int r = 1; r <= reps; ++r) number(top + 6, c + r, r);
      for (int s = 0; s < 4; ++s) {
        text(top + 6, c + reps + 2 + s, translated(kStatisticsLabels[s]));
        text(top + 7 + s, c, translated("Set %1").arg(s + 1));
        text(top + 11 + s, c, translated(kStatisticsLabels[s]));
      }
      // Each row goes to the line of its set and the column of its repetition, and a set or
      // repetition never collected leaves its cell empty. Every row needs at least
      // captions_.size() values.
      for (const CollectedRow& row : rows_) number(top + 6 + row.set, c + row.repetition, row.values[size_t(k)]);
    }
    // Cleared so that the next block starts without this block's rows.
    rows_.clear();
  }

  // Held by reference, so the choices must outlive the workbook.
  const KneeAnkleChoices& choices_;
  const QStringList captions_;
  const QString exercise_;
  ExcelRun run_;
  // The person whose sheet is being filled; empty until the first startSet.
  std::optional<int32_t> person_;
  QString personName_;
  int32_t day_ = 0;
  int block_ = 0;
  int set_ = 0;
  std::vector<CollectedRow> rows_;
};

// Clears the record before setting the test number so that no field from an earlier lookup stays
// in it, then fetches through KeyTestNo. Returns empty when no header has that number.
std::optional<TestHeader> readTestHeader(TableAccess& headers, int32_t testNo) {
  headers.record().clear();
  headers.record().set(headers.field(u"ADV1:TESTNO"), testNo);
  if (!headers.fetch(headers.key(u"KeyTestNo"))) return std::nullopt;
  return TestHeader{headers.record().get<int32_t>(headers.field(u"ADV1:DATE")),
                    headers.record().get<int32_t>(headers.field(u"ADV1:SUBJECTIDCODE"))};
}

// The person's name; empty when the person is not stored.
QString personName(TableAccess& persons, int32_t person) {
  // The same clear, set and fetch pattern as readTestHeader, keyed on the person's id.
  persons.record().clear();
  persons.record().set(persons.field(u"ATH:ATHID"), person);
  if (!persons.fetch(persons.key(u"AthIdCodeKey"))) return {};
  return persons.record().text(persons.field(u"ATH:ATHNAME"));
}

}  // namespace

QStringList kneeAnkleCaptions(const KneeAnkleChoices& choices) {
  // Captions are built from translated parts: a phase or an averaged phase, then the value or
  // the muscle.
  const auto& muscles = choices.muscles == MuscleSet::Calf ? kCalfMuscles : kThighMuscles;
  const auto joined = [](const QString& first, const char* second) { return first + QLatin1Char(' ') + translated(second); };
  QStringList captions;
  // Standard report: the 19 fixed captions, then each muscle for the concentric and then the
  // eccentric average EMG, 27 captions in all.
  if (choices.report == KneeAnkleReport::Standard) {
    for (const char* caption : kStandardCaptions) captions << translated(caption);
    for (const char* phase : kAverageEmgPhases)
      for (const char* muscle : muscles) captions << joined(translated(phase), muscle);
    return captions;
  }
  // Angle-range report: the interval text is filled with the range's start and end, for example 30
  // and 90, and is appended to every caption below.
  const QString interval =
      TranslateString(choices.range.joint == TargetJoint::Knee ? QStringLiteral("Knee angle interval %1 to %2 Degrees")
                                                               : QStringLiteral("Ankle angle interval %1 to %2 Degrees"))
          .arg(choices.range.start)
          .arg(choices.range.end);
  // For each phase come the seven values and then the four muscles' EMG, 22 captions in all.
  for (const char* phase : kPhases) {
    for (const char* caption : kAngleRangeCaptions) captions << joined(translated(phase), caption);
    // The word EMG is inserted untranslated between the translated phase and the muscle.
    for (const char* muscle : muscles) captions << joined(translated(phase) + QLatin1Char(' ') + QStringLiteral("EMG"), muscle);
  }
  for (QString& caption : captions) caption += QLatin1Char(' ') + interval;
  return captions;
}

void KneeAnkleAnalysisToExcel(const KneeAnkleChoices& choices, std::span<const int32_t> tests,
                              const QString& exercise) {
  KneeAnkleWorkbook book(choices, exercise);
  TableAccess& headers = TableAccess::of(u"Advanced1");
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  // A table that does not open is never read. Without headers every test is left out; without
  // names each sheet and Name label get empty text.
  const bool readable = headers.open();
  const bool namesReadable = persons.open();
  QStringList leftOut;
  WorkSteps steps(int64_t(tests.size()));
  for (const int32_t testNo : tests) {
    // Returns false when the work is cancelled. The loop then stops, but the rows collected so far
    // are still written by finish.
    if (!steps.next()) break;
    const std::optional<TestHeader> header = readable ? readTestHeader(headers, testNo) : std::nullopt;
    LoadOutcome loaded;
    // A load is tried only when a header was read, and the header is dereferenced below only for
    // tests that loaded.
    if (header) loaded = LoadTestCurves({.testNo = testNo, .loadUnit = choices.loadUnit});
    if (!loaded.test) {
      leftOut << QString::number(testNo);
      continue;
    }
    book.startSet(*header, namesReadable ? personName(persons, header->person) : QString());
    const KneeAnkleCurves curves = kneeAnkleCurves(*loaded.test, choices.emgDivisor);
    int repetition = 0;
    // Repetitions are numbered from 1 in the order CutRepetitions returns them, with maxReps
    // passed as its limit.
    for (const Repetition& rep : CutRepetitions(curves.velocity, choices.maxReps)) {
      ++repetition;
      if (choices.report == KneeAnkleReport::Standard)
        book.collect(repetition, StandardValues(curves, rep));
      else
        book.collect(repetition, AngleRangeValues(curves, rep, choices.range));
    }
  }
  // Each table is closed only if it opened.
  if (readable) headers.close();
  if (namesReadable) persons.close();
  book.finish();
  // After a cancel, the list of left-out tests is not shown.
  if (!leftOut.isEmpty() && !WorkProgress::cancelled())
    PromptService::tell(translated("These tests could not be read and were left out: %1")
                            .arg(leftOut.join(QStringLiteral(", "))),
                        QStringLiteral("Kinovar"), PromptIcon::Exclamation);
}

}  // namespace kinovar::curve_analysis
