// The button "Correct Load" of a record form over a strength test: it hands the record's load
// figures (in the display unit) and the form's last answer to CorrectLoad, applies the new answer
// by the rule of load_correction.h, lets the form adjust its own load-dependent results, and
// writes a record that is already stored (the form was opened to change it) at once, before and
// independently of OK, and says so (a Cancel of the form does not undo it). The adjustment (which may rewrite the record's detail rows) and the
// record's write are one transaction: both are stored or neither. When the write is refused, a
// correction of the record alone stays in the form, to be saved by OK or dropped on Cancel; one
// whose detail rows went back with the record is undone in the form too. A new record keeps the
// corrected figures until OK stores it.
//
//   addCorrectLoadButton(form, u"General"_s, {"TES:BODYWEIGHT", "TES:PERCENTBW", "TES:EXTERNALLOAD", "TES:LOAD"},
//                        [](RecordForm& form, float oldTotal, float newTotal) { ... });
#pragma once
#include <QString>
#include <functional>

class QPushButton;

namespace kinovar::browse_form {
class RecordForm;
}  // namespace kinovar::browse_form

namespace kinovar::stored_tests {

// The record's fields of the three figures and of the total load.
struct LoadFields {
  QString bodyWeight;
  QString percentage;
  QString externalLoad;
  QString total;
};

// What a form's adjustment did after a correction changed the record's total load.
enum class Adjusted {
  InRecord,        // results of the record itself (or nothing)
  WithDetailRows,  // also the stored rows that belong to the record, inside the correction's transaction
  Refused,         // could not be stored, and the user has been told: the correction is undone
};
// What a form adjusts after a correction changed the record's total load from `oldTotal` to
// `newTotal` (both as stored), before the record is written.
using LoadAdjustment = std::function<Adjusted(browse_form::RecordForm& form, float oldTotal, float newTotal)>;

// Adds the button (objectName "CorrectLoadButton") to `tab` in the form's `build` hook; the answer it
// keeps starts at no correction and lives as long as the form. Disabled in a view.
QPushButton* addCorrectLoadButton(browse_form::RecordForm& form, const QString& tab, LoadFields fields,
                                  LoadAdjustment adjust = {});

}  // namespace kinovar::stored_tests
