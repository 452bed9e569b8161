/*
 * Turns marked rehab tests into max power records in TESTDATA. TransferRehabToMaxPower first
 * collects the date, time and load identity of every TESTDATA test. It then fetches each marked
 * test from Rehab1 by number and passes over sub types other than concentric and
 * eccentric-concentric, tests already stored and exercise numbers above 65535. Each remaining test
 * gets its own TestSave, in which fillMaxPowerTest copies the header fields and derives phase
 * times, displacements and averages from the sample count, shift point and position curve. Keys of
 * newly saved tests join the set, so the same test marked twice counts as already stored the
 * second time.
 */
#include "reports_field_rehab/rehab_transfer.h"

#include <set>
#include <QStringList>
#include <bit>
#include <limits>
#include <tuple>

#include "core/last_test_numbers.h"
#include "multichannel_test/rehab_choices.h"
#include "numeric/phase_averages.h"
#include "platform/prompt.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"
#include "trials/test_save.h"

namespace kinovar::reports_field_rehab {

using tables::Record;
using tables::TableAccess;
using multichannel_test::RehabType;
using multichannel_test::RehabVariant;

namespace {

// Divides a sample count into seconds: 250 samples give 2.5 s.
constexpr double kSampleRate = 100;   // samples a second of the stored curves

// The duplicate check's identity of a max power test: date, time and the load's exact bits.
using TransferKey = std::tuple<int32_t, int32_t, uint32_t>;
// Comparing bit patterns makes load equality exact and gives the tuple a strict order for
// std::set.
uint32_t loadBits(float load) { return std::bit_cast<uint32_t>(load); }

// An empty set comes back when TESTDATA cannot be opened, so no test then counts as already there.
std::set<TransferKey> storedTransferKeys() {
  std::set<TransferKey> keys;
  TableAccess& tests = TableAccess::of(u"TESTDATA");
  if (!tests.open()) return keys;
  const auto *date = tests.field(u"TES:DATE"), *time = tests.field(u"TES:TIME"), *load = tests.field(u"TES:LOAD");
  tests.scan([&](Record& r) {
    keys.insert({r.get<int32_t>(date), r.get<int32_t>(time), loadBits(r.get<float>(load))});
    return true;
  });
  tests.close();
  return keys;
}

// The position (m) at sample i, 1-based, of a stored curve.
double positionAt(const Record& rehab, const tables::FieldDef* data, int32_t sample) {
  // Samples are stored as interleaved pairs with the position at the odd index: sample 1 reads
  // index 1, sample 3 reads index 5.
  return rehab.get<double>(data, 2 * (sample - 1) + 1);
}

void fillMaxPowerTest(Record& t, const Record& rehab, const TableAccess& source) {
  // The target field is looked up on the record's own table and the source field on the Rehab1
  // table, each by name.
  const auto copy = [&](const char16_t* to, const char16_t* from) {
    t.setNumber(t.table().field(to), rehab.number(source.field(from)));
  };
  copy(u"TES:DATE", u"REH1:DATE");
  copy(u"TES:TIME", u"REH1:TIME");
  copy(u"TES:GROUPNO", u"REH1:GROUPNO");
  copy(u"TES:ATHLETEID", u"REH1:SUBJECTIDCODE");
  copy(u"TES:SIDE", u"REH1:SIDE");
  copy(u"TES:MACHINEID", u"REH1:EXERCISENO");
  copy(u"TES:LOAD", u"REH1:TOTALLOAD");
  copy(u"TES:EXTERNALLOAD", u"REH1:EXTERNALLOAD");
  copy(u"TES:PERCENTBW", u"REH1:PERCENTBW");
  copy(u"TES:BODYWEIGHT", u"REH1:BODYWEIGHT");
  copy(u"TES:BWRECORDED", u"REH1:BWRECORDED");
  copy(u"TES:SUBJECTHEIGHT", u"REH1:SUBJECTHEIGHT");
  copy(u"TES:HEIGHTRECORDED", u"REH1:HEIGHTRECORDED");
  copy(u"TES:MAJOREXERCISE", u"REH1:MAJOREXERCISE");
  copy(u"TES:RANK", u"REH1:RANK");
  copy(u"TES:AGE", u"REH1:AGE");
  copy(u"TES:SEX", u"REH1:SEX");
  copy(u"TES:SPORT", u"REH1:SPORTIDCODE");
  copy(u"TES:PROFESSION", u"REH1:PROFESSION");
  copy(u"TES:TIMETOPEAKVEL", u"REH1:MAXCONAT");
  // Both flags are set to 1 on every transferred record.
  t.set(u"TES:STDMACHINEID", 1);
  t.set(u"TES:TRANSFERREDFROMADVANCED", 1);

  const auto samples = rehab.get<int32_t>(source.field(u"REH1:SAMPLES"));
  const auto shift = rehab.get<int32_t>(source.field(u"REH1:SHIFTPOINT"));
  const bool eccentric = rehab.get<int32_t>(source.field(u"REH1:SUBTYPE")) == int32_t(RehabVariant::EccentricConcentric);
  const tables::FieldDef* data = source.field(u"REH1:DATA");
  const double load = t.get<double>(u"TES:LOAD");  // the decimal stored: 40.6 kg, never 40.5999985
  // The stored positions are absolute: the last one stands for the lift's displacement and, of
  // an eccentric-concentric test, the first one for the eccentric phase's, as the max power
  // tests have always read them.
  const double timeCon = (eccentric ? samples - shift : samples) / kSampleRate;
  // Without samples the displacement stays 0 instead of reading sample 0.
  const double displacement = samples > 0 ? positionAt(rehab, data, samples) : 0;
  // The displacement goes in as centimetres (metres times 100), together with the phase time and
  // the load.
  const PhaseAverages con = phaseAverages(displacement * 100.0, timeCon, load);
  // Type 2 marks an eccentric-concentric record and type 1 a concentric one.
  t.set(u"TES:TESTTYPE", eccentric ? 2 : 1);
  t.set(u"TES:TIMECON", timeCon);
  t.set(u"TES:DISPLACEMENT", displacement);
  t.set(u"TES:AVGV", con.velocity);
  t.set(u"TES:AVGF", con.force);
  t.set(u"TES:AVGP", con.power);
  if (eccentric) {
    const double timeEcc = shift / kSampleRate;
    // The eccentric displacement is the position of the first sample.
    const double displEcc = samples > 0 ? positionAt(rehab, data, 1) : 0;
    const PhaseAverages ecc = phaseAverages(displEcc * 100.0, timeEcc, load);
    t.set(u"TES:TIMEECC", timeEcc);
    t.set(u"TES:DISPLECC", displEcc);
    t.set(u"TES:AVGVECC", ecc.velocity);
    t.set(u"TES:AVGFECC", ecc.force);
    t.set(u"TES:AVGPECC", ecc.power);
  }
}

}  // namespace

bool transferAllowed(int32_t chosenTestType) { return chosenTestType == int32_t(RehabType::Dynamic); }

RehabTransferOutcome TransferRehabToMaxPower(const std::vector<int>& markedTests, int32_t chosenTestType) {
  RehabTransferOutcome outcome;
  // Nothing is read when the type is not allowed or nothing is marked, and the outcome stays all
  // zero; the same holds when Rehab1 cannot be opened.
  if (!transferAllowed(chosenTestType) || markedTests.empty()) return outcome;
  std::set<TransferKey> stored = storedTransferKeys();
  QStringList refused;
  TableAccess& rehab = TableAccess::of(u"Rehab1");
  TableAccess& maxPower = TableAccess::of(u"TESTDATA");
  if (!rehab.open()) return outcome;
  const tables::KeyDef* byNumber = rehab.key(u"REH1:KeyTestNo");
  for (const int testNo : markedTests) {
    // Clearing before setting the number keeps no field of the previous fetch in the key.
    rehab.record().clear();
    rehab.record().set(u"REH1:TESTNO", testNo);
    if (!rehab.fetch(byNumber)) continue;  // deleted since the list was filled
    const Record& test = rehab.record();
    const auto subType = test.get<int32_t>(rehab.field(u"REH1:SUBTYPE"));
    // Other sub types are skipped without being counted anywhere in the outcome.
    if (subType != int32_t(RehabVariant::Concentric) && subType != int32_t(RehabVariant::EccentricConcentric))
      continue;
    const TransferKey key{test.get<int32_t>(rehab.field(u"REH1:DATE")), test.get<int32_t>(rehab.field(u"REH1:TIME")),
                          loadBits(test.get<float>(rehab.field(u"REH1:TOTALLOAD")))};
    if (stored.count(key)) {
      ++outcome.already;
      continue;
    }
    const auto exercise = test.get<int64_t>(rehab.field(u"REH1:EXERCISENO"));
    // Reading the number as 64 bits catches a negative value or one above 65535 before it would be
    // narrowed into TES:MACHINEID.
    if (exercise < 0 || exercise > std::numeric_limits<uint16_t>::max()) {
      refused << QString::number(testNo);
      continue;
    }
    trials::TestSave save(TestFamily::TESTDATA, maxPower, test.get<int32_t>(rehab.field(u"REH1:SUBJECTIDCODE")));
    const bool saved = save.run([&](trials::TestSave& s) {
      // The number is taken inside the save, so a failed save can hand it back.
      const int32_t number = s.nextNumber();
      return s.add(maxPower, 1, [&](Record& r, int) {
        fillMaxPowerTest(r, test, rehab);
        r.set(u"TES:TESTNO", number);
      });
    });
    // The first failed save ends the loop: later marked tests are not tried, and `added` counts
    // only the earlier ones.
    if (!saved) {
      outcome.stopped = true;
      break;
    }
    stored.insert(key);
    ++outcome.added;
  }
  rehab.close();
  // Refused tests are named once after the loop, also when a failed save stopped it.
  if (!refused.isEmpty())
    PromptService::tell(translated("The exercise number of these tests is too large for the max "
                                   "power tests; they were not transferred: %1")
                            .arg(refused.join(QStringLiteral(", "))));
  return outcome;
}

}  // namespace kinovar::reports_field_rehab
