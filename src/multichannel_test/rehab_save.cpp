#include "multichannel_test/rehab_save.h"

#include "translation/tp_str.h"
#include "platform/prompt.h"
#include "tables/table_access.h"
#include "trials/list_actions.h"
#include "trials/test_save.h"

namespace kinovar::multichannel_test {
namespace {

using tables::Record;
using tables::TableAccess;

// Rehab1 and Rehab1D have the same fields in the same order.
void copyTrial(const Record& from, Record& to) {
  const auto& fields = from.table().fields;
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].group < 0 && fields[i].inRecord()) to.setBytes(&to.table().fields[i], from.bytes(&fields[i]));
}

// One trial into Rehab1 under the next test number; true when it was committed.
bool saveTrial(const Record& trial) {
  TableAccess& tests = TableAccess::of(u"Rehab1");
  trials::TestSave save(TestFamily::Rehab1, tests, trial.get<int32_t>(u"REH1D:SUBJECTIDCODE"));
  return save.run([&](trials::TestSave& s) {
    tests.record().clear();
    copyTrial(trial, tests.record());
    tests.record().set(u"REH1:TESTNO", s.nextNumber());
    return s.insert(tests);
  });
}

}  // namespace

int SaveRehabTrials(RehabTrialList& list, const std::function<void(const QString&)>& info) {
  if (!trials::confirmSaveAll()) return 0;
  TableAccess& waiting = TableAccess::of(u"Rehab1D");
  if (!waiting.open()) return 0;
  const tables::KeyDef* byNumber = waiting.key(u"REH1D:KEYTESTNO");
  int saved = 0;
  for (int row = 0; row < list.rowCount();) {
    waiting.record().set(u"REH1D:TESTNO", list.trialNumber(row));
    if (!waiting.fetch(byNumber) || !saveTrial(waiting.record())) {
      ++row;
      continue;
    }
    // A delete that fails leaves a saved trial to be listed again, never a lost one.
    waiting.remove(tables::Prompting::Silent);
    list.removeRow(row);
    ++saved;
  }
  waiting.close();
  if (saved == 0) trials::tellNoneMarked(PromptIcon::Information);
  if (list.rowCount() < kRehabListRows && info) info(translated("Ready"));
  list.RefreshRehabResults();
  return saved;
}

}  // namespace kinovar::multichannel_test
