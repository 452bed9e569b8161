// The texts that lists and forms of stored tests show for the ids a test keeps (person, group,
// exercise), read through table objects of their own, so a window's record buffers and reading
// positions stay as they are. An id that names no record gives an empty text, never the name of
// the record read before.
#pragma once
#include <QString>
#include <cstdint>
#include <memory>

namespace kinovar::tables {
class TableAccess;
}

namespace kinovar::registers {

enum class ExerciseName {
  Standard,  // an exercise that stands for a standard exercise (MAC:STDMACHINEID 2 or more) shows that one's name
  Own,       // always the exercise's own name (MAC:MACHINE)
};

class RegisterLookup {
 public:
  RegisterLookup();
  ~RegisterLookup();
  RegisterLookup(const RegisterLookup&) = delete;
  RegisterLookup& operator=(const RegisterLookup&) = delete;

  // ATH:ATHNAME of the person.
  QString person(int32_t id);
  // GRO:GROUPDESCR of the group; the translated "All persons" for kAllPersonsGroup.
  QString group(int32_t number);
  // The exercise's name by `rule`; a standard exercise missing from the language's table gives an
  // empty text.
  QString exercise(int32_t id, ExerciseName rule);

  bool hasPerson(int32_t id);
  bool hasGroup(int32_t number);
  bool hasExercise(int32_t id);

 private:
  class Table;
  std::unique_ptr<Table> persons_, groups_, exercises_, standards_;
};

}  // namespace kinovar::registers
