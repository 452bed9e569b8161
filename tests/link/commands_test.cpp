/*
 * Checks the bytes and pauses encodeUnitCommand produces for each command code and argument, and
 * that comTextBytes ends serial texts with a carriage return.
 */
#include "link/unit_commands.h"

namespace kinovar {
namespace {

// 'w' marks a pause of kCommandWaitSeconds between the bytes.
std::vector<CommandStep> steps(std::initializer_list<int> items) {
  // Each item becomes a Byte step, except 'w', which becomes a Wait step carrying a zero byte.
  std::vector<CommandStep> out;
  for (int item : items)
    out.push_back(item == 'w' ? CommandStep{CommandStep::Wait, 0} : CommandStep{CommandStep::Byte, uint8_t(item)});
  return out;
}

TEST(UnitCommands, EveryCommandOnTheWire) {
  struct Case { uint8_t code, argument; std::vector<CommandStep> expected; };
  // Most letter codes send the code, a wait, the next letter, and sometimes the argument after
  // another wait. 'Q' sends its argument right after 'R': 1 to 16 go out as 0 to 15 and anything
  // else as 0.
  const std::vector<Case> cases = {
      {'A', 'C', steps({'A', 'w', 'B', 'w', 'C'})},
      {'A', 'I', steps({'A', 'w', 'B', 'w', 'I'})},
      {'H', 9, steps({'H', 'w', 'I', 'w', 9})},
      {'J', 0, steps({'J', 'w', 'K'})},
      {'m', 'G', steps({'m', 'w', 'n', 'w', 'G'})},
      {'N', 'O', steps({'N', 'w', 'O'})},
      {'Q', 1, steps({'Q', 'w', 'R', 0})},
      {'Q', 16, steps({'Q', 'w', 'R', 15})},
      {'Q', 0, steps({'Q', 'w', 'R', 0})},
      {'Q', 17, steps({'Q', 'w', 'R', 0})},
      {'S', 0, steps({'S', 'w', 'T'})},
      {'U', 2, steps({'U', 'w', 'V', 'w', 2})},
      {'W', 5, steps({'W', 'w', 'X', 'w', 5})},
      {0x70, 0, steps({'G'})},
      {0x71, 0x41, steps({'L', 'w', 0x41})},
      {0x72, 0xE9, steps({'H', 'w', 0xE9})},
      {0x73, 0, steps({'P'})},
      {0x79, 0, steps({'I'})},
      {0x81, 0, steps({'A'})},
      {'Z', 1, steps({'Z', 'w'})},  // unknown below 0x70: only the code goes out
      {0x90, 1, steps({})},         // unknown above: nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(encodeUnitCommand(c.code, c.argument), c.expected) << "code " << int(c.code) << " arg " << int(c.argument);
}

TEST(UnitCommands, SerialTextsEndWithCarriageReturn) {
  EXPECT_EQ(comTextBytes(comtext::Muscle), "MUSCLE\r");
  // Platform's text is eight characters followed by the carriage return.
  EXPECT_EQ(comTextBytes(comtext::Platform).size(), 9u);
  EXPECT_EQ(comTextBytes(comtext::Idle), "500\r");
}

}  // namespace
}  // namespace kinovar
