// The parameter table of a record form: one record of the primary table, opened to insert,
// change, delete or view it. The standard entries come from `fields`; a form with controls of
// its own adds them in `build` and keeps them in step in `opened`/`refreshed`.
#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "browse_form/form_list.h"

namespace kinovar::tables {
class Record;
}

namespace kinovar::browse_form {

class RecordForm;

struct FieldLayout {
  QString tab;      // the tab the entry is on ("General")
  QString prompt;   // the label before it ("Ref Level:")
  QString field;    // "REF:REFLEVEL"; a field of another table is shown read-only
  QString picture{};  // "@n-7.1"; empty: the field's own width (text) or a plain number
  bool recall = false;  // the recall key fills it from the last saved record
  QString tip{};        // the entry's tool tip
};

// A related record the form reads on every refresh: `table`'s record whose `key` components
// equal the primary record's link fields; a miss clears its buffer.
struct LookupLayout {
  QString table;
  QString key;
  std::vector<std::pair<QString, QString>> links;  // (field of the primary record, component of `key`)
};

// After a successful insert the form closes or stays open on a freshly primed record; a form
// that refuses inserts says so ("Invalid Request") without preparing a record or opening.
enum class InsertAction { Close, StayOpen, Refuse };

struct FormLayout {
  QString procedure;
  QString caption;
  // Window titles by request.
  QString viewTitle = QStringLiteral("View Record");
  QString insertTitle;
  QString changeTitle;
  QString primary;
  std::vector<QString> otherTables{};
  std::vector<FieldLayout> fields{};
  QString firstField{};  // the field (or own control's objectName) that gets the focus
  // The first field of a new record, where it differs: a form whose first field serves a stored
  // record (a list of its rows) opens a new one where its name is typed.
  QString insertFirstField{};
  InsertAction insertAction = InsertAction::Close;
  // Sets the form's own values on a new record, after the table's defaults and numbering.
  std::function<void(tables::Record&)> prime{};
  std::vector<LookupLayout> lookups{};
  // Lists of the record's rows in other tables, each on a tab of its own (form_list.h).
  std::vector<FormListLayout> lists{};
  // The form's own checks on OK; a failing check shows its message and returns false.
  std::function<bool(RecordForm&)> check{};
  // After OK has written the record (not after a write that was refused).
  std::function<void(RecordForm&)> saved{};
  // Own controls: added when the window is built, set up when the record is ready, and
  // redisplayed with the standard entries.
  std::function<void(RecordForm&)> build{};
  std::function<void(RecordForm&)> opened{};
  std::function<void(RecordForm&)> refreshed{};
  bool helpButton = false;
  QString helpTopic{};
  bool resizable = true;
};

}  // namespace kinovar::browse_form
