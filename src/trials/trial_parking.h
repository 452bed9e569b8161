// Parking of unsaved trials. A test window keeps its trials in lists until they are saved; when
// another person (or exercise) is chosen, or the window closes, the lists move into module tables
// under the person they belong to, and they come back when that person is chosen again, in this
// window or after the program was restarted.
//
// The module tables follow one pattern, which is how the helper finds its way in them:
//   - a row table holds one record per list row: PERSONID, EXERCISEID where the window has an
//     exercise, then whatever the window writes (the row, its trial counter, the load unit...);
//   - a set is a head record (DUMPID, PERSONID, EXERCISEID where present, the set's state) and one
//     record per row in a second table (DUMPID, the row), linked by the park id DUMPID.
// Restoring reads by the key whose leading components are PERSONID (and EXERCISEID), or DUMPID.
//
// Each way is one transaction of the module database: a park that fails stores nothing and the
// window keeps its rows; a restore that fails leaves the rows parked and hands the window nothing;
// a swap parks and restores in one, so nothing moves unless both went through. Nothing here talks
// to the user: the window tells a failure (failureText), or logs it where nobody is there to read
// it (a window deleted while its parent goes).
// Widget-free; runs on the window's logical thread, through its table objects.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace kinovar::tables {
class Record;
class TableDef;
}  // namespace kinovar::tables

namespace kinovar::trials {

// Whose trials: the person, and the exercise where the window has one (0 otherwise).
struct ParkOwner {
  int32_t person = 0;
  int32_t exercise = 0;

  bool operator==(const ParkOwner&) const = default;
};

using RowWriter = std::function<void(tables::Record& record, int row)>;
using RecordTaker = std::function<void(const tables::Record& record)>;

// A list parked as one record per row.
struct ParkedList {
  const tables::TableDef* table = nullptr;
  int rowCount = 0;      // the rows the window holds now; 0 parks nothing
  RowWriter writeRow{};    // fills the record of row 0 .. rowCount - 1 (the owner is set already)
  RecordTaker takeRow{};   // gets the parked records back, in the order they were parked
};

// A set (its state and its rows) parked as a head record and one record per row.
struct ParkedSet {
  const tables::TableDef* head = nullptr;
  const tables::TableDef* rows = nullptr;
  // Added to the park id's base: two sets parked at the same moment start apart.
  int32_t idOffset = 0;
  // Whether the window holds such a set now; a set without rows can still be worth parking.
  bool present = false;
  int rowCount = 0;
  std::function<void(tables::Record& head)> writeHead{};  // owner and DUMPID are set already
  RowWriter writeRow{};                                  // DUMPID is set already
  RecordTaker takeHead{};  // one parked set per restore: the first of the owner's
  RecordTaker takeRow{};
};

class TrialParking {
 public:
  TrialParking& list(ParkedList list);
  TrialParking& set(ParkedSet set);

  // Moves every list that has rows, and every present set, into its tables under `owner`.
  // False when anything could not be stored: nothing is parked then, and the window must keep its
  // rows. True (and nothing written) when there is nothing to park.
  bool park(const ParkOwner& owner) const;

  // Takes the owner's parked rows out of the tables and hands them to the take functions, list
  // by list in the order given, each list's rows in parked order. The take functions run only
  // after the rows were deleted for good; on failure they do not run at all.
  bool restore(const ParkOwner& owner) const;

  // How a swap ended.
  enum class Swap {
    NotParked,    // the park failed: nothing moved, the window keeps its rows and its owner
    NotRestored,  // the chosen owner's rows could not be taken out: nothing moved, they stay
                  // parked, and the window keeps its rows and its owner
    Closed,       // parked for the window's close; nothing comes back
    Restored,     // the chosen owner's rows were handed to the take functions
  };
  // Another owner chosen, or the window closing: the rows go under `current` and, unless the
  // window closes, the rows of `chosen` come out, in one transaction; once it committed `emptied`
  // empties the window's lists (their counters went with the rows) and the chosen rows are handed
  // over.
  Swap swap(const ParkOwner& current, const ParkOwner& chosen, bool closing, const std::function<void()>& emptied) const;
  // What the window tells the user when a swap failed; null when it did not.
  static const char* failureText(Swap swap);
  // Whether the module tables can take a park now (their file opens for writing and takes a
  // transaction, which is rolled back): a change of choice is refused before anything of it ends
  // when a swap could not even begin (a read-only or locked file). Writes nothing.
  static bool canWrite();

  // Gives back the space of the rows restored or deleted meanwhile in the tables (a window's
  // close): their file is rebuilt without its free pages. Only when nothing else is using it at
  // the moment; otherwise it is left for the next close, since nothing is lost by waiting.
  void pack() const;

  // The park id's base now: day number plus seconds since midnight.
  static int32_t idBase();

 private:
  std::vector<ParkedList> lists_;
  std::vector<ParkedSet> sets_;
};

}  // namespace kinovar::trials
