/*
 * Turns a command code and argument into the bytes and pauses sent to the unit. unitCommandBytes
 * keeps only the bytes. comTextBytes ends a serial text command with CR.
 */
#include "link/unit_commands.h"

namespace kinovar {

std::vector<CommandStep> encodeUnitCommand(uint8_t code, uint8_t argument) {
  std::vector<CommandStep> steps;
  const auto byte = [&](uint8_t b) { steps.push_back({CommandStep::Byte, b}); };
  const auto wait = [&] { steps.push_back({CommandStep::Wait, 0}); };

  // Only codes below 0x70 are written themselves. FrameRate with argument 9 gives 'H', wait, 'I',
  // wait, 9. StartProgramming gives only 'G'.
  if (code < 0x70) {
    byte(code);
    wait();
  }
  switch (code) {
    case unitcmd::StreamMode: byte('B'); wait(); byte(argument); break;
    case unitcmd::FrameRate: byte('I'); wait(); byte(argument); break;
    case unitcmd::Hello: byte('K'); break;
    case unitcmd::FrameFormat: byte('n'); wait(); byte(argument); break;
    // Loader sends 'N', a pause, then the argument itself, for example 'O'.
    case unitcmd::Loader: byte(argument); break;
    case unitcmd::EncoderInput:
      // The unit numbers its encoder inputs from 0; an input it does not have selects the first.
      byte('R');
      // An argument of 1 sends 0 and 16 sends 15. An argument of 0 or 17 also sends 0.
      byte(argument >= 1 && argument <= 16 ? uint8_t(argument - 1) : 0);
      break;
    case unitcmd::EndDownload: byte('T'); break;
    case unitcmd::AnalogueInput1: byte('V'); wait(); byte(argument); break;
    case unitcmd::AnalogueInput2: byte('X'); wait(); byte(argument); break;
    case unitcmd::StartProgramming: byte('G'); break;
    case unitcmd::OddImageByte: byte('L'); wait(); byte(argument); break;
    case unitcmd::EvenImageByte: byte('H'); wait(); byte(argument); break;
    case unitcmd::WritePage: byte('P'); break;
    case unitcmd::IdentifyLoader: byte('I'); break;
    case unitcmd::EndImage: byte('A'); break;
    default: break;
  }
  return steps;
}

std::vector<uint8_t> unitCommandBytes(uint8_t code, uint8_t argument) {
  std::vector<uint8_t> bytes;
  // Pauses are dropped, so EncoderInput 3 gives 'Q', 'R', 2.
  for (const CommandStep& step : encodeUnitCommand(code, argument))
    if (step.kind == CommandStep::Byte) bytes.push_back(step.value);
  return bytes;
}

std::string comTextBytes(std::string_view text) {
  std::string bytes(text);
  // "JUMP" becomes "JUMP\r".
  bytes.push_back(char(kCarriageReturn));
  return bytes;
}

}  // namespace kinovar
