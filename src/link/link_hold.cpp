/*
 * Keeps one process-wide list of live test holds and a count of test holds ever taken, both under
 * one mutex. Register holds never enter the list. A register hold's ask compares that count with
 * the counts it last saw to decide whether to refuse, tell once, or report a resume.
 */
#include "link/link_hold.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kinovar {
namespace {

struct Holders {
  std::mutex mutex;
  std::vector<const LinkHold*> tests;  // in the order they were taken
  uint64_t takeovers = 0;             // test holds taken so far
};

Holders& holders() {
  static Holders h;
  return h;
}

}  // namespace

LinkHold::LinkHold(Kind kind, std::string owner) : kind_(kind), owner_(std::move(owner)) {
  Holders& h = holders();
  std::lock_guard lock(h.mutex);
  if (kind_ == Kind::Test) {
    h.tests.push_back(this);
    ++h.takeovers;
  }
  // A new hold counts every takeover so far as seen, so its first grant reports no resume.
  seenTakeovers_ = h.takeovers;
}

LinkHold::~LinkHold() {
  if (kind_ != Kind::Test) return;
  Holders& h = holders();
  std::lock_guard lock(h.mutex);
  h.tests.erase(std::remove(h.tests.begin(), h.tests.end(), this), h.tests.end());
}

LinkHold::Access LinkHold::ask() {
  if (kind_ == Kind::Test) return {true, false, false};
  Holders& h = holders();
  std::lock_guard lock(h.mutex);
  Access access;
  if (!h.tests.empty()) {
    // Each new test raises the count, so a refusal under a later test is told again.
    access.tell = toldFor_ != h.takeovers;  // once per test that took the link
    toldFor_ = h.takeovers;
    return access;
  }
  access.granted = true;
  access.resumed = seenTakeovers_ != h.takeovers;
  seenTakeovers_ = h.takeovers;
  return access;
}

std::string LinkHold::testHolder() {
  Holders& h = holders();
  std::lock_guard lock(h.mutex);
  // The back of the list is the latest test hold still alive.
  return h.tests.empty() ? std::string() : h.tests.back()->owner();
}

}  // namespace kinovar
