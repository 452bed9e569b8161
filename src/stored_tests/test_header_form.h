// The parts that the forms of stored multichannel test headers (UpdateAdvanced on Advanced1,
// UpdateForcePlatform on ForcePlatformTest1) share: the group, person and exercise drop lists over
// the global queues, with the texts looked up for the header's ids; the description; the eight
// EMG and two angle channels, each a flag with its name; and the checks on OK. The two tables name
// these fields alike behind their prefix.
#pragma once
#include <QString>
#include <vector>

#include "browse_form/form_layout.h"
#include "registers/register_lookups.h"

namespace kinovar::browse_form {
class RecordForm;
}  // namespace kinovar::browse_form

namespace kinovar::stored_tests {

struct TestHeaderLayout {
  QString prefix;            // "ADV1:"
  int exerciseKind;          // the exercises offered (lists/drop_list_fillers.h, exercise_kind)
  registers::ExerciseName exerciseName; // how the form names the header's exercise when it opens
  QStringList exerciseColumns;
  bool numberEntries;        // an entry for each id beside its drop list
  QString angle2Text;        // the second angle flag's text
};

// The entries the header controls hold (ids, description, channel names), for FormLayout::fields;
// the recall key serves each of them, and the channel flags.
std::vector<browse_form::FieldLayout> testHeaderFields(const TestHeaderLayout& header);

// The drop lists: beside their number entries, or (without them) above the description.
void buildTestHeaderChoices(browse_form::RecordForm& form, const TestHeaderLayout& header);
// The EMG and angle flags, each before the entry of its channel's name.
void buildChannelFlags(browse_form::RecordForm& form, const TestHeaderLayout& header);

// Opening: the three queues filled, then GLO:PERSON, GLO:EXERCISE and GLO:GROUP looked up for the
// header's ids (an id without a record shows an empty text, the group -599 "All persons").
void openTestHeader(browse_form::RecordForm& form, const TestHeaderLayout& header);
// Redisplay of the drop lists and the channel flags.
void showTestHeader(browse_form::RecordForm& form, const TestHeaderLayout& header);

// OK: the entries taken, every id names a registered record (the group number may also be 0 or
// -599); a failing id is named in the table layer's message.
bool checkTestHeaderIds(browse_form::RecordForm& form, const TestHeaderLayout& header);
// OK of an insert: headers are not numbered, so a new one keeps test number 0, which only one
// stored header may have; a second is refused as a duplicate of the unique test number.
bool refuseSecondUnnumberedHeader(browse_form::RecordForm& form, const TestHeaderLayout& header);

}  // namespace kinovar::stored_tests
