// What the saves of the advanced and force-platform tests share: the save question asked until
// the test is stored or the answer is No, and one run of the save helper (trials/test_save.h)
// that refuses a recording whose twin lost a block, re-reads the test's person by id on the day
// of the save (the window's person buffer may have changed since START), numbers the test and
// hands the cleared header buffer to the test's own writer.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/last_test_numbers.h"

namespace kinovar::tables {
class TableAccess;
}
namespace kinovar::trials {
class TestSave;
}

namespace kinovar::multichannel_test {

// What a test header copies of its person.
struct PersonAtSave {
  QByteArray generalData;  // ATH:GENERALDATA as laid out in the record
  int32_t age = 0;         // whole years on the day of the save
};

// Asks "Do you want to save the test?" until `store` succeeds (a failed store has told why) or the
// answer is No, when `discard` runs. A `note` (translated: what the line lost) stands below the
// question. True when stored.
bool askUntilSaved(const std::function<bool()>& store, const std::function<void()>& discard,
                   const QString& note = {});

// Fills the header buffer and stores the header and the blocks through the save; false at the
// first write that fails.
using HeaderWriter = std::function<bool(trials::TestSave& save, const PersonAtSave& person, int32_t testNo)>;

// One save of a recording: the whole test or nothing. `twinFailure` (a block the twin did not
// take) refuses it. The test's number when stored.
std::optional<int32_t> storeRecording(TestFamily family, tables::TableAccess& header, int32_t person, int32_t today,
                                      const QString& twinFailure, const HeaderWriter& write);

}  // namespace kinovar::multichannel_test
