/*
 * Keeps the link's one port in a single locked slot, with a handle counter, a generation number
 * and the flags for the "not connected" notice and for silence. Every attach, detach, lost-port
 * detach and purge bumps the generation. readQueued reports that generation under the same lock as
 * the bytes it takes, so a reader can tell bytes taken before a purge or port change from those
 * taken after. Ports are swapped out under the lock, and the old one is released only after the
 * lock is dropped.
 */
#include "link/link_port.h"

#include <mutex>

#include "link/unit_link.h"

namespace kinovar::linkport {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<UnitPort> port;
  // Handles count up from 1 per attached port; detach writes 0, or -1 on failure, so those never
  // name a live port.
  int32_t nextHandle = 1;
  uint64_t generation = 0;
  bool lossTold = false;
  bool silent = false;
};

// Never destroyed: the worker may still hold the port while the program ends.
Slot& slot() {
  static Slot* s = new Slot;
  return *s;
}

}  // namespace

std::shared_ptr<UnitPort> current() {
  std::lock_guard lock(slot().mutex);
  return slot().port;
}

void attach(std::unique_ptr<UnitPort> port) {
  std::shared_ptr<UnitPort> old;
  {
    Slot& s = slot();
    std::lock_guard lock(s.mutex);
    // Moving the old port into a local means its last reference, if this is it, goes away after
    // the lock scope ends.
    old = std::move(s.port);
    s.port = std::move(port);
    ++s.generation;
    s.lossTold = false;
    s.silent = false;
    // Post-increment: the first port gets handle 1, the next 2, and so on.
    unitLink().unitHandle = s.nextHandle++;
  }
  // The old port's reader thread is joined outside the lock.
}

void detach(bool failed) {
  std::shared_ptr<UnitPort> old;
  {
    Slot& s = slot();
    std::lock_guard lock(s.mutex);
    old = std::move(s.port);
    ++s.generation;
    unitLink().unitHandle = failed ? -1 : 0;
    unitLink().unitLinkOpen = 0;
  }
}

bool detachLost(const std::shared_ptr<UnitPort>& port) {
  std::shared_ptr<UnitPort> old;
  {
    Slot& s = slot();
    std::lock_guard lock(s.mutex);
    // A port already replaced or detached leaves the newer one in place and returns false; a null
    // port never matches.
    if (!port || s.port != port) return false;
    old = std::move(s.port);
    ++s.generation;
    unitLink().unitHandle = -1;
    unitLink().unitLinkOpen = 0;
  }
  return true;
}

void purge() {
  Slot& s = slot();
  std::lock_guard lock(s.mutex);
  if (s.port) s.port->purge();
  ++s.generation;
}

size_t readQueued(uint8_t* data, size_t max, uint64_t* generation, std::vector<ByteArrival>* arrivals) {
  Slot& s = slot();
  std::lock_guard lock(s.mutex);
  if (generation) *generation = s.generation;
  if (arrivals) arrivals->clear();
  return s.port ? s.port->readAvailable(data, max, arrivals) : 0;
}

uint64_t generation() {
  std::lock_guard lock(slot().mutex);
  return slot().generation;
}

bool takeLossNotice() {
  std::lock_guard lock(slot().mutex);
  // Only the first caller after the flag was cleared gets true; later callers get false until
  // attach, armLossNotice or setSilent(false) clears it.
  const bool first = !slot().lossTold;
  slot().lossTold = true;
  return first;
}

void armLossNotice() {
  std::lock_guard lock(slot().mutex);
  slot().lossTold = false;
}

bool setSilent(bool silent) {
  std::lock_guard lock(slot().mutex);
  const bool changed = slot().silent != silent;
  slot().silent = silent;
  if (changed && !silent) slot().lossTold = false;  // talking again: a new silence is told again
  return changed;
}

}  // namespace kinovar::linkport
