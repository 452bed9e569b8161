// A session the simulated unit plays: signals for its continuous frames and timed events for its
// event frames, read from a small text file.
//
//   # a comment
//   duration 3.0                      seconds of one pass of the script
//   loop                              start over after each pass (else the last values hold)
//   signal ad1 0:2000 1.0:2000 1.2:900 1.5:3500   a channel by time:value points, linear between
//   event 1.25 mat release            contact mat or switch: contact | release
//   event 2.10 photocell              a photocell beam broken
//   event 2.50 velocity 120           a velocity-meter sample with its pulse count (serial unit, a
//                                     meter plugged in: one every 0.01 s; without, none is sent)
//   fault 2.0 badstart                the continuous frame at that time has a wrong start byte
//   fault 2.0 cut                     the frame sent at that time (continuous, or the event at
//                                     that time) loses its second half on the line
//   fault 2.0 drop 2                  that frame (or event) and the next are lost whole, sync
//                                     byte and all: no trace on the line
//   fault 2.0 lose 20                 20 bytes are lost across the end of that frame (or event):
//                                     its tail and the head of the next, with its sync byte
//   fault 2.0 noise 3                 3 noise bytes (never a sync byte) follow that frame (or event)
//
// Channels: encoder, enc2, emg1..emg8, ad1..ad16, ang1..ang8, left, right (stair contacts).
// Values are raw unit words; the encoder wraps at 2^16 as the unit's counter does.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kinovar::unitsim {

enum class EventKind { Contact, Release, Photocell, Velocity };

struct ScriptEvent {
  double time = 0;
  EventKind kind = EventKind::Contact;
  uint16_t count = 0;  // velocity-meter pulses
};

// What the line does to the frame sent at a time (see the script's "fault" lines).
enum class LineFault { BadStart, Cut, Drop, Lose, Noise };
struct ScriptFault {
  double time = 0;
  LineFault kind = LineFault::Cut;
  unsigned amount = 0;  // Drop: frames; Lose and Noise: bytes
};

class UnitScript {
 public:
  // Parses a script; on a bad line returns false with the line number and reason in error.
  bool parse(const std::string& text, std::string* error);
  bool load(const std::string& fileName, std::string* error);

  double duration() const { return duration_; }
  bool loops() const { return loop_; }
  const std::vector<ScriptEvent>& events() const { return events_; }
  // The faults of the continuous frame sent at time t (one of `rate` per second), and of the event
  // of the script at that time.
  std::vector<ScriptFault> faultsAt(double t, double rate) const;
  std::vector<ScriptFault> eventFaults(double eventTime) const;

  // The raw word of a channel at time t since the stream started (0 for a channel not given).
  uint16_t value(const std::string& channel, double t) const;

  // Builders for tests.
  UnitScript& setDuration(double seconds);
  UnitScript& setLoop(bool loop);
  UnitScript& addPoint(const std::string& channel, double t, double value);
  UnitScript& addEvent(double t, EventKind kind, uint16_t count = 0);
  UnitScript& addBadStart(double t);
  UnitScript& addCut(double t);
  UnitScript& addFault(double t, LineFault kind, unsigned amount = 0);

 private:
  double passTime(double t) const;

  double duration_ = 10.0;
  bool loop_ = false;
  std::map<std::string, std::vector<std::pair<double, double>>> signals_;
  std::vector<ScriptEvent> events_;
  std::vector<ScriptFault> faults_;
};

bool isKnownChannel(const std::string& channel);

}  // namespace kinovar::unitsim
