/*
 * Builds link plans as lists of steps and runs them as one job on the link worker. A step takes
 * the model and device paths when it is added, and the plan stops at the first outcome other than
 * Done. Opening tries each path in turn, attaches the first port that opens, sets its line speed
 * by model and resets the unit. Commands are expanded by encodeUnitCommand into byte writes and
 * timed waits. Every write goes through the current shared port and leaves its byte count in the
 * link state. Cancellation is checked before each step and each command byte.
 */
#include "link/link_plan.h"

#include <chrono>

#include "link/link_port.h"
#include "link/port_paths.h"
#include "link/unit_commands.h"
#include "link/unit_link.h"

namespace kinovar {
namespace {

// Every port is set up alike: 100 ms to read, 200 ms to write. The serial unit was meant to be
// read without a time-out; a silent unit must not freeze a window, so its reads give up too.
PortSettings settingsFor(int baud) {
  PortSettings s;
  s.baud = baud;
  s.readTimeout = std::chrono::milliseconds(100);
  s.writeTimeout = std::chrono::milliseconds(200);
  return s;
}

// The count written is stored even for a short write. A short write is Lost when the port reports
// itself gone, else WriteFailed.
LinkOutcome writeBytes(const std::vector<uint8_t>& bytes) {
  const std::shared_ptr<UnitPort> port = linkport::current();
  if (!port) return LinkOutcome::NotOpen;
  const size_t n = port->write(bytes.data(), bytes.size());
  unitLink().lastWritten = uint32_t(n);
  if (n == bytes.size()) return LinkOutcome::Done;
  return port->lost() ? LinkOutcome::Lost : LinkOutcome::WriteFailed;
}

// The USB models are those whose enum values lie from Q71 to Q78 inclusive.
bool usbModel(int32_t model) { return model >= int32_t(UnitModel::Q71) && model <= int32_t(UnitModel::Q78); }

LinkOutcome resetUnit(LinkJob& job, int32_t model) {
  if (model == int32_t(UnitModel::Q62x)) {
    // Written whether or not a port is open: without one the writes fail, silently.
    writeBytes(std::vector<uint8_t>{'5', '0', '0', kCarriageReturn});
    writeBytes({kLineFeed});
    // The outcomes of the two writes are not looked at; only a cancel during the half-second pause
    // ends the reset early.
    if (!job.wait(0.5)) return LinkOutcome::Cancelled;
    // Empties the receive queue, so bytes the unit sent during the pause are not read as frames.
    linkport::purge();
  } else if (usbModel(model)) {
    // A USB model with no open handle or link has nothing to reset and counts as Done.
    if (unitLink().unitHandle <= 0 || unitLink().unitLinkOpen != 1) return LinkOutcome::Done;
    // A failed stream-off write does not stop the reset; only a cancel, during the command or the
    // 0.1 s pause, does.
    if (runUnitCommand(job, unitcmd::StreamMode, unitcmd::StreamOff) == LinkOutcome::Cancelled ||
        !job.wait(0.1))
      return LinkOutcome::Cancelled;
    linkport::purge();
  }
  return LinkOutcome::Done;
}

// A port that refuses its line settings is closed again: no window may stream over a half-set link.
LinkOutcome configure(LinkJob& job, int32_t model, int baud) {
  const std::shared_ptr<UnitPort> port = linkport::current();
  // Baud 0 means the model has no line settings for this port.
  if (baud == 0) {
    linkport::detach(true);
    return LinkOutcome::NoLineSettings;
  }
  if (!port || !port->configure(settingsFor(baud))) {
    linkport::detach(true);
    return LinkOutcome::LineRefused;
  }
  const LinkOutcome reset = resetUnit(job, model);
  // Runs even when the reset was cancelled or skipped, so the receive queue starts empty either
  // way.
  linkport::purge();
  return reset;
}

std::unique_ptr<UnitPort> openFirst(const std::vector<std::string>& paths) {
  // Paths are tried in order and the first port that opens is used; an empty list gives null.
  for (const std::string& path : paths)
    if (std::unique_ptr<UnitPort> port = openTtyPort(path)) return port;
  return nullptr;
}

LinkOutcome openUsbPort(LinkJob& job, int32_t model, const std::vector<std::string>& paths) {
  if (unitLink().unitHandle > 0) linkport::detach();
  // Cleared first, so a failed open leaves the USB link marked closed.
  unitLink().unitLinkOpen = 0;
  std::unique_ptr<UnitPort> port = openFirst(paths);
  if (!port) {
    linkport::detach(true);
    return LinkOutcome::NotConnected;
  }
  linkport::attach(std::move(port));
  // Set before configure, because the USB branch of resetUnit sends its stream-off command only
  // while unitLinkOpen is 1.
  unitLink().unitLinkOpen = 1;
  // Q62x runs at 38,400 baud; every other model opened this way runs at 115,200.
  return configure(job, model, model == int32_t(UnitModel::Q62x) ? 38400 : 115200);
}

LinkOutcome openComPort(LinkJob& job, int32_t model, const std::vector<std::string>& paths) {
  if (unitLink().unitHandle > 0) linkport::detach();
  std::unique_ptr<UnitPort> port = openFirst(paths);
  if (!port) {
    linkport::detach(true);
    return LinkOutcome::PortUnavailable;
  }
  linkport::attach(std::move(port));
  int baud = 0;  // a COM port has line settings for models 1 to 3 only
  if (model == int32_t(UnitModel::Q62x)) baud = 38400;
  else if (model == int32_t(UnitModel::Q71) || model == int32_t(UnitModel::Q71x)) baud = 115200;
  return configure(job, model, baud);
}

}  // namespace

LinkOutcome writeUnitByte(uint8_t byte) { return writeBytes({byte}); }

LinkOutcome runUnitCommand(LinkJob& job, uint8_t code, uint8_t argument) {
  // Both the open flag and a positive handle are needed; without them nothing is sent and NotOpen
  // ends the plan.
  if (unitLink().unitLinkOpen == 0 || unitLink().unitHandle <= 0) return LinkOutcome::NotOpen;
  for (const CommandStep& step : encodeUnitCommand(code, argument)) {
    if (step.kind == CommandStep::Wait) {
      // A cancel during the pause ends the command before its next byte.
      if (!job.wait(kCommandWaitSeconds)) return LinkOutcome::Cancelled;
      continue;
    }
    if (job.cancelled()) return LinkOutcome::Cancelled;
    const LinkOutcome written = writeUnitByte(step.value);
    // The first write that fails ends the command with its own outcome.
    if (written != LinkOutcome::Done) return written;
  }
  return LinkOutcome::Done;
}

// Returns a reference into steps_, good only until the next add, since emplace_back may
// reallocate.
LinkPlan::Step& LinkPlan::add(Step::Kind kind) {
  steps_.emplace_back();
  steps_.back().kind = kind;
  return steps_.back();
}

LinkPlan& LinkPlan::reset() {
  // The model is taken now, so a later change of kvType does not reach this step.
  add(Step::Reset).model = unitLink().kvType;
  return *this;
}

LinkPlan& LinkPlan::openUsb() {
  Step& step = add(Step::OpenUsb);
  step.model = unitLink().kvType;
  for (const QString& path : usbUnitCandidates()) step.paths.push_back(path.toStdString());
  return *this;
}

LinkPlan& LinkPlan::openCom(int32_t model) {
  Step& step = add(Step::OpenCom);
  // Zero means the current kvType. The port path is resolved from comPort now, not when the step
  // runs.
  step.model = model != 0 ? model : unitLink().kvType;
  step.paths.push_back(comPortPath(unitLink().comPort).toStdString());
  return *this;
}

LinkPlan& LinkPlan::command(uint8_t code, uint8_t argument) {
  Step& step = add(Step::Command);
  step.code = code;
  step.argument = argument;
  return *this;
}

LinkPlan& LinkPlan::text(std::string_view text) {
  // comTextBytes gives the line bytes of the text, which go out as a plain Bytes step.
  const std::string bytes = comTextBytes(text);
  return this->bytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

LinkPlan& LinkPlan::bytes(std::vector<uint8_t> bytes) {
  add(Step::Bytes).bytes = std::move(bytes);
  return *this;
}

LinkPlan& LinkPlan::purge() {
  add(Step::Purge);
  return *this;
}

LinkPlan& LinkPlan::wait(double seconds) {
  add(Step::Wait).seconds = seconds;
  return *this;
}

LinkPlan& LinkPlan::release() {
  add(Step::Release);
  return *this;
}

LinkPlan& LinkPlan::close() {
  add(Step::Close);
  return *this;
}

LinkOutcome LinkPlan::runStep(LinkJob& job, const Step& step) {
  // A cancel seen between steps stops the plan before the next step touches the link.
  if (job.cancelled()) return LinkOutcome::Cancelled;
  switch (step.kind) {
    case Step::Reset: return resetUnit(job, step.model);
    case Step::OpenUsb: return openUsbPort(job, step.model, step.paths);
    case Step::OpenCom: return openComPort(job, step.model, step.paths);
    case Step::Command: return runUnitCommand(job, step.code, step.argument);
    case Step::Bytes: return writeBytes(step.bytes);
    case Step::Purge: linkport::purge(); return LinkOutcome::Done;
    case Step::Wait: return job.wait(step.seconds) ? LinkOutcome::Done : LinkOutcome::Cancelled;
    case Step::Release: linkport::detach(); return LinkOutcome::Done;
    case Step::Close:
      // The line feed goes out only when a port is open, and its outcome is ignored; the port is
      // detached either way.
      if (linkport::current()) writeBytes({kLineFeed});
      linkport::detach();
      return LinkOutcome::Done;
  }
  return LinkOutcome::Done;
}

LinkTicket LinkPlan::run(std::string name) const {
  // The steps are captured by copy, so the plan may be changed or destroyed once run returns
  // without touching the queued job.
  return runOnLink(std::move(name), [steps = steps_](LinkJob& job) {
    for (const Step& step : steps) {
      const LinkOutcome outcome = runStep(job, step);
      // Any outcome but Done ends the plan, NotOpen included.
      if (outcome != LinkOutcome::Done) return outcome;
    }
    return LinkOutcome::Done;
  });
}

}  // namespace kinovar
