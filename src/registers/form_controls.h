// Controls that record forms add beside their standard entries: an option of radio buttons or a
// check box bound to a number field, and a drop list over one of the global queues. Each writes
// its field through RecordForm::changeRecord (entries taken first, then the form redisplayed);
// the form's `refreshed` hook shows the record in them again with the show... functions.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "registers/choice_lists.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QWidget;

namespace kinovar::browse_form {
class RecordForm;
}  // namespace kinovar::browse_form

namespace kinovar::registers {

// An option: one radio per (value, text) in a box named `name`, each named `name` + value,
// writing the value to the SHORT `field` when clicked. Not yet placed: the caller puts it.
QWidget* makeChoice(browse_form::RecordForm& form, const QString& name, const std::vector<std::pair<int, const char*>>& options,
                    const char* field, const QString& tip = {});
// The same option on a row of its own after the tab's controls, or as row `at` of the tab.
QButtonGroup* addChoice(browse_form::RecordForm& form, const QString& tab, const QString& prompt, const QString& name,
                        const std::vector<std::pair<int, const char*>>& options, const char* field,
                        const QString& tip = {}, int at = -1);
void showChoice(QWidget* option, int value);

// A check box named `field` that stores 1 (ticked) or 0 in that SHORT field. Not yet placed on a
// tab: the caller puts it where it belongs.
QCheckBox* makeFlag(browse_form::RecordForm& form, const QString& text, const QString& field);
void showFlag(browse_form::RecordForm& form, const QString& field);

// A drop list named `name` with one column per header (a multi-column list opens as a table).
QComboBox* makeDropList(const QString& name, const QStringList& headers);
// The same columns for a drop list made elsewhere; its rows go.
void showDropListColumns(QComboBox* list, const QStringList& headers);
// Its rows; none is chosen afterwards.
void fillDropList(QComboBox* list, const std::vector<Choice>& choices);
// The id of row `row`.
int32_t dropListId(const QComboBox* list, int row);
// Selects the row of `id`; an id of 0 or one no longer listed leaves the list as it is.
void selectDropListRow(QComboBox* list, int32_t id);

// A drop list that shows a text of the form's choosing (the name looked up for the record's id,
// which need not be one of its rows) in a read-only edit line, like a drop combo.
QComboBox* makeLookupDropList(const QString& name, const QStringList& headers);
// Stands on the row of `id` (none when it is not listed) and shows `text`.
void showDropListText(QComboBox* list, int32_t id, const QString& text);
// Choosing a row sets the number `field` of the form's record to the row's id and `shown` (the
// drop list's text, GLO:PERSON ...) to the row's text. An id that the field cannot hold is refused
// with a message, never cut to another id.
void bindDropList(browse_form::RecordForm& form, QComboBox* list, const QString& field, QString& shown);

}  // namespace kinovar::registers
