// Inside the link library: the port the link holds, shared by the link worker (which opens,
// writes, purges and closes it) and the windows' readers (which take what it received). The lock
// here is held for a moment only, never across a wait.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "link/unit_port.h"

namespace kinovar::linkport {

// The open port, or null.
std::shared_ptr<UnitPort> current();
// Makes `port` the link's, with the next handle number; the receive queue starts afresh.
void attach(std::unique_ptr<UnitPort> port);
// Closes the port, if any; the link state says closed (handle 0, or -1 when `failed`).
void detach(bool failed = false);
// Closes `port` when it is still the link's: a unit that went away. True when it was.
bool detachLost(const std::shared_ptr<UnitPort>& port);
// Empties the receive queue.
void purge();
// Takes up to max received bytes without waiting; generation gets the purge count they belong to,
// arrivals when they came off the line.
size_t readQueued(uint8_t* data, size_t max, uint64_t* generation, std::vector<ByteArrival>* arrivals = nullptr);
uint64_t generation();

// "Kinovar is not connected" once per loss: true for the first asker after the unit went away, fell
// silent or did not open; a port that opens arms it again.
bool takeLossNotice();
// The notice armed again, as a port that opens arms it.
void armLossNotice();
// The serial unit's silence (ReadComFrame): true when this call changed it.
bool setSilent(bool silent);

}  // namespace kinovar::linkport
