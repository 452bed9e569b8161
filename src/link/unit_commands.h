// The commands the system sends to the measuring unit, as bytes on the wire. Plain C++ without Qt,
// shared by the link and the simulated unit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kinovar {

// Command codes of the USB unit, as passed to SendUnitCommand.
namespace unitcmd {
inline constexpr uint8_t StreamMode = 'A';      // argument 'C', 'D' or 'I'
inline constexpr uint8_t FrameRate = 'H';       // argument n: 1000 / (n + 1) frames per second
inline constexpr uint8_t Hello = 'J';           // sent first whenever the unit is set up
inline constexpr uint8_t FrameFormat = 'm';     // argument 'F' or 'G'
inline constexpr uint8_t Loader = 'N';          // argument 'O' (contact loader) or 'P' (download done)
inline constexpr uint8_t EncoderInput = 'Q';    // argument 1..16
inline constexpr uint8_t EndDownload = 'S';
inline constexpr uint8_t AnalogueInput1 = 'U';  // argument sensor type 2 force, 5 accelerometer
inline constexpr uint8_t AnalogueInput2 = 'W';
inline constexpr uint8_t StartProgramming = 0x70;
inline constexpr uint8_t OddImageByte = 0x71;
inline constexpr uint8_t EvenImageByte = 0x72;
inline constexpr uint8_t WritePage = 0x73;
inline constexpr uint8_t IdentifyLoader = 0x79;
inline constexpr uint8_t EndImage = 0x81;

inline constexpr uint8_t StreamContinuous = 'C';
inline constexpr uint8_t StreamEvents = 'D';
inline constexpr uint8_t StreamOff = 'I';
}  // namespace unitcmd

// The pause the unit needs after a command byte.
inline constexpr double kCommandWaitSeconds = 0.1;

// One step of a command on the wire: a byte to write, or a pause of kCommandWaitSeconds.
struct CommandStep {
  enum Kind : uint8_t { Byte, Wait };
  Kind kind = Byte;
  uint8_t value = 0;

  bool operator==(const CommandStep&) const = default;
};

// The steps SendUnitCommand performs for (code, argument). A code below 0x70 is always written
// first and followed by a pause; a code the unit does not know adds nothing after that.
std::vector<CommandStep> encodeUnitCommand(uint8_t code, uint8_t argument);
// Only the bytes of encodeUnitCommand, in order.
std::vector<uint8_t> unitCommandBytes(uint8_t code, uint8_t argument);

// Text commands of the serial unit (model 1), each sent followed by CR; a lone LF ends a mode.
namespace comtext {
inline constexpr std::string_view Muscle = "MUSCLE";
inline constexpr std::string_view Platform = "PLATFORM";
inline constexpr std::string_view Vuve = "VUVE";
inline constexpr std::string_view Jump = "JUMP";
inline constexpr std::string_view Sprint = "SPRINT";
inline constexpr std::string_view Stair = "STAIR";
inline constexpr std::string_view Idle = "500";
inline constexpr std::string_view SensorSuffix = "3";  // follows "VUVE" from the sensor form
}  // namespace comtext

inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kLineFeed = 0x0A;

// The bytes of a serial text command: the text and CR.
std::string comTextBytes(std::string_view text);

}  // namespace kinovar
