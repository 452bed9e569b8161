// A sequence of link steps that runs on the link worker as one job: the steps go out in order, no
// other caller's step comes between them, and the first step that fails ends the plan with its
// outcome. Every routine of unit_link.h is a plan of one step; a window's link start is a plan of
// several:
//
//   LinkPlan().reset().openUsb().command('J', 0).command('m', 'F').command('H', 9)
//       .run("TestJump start").then(this, [this](LinkOutcome o) { ... });
//
// What a step needs of the link state (the model, the COM port and its device path) is taken when
// the step is added, on the caller's thread; the link's own state is looked at when the step runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_worker.h"

namespace kinovar {

class LinkPlan {
 public:
  // ResetUnit: model 1 "500", CR, LF, 0.5 s, purge; models 2-6 while a USB link is open
  // ('A', 'I'), 0.1 s, purge; otherwise nothing.
  LinkPlan& reset();
  // OpenUsbUnit: closes any open link, opens the USB unit, sets its line up, resets it, purges.
  LinkPlan& openUsb();
  // OpenComUnit: closes any open link, opens COM port GLO:COMPORT, sets its line up by the model
  // (GLO:KVTYPE unless one is given: the stair test's serial unit on any model), resets the unit,
  // purges.
  LinkPlan& openCom(int32_t model = 0);
  // SendUnitCommand: the command's bytes with their 0.1 s pauses; NotOpen without a USB link.
  LinkPlan& command(uint8_t code, uint8_t argument);
  // A text command of the serial unit, followed by CR.
  LinkPlan& text(std::string_view text);
  // Bytes as they stand (the line feed that ends a serial unit's mode, a display value).
  LinkPlan& bytes(std::vector<uint8_t> bytes);
  // Empties the receive queue.
  LinkPlan& purge();
  // A pause on the link clock.
  LinkPlan& wait(double seconds);
  // Closes the port without a word to the unit (so that it can be probed).
  LinkPlan& release();
  // The end of the program: a line feed to an open link, then the port closed.
  LinkPlan& close();

  bool empty() const { return steps_.empty(); }
  LinkTicket run(std::string name) const;

 private:
  struct Step {
    enum Kind : uint8_t { Reset, OpenUsb, OpenCom, Command, Bytes, Purge, Wait, Release, Close };
    Kind kind = Reset;
    int32_t model = 0;
    uint8_t code = 0;
    uint8_t argument = 0;
    double seconds = 0;
    std::vector<std::string> paths;  // OpenUsb: the devices to try in order; OpenCom: the port
    std::vector<uint8_t> bytes;
  };
  Step& add(Step::Kind kind);
  static LinkOutcome runStep(LinkJob& job, const Step& step);

  std::vector<Step> steps_;
};

// A unit command run inside a job of the worker (the program loaders use it).
LinkOutcome runUnitCommand(LinkJob& job, uint8_t code, uint8_t argument);
// One byte to the unit inside a job.
LinkOutcome writeUnitByte(uint8_t byte);

}  // namespace kinovar
