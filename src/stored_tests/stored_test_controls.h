// The controls that the forms of stored tests add beside their entries: the person and exercise
// drop lists, options of radio buttons and check boxes, each bound to one number field of the
// form's record. Each writes its field through RecordForm::changeRecord (the entries are taken
// first, then the form is redisplayed), and showControls() shows the record in them again from the
// form's `refreshed` hook.
#pragma once
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "registers/choice_lists.h"

class QComboBox;

namespace kinovar::browse_form {
class RecordForm;
}  // namespace kinovar::browse_form

namespace kinovar::stored_tests {

// A drop list named `name` ("GLO:PERSON") with one column per header, on `tab` with `prompt`
// (after the tab's rows, or as row `row`); choosing a row stores its id in `field`.
QComboBox* addDropList(browse_form::RecordForm& form, const QString& tab, const QString& prompt, const QString& name,
                       const QStringList& headers, const QString& field, int row = -1);
// Its rows are filled with fillDropList (registers/form_controls.h).

// The person list "Person:" (GLO:PERSON, column "Name") storing the person's id in `field`, and
// its rows: every person, filled when the form opens.
QComboBox* addPersonList(browse_form::RecordForm& form, const QString& tab, const QString& field, int row = -1);
void fillPersonList(browse_form::RecordForm& form);

// An option named `name`: one radio per (value, text), named `name` + value, storing the value in
// `field`.
void addOption(browse_form::RecordForm& form, const QString& tab, const QString& prompt, const QString& name,
               const std::vector<std::pair<int, QString>>& options, const QString& field, int row = -1);
// The sides a test is made on: "Both", "Left", "Right" (1, 2, 3).
const std::vector<std::pair<int, QString>>& sideOptions();
// A check box named `field` storing 1 (ticked) or 0, after the tab's rows or as row `row`.
void addFlag(browse_form::RecordForm& form, const QString& tab, const QString& text, const QString& field, int row = -1);

// Shows the record in every drop list, option and check box added above. A drop list whose id is
// not among its rows shows nothing, never the row shown before.
void showControls(browse_form::RecordForm& form);

}  // namespace kinovar::stored_tests
