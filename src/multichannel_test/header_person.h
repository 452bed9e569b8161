// What the saves of the multichannel tests share: the person of the test re-read by id on the day
// of the save (the window's person buffer may have changed since START), and the save question.
#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace kinovar::multichannel_test {

// What a test header copies of its person.
struct PersonAtSave {
  QByteArray generalData;  // ATH:GENERALDATA as laid out in the record
  int32_t age = 0;         // whole years on the day of the save
};

// The person `id` as the register holds it on `today`; nothing when the register no longer holds it.
std::optional<PersonAtSave> readPersonAtSave(int32_t id, int32_t today);

// "Do you want to save the test?" with Yes as the default; true for Yes.
bool askToSaveTest();

}  // namespace kinovar::multichannel_test
