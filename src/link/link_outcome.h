// What a link operation came to: one outcome for every open, command, reset and transfer, turned
// into the system's words only where a window reports it.
#pragma once
#include <cstdint>

namespace kinovar {

enum class LinkOutcome : uint8_t {
  Pending,          // not run yet
  Done,             // every byte went out (or there was nothing to do)
  NotOpen,          // no link: nothing was sent (as the unit's routines ignore commands then)
  NotConnected,     // the USB unit did not open: "Kinovar is not connected"
  PortUnavailable,  // the COM port did not open
  NoLineSettings,   // the model has no line settings for a COM port: "BuildCommDcbError: 0"
  LineRefused,      // the port refused its line settings: "SetCommStateError: 0"
  WriteFailed,      // the unit did not take every byte within the write time-out
  Lost,             // the unit went away
  Cancelled,        // stopped by the caller, or by the end of the program
  HeldByTest,       // a register window asked while a test holds the link (link_hold.h)
};

// The message for an outcome, untranslated; null for those that are not reported (Done, NotOpen,
// Cancelled, Pending).
const char* linkOutcomeText(LinkOutcome outcome);

// Says what the outcome means through the prompt service, if it means anything to the user. A lost
// unit is said once per loss (takeNotConnectedNotice in unit_link.h).
void tellLinkOutcome(LinkOutcome outcome);

}  // namespace kinovar
