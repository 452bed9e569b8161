// The declared field checks: a value in a list of codes, in a range, or found in another table.
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "core/thread_context.h"

#include <cmath>

namespace kinovar::tables {

namespace {

// The value as the list codes are written: decimal text, or text without trailing blanks.
QString codeOf(const Record& record, const FieldDef* field) {
  if (field->type == FieldType::String) return record.text(field);
  const double value = record.number(field);
  if (value == std::floor(value) && std::abs(value) < 1e15) return QString::number(qint64(value));
  return QString::number(value);
}

}  // namespace

bool TableAccess::checkField(const FieldDef* field, bool report) {
  for (const CheckDef& check : table_->checks) {
    if (check.field != field) continue;
    bool passed = true;
    TableMessage message = TableMessage::ValueError;
    switch (check.kind) {
      case CheckKind::InList:
        passed = check.codes.contains(codeOf(*record_, field));
        break;
      case CheckKind::InRange: {
        const double value = record_->number(field);
        passed = value >= check.low && value <= check.high;
        message = TableMessage::RangeError;
        break;
      }
      case CheckKind::InTable: {
        message = TableMessage::FieldContents;
        const TableDef* other = check.lookupTable;
        const KeyDef* key = check.lookupKey;
        if (!other || !key) {
          passed = false;
          break;
        }
        // The lookup leaves the other table's buffer and position as they were.
        TableAccess& lookup = TableAccess::of(*other, *context_);
        const Record savedRecord = *lookup.record_;
        const Record savedPosition = *lookup.position_;
        const auto savedOrder = lookup.order_;
        const auto savedPlace = lookup.place_;
        if (lookup.open()) {
          lookup.record_->clear();
          lookup.record_->setNumber(key->components.front(), record_->number(field));
          passed = lookup.fetch(key);
          lookup.close();
        } else {
          passed = false;
        }
        *lookup.record_ = savedRecord;
        *lookup.position_ = savedPosition;
        lookup.order_ = savedOrder;
        lookup.place_ = savedPlace;
        break;
      }
    }
    if (!passed) {
      if (report) showMessage(message, {messageName(), {}, {}, check.shownAs, check.message});
      return false;
    }
  }
  return true;
}

}  // namespace kinovar::tables
