// The process-wide link to the measuring unit and the routines that open it, send commands, stop
// the stream, get in step with the serial unit and probe the COM ports.
//
// Model 1 is the serial unit on a COM port; models 2 to 6 are USB units behind a serial converter.
// Windows read frames on their own tick: ClearUnitError() gives the bytes waiting, ReadUnit()
// takes them; the port's reader thread keeps receiving in between.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/frames.h"
#include "link/link_clock.h"

namespace kinovar {

enum class UnitModel : int32_t { None = 0, Q62x = 1, Q71 = 2, Q71x = 3, Q73 = 4, Q75x = 5, Q78 = 6 };

// Error flags of the line status.
enum UnitLineError : uint32_t {
  LineOverrun = 0x1,  // bytes were lost because the receive buffer was full
  LineLost = 0x100,   // the unit went away (unplugged, or the simulated unit ended)
};

struct UnitLineStatus {
  uint32_t errors = 0;
  uint32_t bytesWaiting = 0;  // what every reader tests before it reads
};

// The link state: one for the whole process.
struct UnitLinkState {
  int32_t unitHandle = 0;    // UnitHandle: above 0 usable; negative when the last open failed
  int32_t unitLinkOpen = 0;  // UnitLinkOpen: 1 while a USB link opened by OpenUsbUnit is up
  int32_t kvType = 0;        // GLO:KVTYPE, a UnitModel
  int16_t comPort = 0;       // GLO:COMPORT: 1 = COM1
  UnitLineStatus lineStatus;  // UnitLineStatus, filled by every ClearUnitError()
  uint8_t syncByte = 0;      // UnitSyncByte: the last candidate sync byte read
  uint32_t lastWritten = 0;  // bytes of the last write
  uint32_t lastRead = 0;     // bytes of the last read
  std::array<uint8_t, kPayloadCom> comPayload{};  // the serial frame buffer of ReadComFrame
};

UnitLinkState& unitLink();

// Closes any open link and opens the USB unit; "Kinovar is not connected" when none answers.
void OpenUsbUnit();
// Closes any open link and opens COM port GLO:COMPORT for the model GLO:KVTYPE.
void OpenComUnit();
// Writes one command to the USB unit (nothing while no USB link is open); always 0.
uint8_t SendUnitCommand(uint8_t code, uint8_t argument);
// Stops the unit's stream and empties the receive queue.
void ResetUnit();
// Serial unit: skips to the next sync byte and reads the payload after it into comPayload.
// 1 when in step; 0 (after ResetUnit) when no frame came.
int32_t ReadComFrame();
// Bit k-1 set when COMk (k = 1..10) cannot be opened.
uint16_t ProbeComPorts();

// Fills the line status and returns the bytes waiting. Reports a unit that went away, once, and
// closes the link after the bytes it sent before have been read.
uint32_t ClearUnitError();
// Reads up to size bytes, waiting at most the read time-out; returns the count read.
size_t ReadUnit(uint8_t* data, size_t size);
// Takes up to max bytes of those queued without waiting; generation (when given) gets the count of
// purges the receive queue had when they were taken (see UnitReceiveGeneration).
size_t ReadUnitQueued(uint8_t* data, size_t max, uint64_t* generation = nullptr);
// How often the receive queue has been emptied: purged, or the port opened or closed. Bytes taken
// under an older count were purged since; frame readers drop them.
uint64_t UnitReceiveGeneration();
// Writes; returns the count written (0 without an open port).
size_t WriteUnit(const uint8_t* data, size_t size);
// A text command of the serial unit, followed by CR.
size_t SendUnitText(std::string_view text);
// Empties the receive queue.
void PurgeUnit();
// The end of the program: when a link is open, one line feed to the unit, then close it.
void CloseUnitLink();
// Closes the port without a word to the unit, so that it can be probed; the link counts as closed.
void ReleaseUnitPort();

}  // namespace kinovar
