// The fillers of the drop-list queues (drop_lists.h). A window calls them when it opens and when
// its group choice changes: FillGroupQueue(), FillPersonQueue(kAllPersonsGroup) (or the chosen
// group's IDGQ), FillExerciseQueue(kind, 0). Each empties its queue first, reads the registers in
// stored order on the current logical thread and sorts the rows once at the end. They read through
// table objects of their own, so the window's record buffers and reading positions stay as they
// were; a table that cannot be read leaves its queue empty.
#pragma once
#include <cstdint>

namespace kinovar {

// Every group that has at least one member, plus the translated "All persons" (kAllPersonsGroup),
// sorted by text; then GLO:GROUP := "All persons" and GLO:PERSON := blank. The buffer is left on
// the "All persons" row.
void FillGroupQueue();

// The members of `group`, or every person for kAllPersonsGroup, sorted by name. A link whose
// person is gone is passed over; GLO:PERSON is not changed.
void FillPersonQueue(int32_t group);

// Exercise kinds as the windows ask for them.
namespace exercise_kind {
inline constexpr int kEncoder = 1;        // machine types 1 and 2 (2 means the same)
inline constexpr int kFlywheel = 3;       // kinds 3 to 6 list one machine type each
inline constexpr int kIsometric = 5;
inline constexpr int kForcePlatform = 6;
inline constexpr int kAll = 10;
}  // namespace exercise_kind

// The exercises of `kind` (above; any other kind lists none), sorted by name; GLO:EXERCISE :=
// blank. Every caller passes mode 0; another mode lists none.
void FillExerciseQueue(int kind, int mode = 0);

}  // namespace kinovar
