// Who may drive the measuring unit. The link is one for the whole process; a test window holds it
// for the life of the test, and a register window that drives the unit (the sensor and exercise
// forms) holds it only while no test does. A test takes the link over from a register window at
// once; the register window asks before each thing it sends or reads, and is told once that a
// test holds the link. Used on the GUI thread, where every window lives.
#pragma once
#include <cstdint>
#include <string>

namespace kinovar {

// What a register window says when a test holds the link (through the prompt service).
inline constexpr const char* kLinkHeldByTestText =
    "The measuring unit is in use by a test. Close the test window first.";

class LinkHold {
 public:
  enum class Kind { Test, Register };

  struct Access {
    bool granted = false;
    bool tell = false;     // the first refusal while this test holds the link: say so, once
    bool resumed = false;  // granted again after a test had the link: set the unit up again
  };

  LinkHold(Kind kind, std::string owner);
  ~LinkHold();
  LinkHold(const LinkHold&) = delete;
  LinkHold& operator=(const LinkHold&) = delete;

  // A test is always granted. A register window is granted while no test holds the link.
  Access ask();

  Kind kind() const { return kind_; }
  const std::string& owner() const { return owner_; }

  // The owner of the test hold taken last, or empty while no test holds the link.
  static std::string testHolder();

 private:
  Kind kind_;
  std::string owner_;
  uint64_t seenTakeovers_ = 0;  // tests that had taken the link when this hold was last granted
  uint64_t toldFor_ = 0;        // the test hold whose refusal was told last
};

}  // namespace kinovar
