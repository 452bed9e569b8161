#include "setup/export_file_records.h"

#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "core/thread_context.h"

#include <vector>

namespace kinovar {

using tables::Dictionary;
using tables::FieldDef;
using tables::Record;
using tables::TableAccess;

int AddMissingExportFileRecords() {
  // Objects of our own, so the window's buffers keep what they hold.
  TableAccess machines(*Dictionary::instance().table(u"MACHINE"), ThreadContext::current());
  TableAccess files(*Dictionary::instance().table(u"ExcersiseExportFile"), ThreadContext::current());
  if (!machines.open()) return -1;
  if (!files.open()) {
    machines.close();
    return -1;
  }

  std::vector<int32_t> exercises;
  const FieldDef* machineId = machines.field(u"MAC:MACHINEID");
  machines.scan([&](const Record& r) {
    exercises.push_back(r.get<int32_t>(machineId));
    return true;
  });

  const FieldDef* fileId = files.field(u"EXPFILE:ID");
  const tables::KeyDef* byId = files.key(u"EXPFILE:KeyId");
  int added = 0;
  bool ok = files.beginTransaction(tables::Prompting::Interactive);
  for (int32_t exercise : exercises) {
    if (!ok) break;
    files.record().clear();
    files.record().set(fileId, exercise);
    if (files.fetch(byId)) continue;  // the exercise has its record
    // A blank record under the exercise's own number (an insert keeps a number it is given).
    files.record().clear();
    files.record().set(fileId, exercise);
    ok = files.insert(tables::Prompting::Interactive);  // the first failure ends the loop: one message
    added += ok;
  }
  if (ok) ok = files.commit();
  if (!ok) files.rollback();
  files.close();
  machines.close();
  return ok ? added : -1;
}

}  // namespace kinovar
