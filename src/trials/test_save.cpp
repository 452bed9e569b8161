#include "trials/test_save.h"

#include "translation/tp_str.h"
#include "platform/prompt.h"
#include "tables/table_access.h"
#include "trials/list_actions.h"

namespace kinovar::trials {

TestSave::TestSave(TestFamily family, tables::TableAccess& header, int32_t person)
    : family_(family), header_(header), person_(person) {}

bool TestSave::run(const std::function<bool(TestSave&)>& write) {
  if (person_ == 0) {
    tellSelectPerson();
    return false;
  }
  const int32_t before = LastTestNumbers::get(family_);
  reason_.clear();
  if (!header_.open()) {
    reason_ = header_.errorText();
    tellFailure();
    return false;
  }
  bool stored = header_.beginTransaction(tables::Prompting::Silent);
  if (stored) {
    stored = raiseCounter() && write(*this);
    if (stored && !header_.commit()) {
      reason_ = header_.errorText();
      stored = false;
    }
    if (!stored) header_.rollback();
  } else {
    reason_ = header_.errorText();
  }
  if (!stored) {
    LastTestNumbers::set(family_, before);
    tellFailure();
  }
  header_.close();
  return stored;
}

// Inside the transaction, so no other writer can store a higher number before this save ends.
bool TestSave::raiseCounter() {
  // The test number is the primary key's numbered component, or its only one where the key
  // numbers nothing itself (a header whose form makes the user type the number).
  const tables::KeyDef* key = header_.table().primaryKey();
  const tables::FieldDef* number =
      !key ? nullptr : key->numberedField() ? key->numberedField() : key->components.size() == 1 ? key->components[0] : nullptr;
  if (!number) return true;
  header_.record().clear();
  if (!header_.last(key)) return true;  // an empty table
  const auto highest = header_.record().get<int32_t>(number);
  if (highest > LastTestNumbers::get(family_)) LastTestNumbers::set(family_, highest);
  return true;
}

bool TestSave::insert(tables::TableAccess& table) {
  if (table.insert(tables::Prompting::Silent, tables::TableAccess::Numbering::KeepGiven)) return true;
  reason_ = table.errorText();
  return false;
}

bool TestSave::add(tables::TableAccess& table, int count, const Fill& fill) {
  if (count <= 0) return true;
  if (!table.open()) return fail(table.errorText());
  bool stored = true;
  for (int i = 0; stored && i < count; ++i) {
    table.record().clear();
    fill(table.record(), i);
    stored = insert(table);
  }
  table.close();
  return stored;
}

bool TestSave::fail(const QString& reason) {
  reason_ = reason;
  return false;
}

void TestSave::tellFailure() const {
  // The sentence is translated; the reason comes translated from where it arose, or is a value.
  QString text = translated("The test was not saved; its trials stay in the list.");
  if (!reason_.isEmpty()) text += QLatin1Char('\n') + reason_;
  PromptService::tellTranslated(text, translated("Kinovar"), PromptIcon::Hand);
}

}  // namespace kinovar::trials
