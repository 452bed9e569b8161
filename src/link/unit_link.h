// The process-wide link to the measuring unit and its routines.
//
// Model 1 is the serial unit on a COM port; models 2 to 6 are USB units behind a serial converter.
// Two sides, two threads:
//  - Everything that writes to the unit or waits for it (opening, commands, resets, purges) runs
//    on the link worker, in the order asked for: the routines below queue their steps and return a
//    ticket at once (link_worker.h, link_plan.h). A window never waits for the unit.
//  - Everything read comes from the port's receive buffer, which its reader thread keeps filling:
//    windows take it on their own tick through a FrameReader (frame_reader.h), or through
//    ClearUnitError() and the reads below. No routine opens a message box by itself: the caller
//    says an outcome (tellLinkOutcome, tellNotConnectedOnce).
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "link/byte_source.h"
#include "link/frames.h"
#include "link/link_clock.h"
#include "link/link_worker.h"

namespace kinovar {

enum class UnitModel : int32_t { None = 0, Q62x = 1, Q71 = 2, Q71x = 3, Q73 = 4, Q75x = 5, Q78 = 6 };

// Error flags of the line status.
enum UnitLineError : uint32_t {
  LineOverrun = 0x1,  // bytes were lost because the receive buffer was full
  LineLost = 0x100,   // the unit went away (unplugged, or the simulated unit ended)
  LineSilent = 0x200,  // the serial unit said nothing within the read time-out (ReadComFrame)
};

struct UnitLineStatus {
  uint32_t errors = 0;
  uint32_t bytesWaiting = 0;  // what every reader tests before it reads
  uint64_t waitingBeforeOverrun = 0;  // with LineOverrun: bytes waiting that came before the break
};

// The link state: one for the whole process. The handle and the open flag change on the link
// worker; the model and the COM port are the GUI thread's, and steps take them when queued.
struct UnitLinkState {
  std::atomic<int32_t> unitHandle{0};    // UnitHandle: above 0 usable; negative when the last open failed
  std::atomic<int32_t> unitLinkOpen{0};  // UnitLinkOpen: 1 while a USB link opened by OpenUsbUnit is up
  int32_t kvType = 0;                    // GLO:KVTYPE, a UnitModel
  int16_t comPort = 0;                   // GLO:COMPORT: 1 = COM1
  UnitLineStatus lineStatus;             // UnitLineStatus, filled by every ClearUnitError()
  uint8_t syncByte = 0;                  // UnitSyncByte: the last candidate sync byte read
  std::atomic<uint32_t> lastWritten{0};  // bytes of the last write
  uint32_t lastRead = 0;                 // bytes of the last read
  std::array<uint8_t, kPayloadCom> comPayload{};  // the serial frame buffer of ReadComFrame
};

UnitLinkState& unitLink();

// Queued on the link worker (see link_plan.h for what each does):
LinkTicket OpenUsbUnit();   // NotConnected when no USB unit answers; LineRefused
LinkTicket OpenComUnit();   // PortUnavailable; NoLineSettings or LineRefused
LinkTicket SendUnitCommand(uint8_t code, uint8_t argument);  // NotOpen without a USB link
LinkTicket ResetUnit();     // stops the unit's stream and empties the receive queue
LinkTicket SendUnitText(std::string_view text);  // a serial text command and CR
LinkTicket SendUnitBytes(std::vector<uint8_t> bytes);
LinkTicket PurgeUnit();     // empties the receive queue
LinkTicket ReleaseUnitPort();  // closes the port without a word to the unit, so it can be probed

// The end of the program (and of a test): stops what waits, sends a line feed when a link is open
// and closes it. Blocks until done, at most a second or two.
void CloseUnitLink();
// CloseUnitLink, and the state as at start, model and port unchosen, the "not connected" notice
// not yet told (tests: each starts with a link of its own).
void resetUnitLink();

// Fills the line status and returns the bytes waiting. A unit that went away is closed once the
// bytes it sent before have been read (LineLost; the link counts as closed).
uint32_t ClearUnitError();
// Reads up to size bytes, waiting at most the read time-out; returns the count read.
size_t ReadUnit(uint8_t* data, size_t size);
// Takes up to max bytes of those queued without waiting; generation (when given) gets the count
// of purges the receive queue had when they were taken, arrivals (when given) when they came.
size_t ReadUnitQueued(uint8_t* data, size_t max, uint64_t* generation = nullptr,
                      std::vector<ByteArrival>* arrivals = nullptr);
// How often the receive queue has been emptied: purged, or the port opened or closed. Bytes taken
// under an older count were purged since; frame readers drop them.
uint64_t UnitReceiveGeneration();
// Serial unit: skips to the next sync byte and reads the payload after it into comPayload.
// 1 when in step; 0 when no frame came, and then the unit is stopped (queued). A unit that says
// nothing at all sets LineSilent.
int32_t ReadComFrame();
// Bit k-1 set when COMk (k = 1..10) cannot be opened.
uint16_t ProbeComPorts();

// "Kinovar is not connected" is said once per loss: true for the first caller after the unit went
// away, fell silent or did not open, false for every later one until a link opens again.
bool takeNotConnectedNotice();
// Says "Kinovar is not connected" when takeNotConnectedNotice() allows it.
void tellNotConnectedOnce();

}  // namespace kinovar
