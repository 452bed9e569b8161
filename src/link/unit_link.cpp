#include "link/unit_link.h"

#include <QString>

#include "link/link_plan.h"
#include "link/link_port.h"
#include "link/port_paths.h"
#include "link/unit_commands.h"
#include "link/unit_port.h"
#include "platform/prompt.h"

namespace kinovar {

UnitLinkState& unitLink() {
  static UnitLinkState state;
  return state;
}

LinkTicket OpenUsbUnit() { return LinkPlan().openUsb().run("OpenUsbUnit"); }
LinkTicket OpenComUnit() { return LinkPlan().openCom().run("OpenComUnit"); }
LinkTicket SendUnitCommand(uint8_t code, uint8_t argument) {
  return LinkPlan().command(code, argument).run("SendUnitCommand");
}
LinkTicket ResetUnit() { return LinkPlan().reset().run("ResetUnit"); }
LinkTicket SendUnitText(std::string_view text) { return LinkPlan().text(text).run("SendUnitText"); }
LinkTicket SendUnitBytes(std::vector<uint8_t> bytes) { return LinkPlan().bytes(std::move(bytes)).run("SendUnitBytes"); }
LinkTicket PurgeUnit() { return LinkPlan().purge().run("PurgeUnit"); }
LinkTicket ReleaseUnitPort() { return LinkPlan().release().run("ReleaseUnitPort"); }

void CloseUnitLink() {
  using namespace std::chrono_literals;
  cancelLinkJobs();  // nothing queued is worth waiting for now
  LinkPlan().close().run("CloseUnitLink").wait(2s);
}

void resetUnitLink() {
  CloseUnitLink();
  UnitLinkState& link = unitLink();
  link.unitHandle = 0;
  link.unitLinkOpen = 0;
  link.kvType = 0;
  link.comPort = 0;
  link.lineStatus = {};
  link.syncByte = 0;
  link.lastWritten = 0;
  link.lastRead = 0;
  link.comPayload.fill(0);
  linkport::armLossNotice();
}

uint32_t ClearUnitError() {
  UnitLinkState& link = unitLink();
  link.lineStatus = {};
  const std::shared_ptr<UnitPort> port = linkport::current();
  if (!port) return 0;
  if (const UnitPort::Overrun overrun = port->takeOverrun(); overrun.droppedBytes > 0) {
    link.lineStatus.errors |= LineOverrun;
    link.lineStatus.waitingBeforeOverrun = overrun.waitingBefore;
  }
  link.lineStatus.bytesWaiting = uint32_t(port->bytesWaiting());
  if (port->lost()) {
    link.lineStatus.errors |= LineLost;
    // The bytes it sent before are read first; then the link closes.
    if (link.lineStatus.bytesWaiting == 0 && linkport::detachLost(port)) link.lineStatus.errors = LineLost;
  }
  return link.lineStatus.bytesWaiting;
}

size_t ReadUnit(uint8_t* data, size_t size) {
  const std::shared_ptr<UnitPort> port = linkport::current();
  const size_t n = port ? port->read(data, size) : 0;
  unitLink().lastRead = uint32_t(n);
  return n;
}

size_t ReadUnitQueued(uint8_t* data, size_t max, uint64_t* generation, std::vector<ByteArrival>* arrivals) {
  const size_t n = linkport::readQueued(data, max, generation, arrivals);
  unitLink().lastRead = uint32_t(n);
  return n;
}

uint64_t UnitReceiveGeneration() { return linkport::generation(); }

namespace {

// A serial unit that does not answer: stopped once per silence, and the readers are told.
int32_t comFrameFailed(bool silent) {
  if (silent) unitLink().lineStatus.errors |= LineSilent;
  if (linkport::setSilent(true) && linkport::current()) ResetUnit();
  return 0;
}

}  // namespace

int32_t ReadComFrame() {
  UnitLinkState& link = unitLink();
  // The sync search reads at least one new byte; a frame that needs more than 99,899 reads to find
  // counts as lost step. A read that times out means the unit says nothing at all.
  constexpr int kMaxReads = 100000;
  constexpr int kSyncWithin = 99899;
  int reads = 0;
  for (; reads < kMaxReads;) {
    ClearUnitError();
    uint8_t byte = 0;
    if (ReadUnit(&byte, 1) != 1) return comFrameFailed(true);
    ++reads;
    link.syncByte = byte;
    if (byte == kUnitSyncByte) break;
  }
  if (reads > kSyncWithin || link.syncByte != kUnitSyncByte) return comFrameFailed(false);

  // The payload follows within the read time-out, or the unit has stopped.
  ClearUnitError();
  const std::shared_ptr<UnitPort> port = linkport::current();
  if (!port || !port->waitForBytes(kPayloadCom, std::chrono::milliseconds(100))) return comFrameFailed(true);
  ReadUnit(link.comPayload.data(), link.comPayload.size());
  linkport::setSilent(false);
  return 1;
}

uint16_t ProbeComPorts() {
  uint16_t mask = 0;
  for (int k = 1; k <= kComPortCount; ++k)
    if (!canOpenTty(comPortPath(k).toStdString())) mask |= uint16_t(1u << (k - 1));
  return mask;
}

bool takeNotConnectedNotice() { return linkport::takeLossNotice(); }

void tellNotConnectedOnce() {
  if (takeNotConnectedNotice()) PromptService::tell(QStringLiteral("Kinovar is not connected"));
}

}  // namespace kinovar
