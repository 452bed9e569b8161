#include "link/unit_link.h"

#include <QString>
#include <memory>
#include <mutex>

#include "link/port_paths.h"
#include "link/unit_commands.h"
#include "link/unit_port.h"
#include "platform/prompt.h"

namespace kinovar {
namespace {

const char* const kNotConnected = "Kinovar is not connected";

struct PortSlot {
  std::unique_ptr<UnitPort> port;
  int32_t nextHandle = 1;
  bool lossReported = false;
  uint64_t generation = 0;  // purges of the receive queue, and port changes
};

PortSlot& slot() {
  static PortSlot s;
  return s;
}

// One command sequence or frame search at a time, whichever thread drives the unit.
std::recursive_mutex& linkMutex() {
  static std::recursive_mutex m;
  return m;
}

UnitPort* port() { return slot().port.get(); }

void closePort() {
  slot().port.reset();
  ++slot().generation;
  unitLink().lineStatus = {};
}

bool attach(std::unique_ptr<UnitPort> opened) {
  UnitLinkState& link = unitLink();
  if (!opened) {
    link.unitHandle = -1;
    return false;
  }
  slot().port = std::move(opened);
  slot().lossReported = false;
  ++slot().generation;
  link.unitHandle = slot().nextHandle++;
  return true;
}

// A refused line setting leaves no half-configured link behind: windows would stream over it.
void refuse(const char* what) {
  PromptService::tell(PromptService::translate(QString::fromLatin1(what)) + QStringLiteral("0"));
  closePort();
  UnitLinkState& link = unitLink();
  link.unitHandle = -1;
  link.unitLinkOpen = 0;
}

// A read time-out on the serial unit too: a silent unit must not freeze the program.
PortSettings settingsFor(int baud) {
  PortSettings s;
  s.baud = baud;
  s.readTimeout = std::chrono::milliseconds(100);
  s.writeTimeout = std::chrono::milliseconds(200);
  return s;
}

void afterOpen() {
  ResetUnit();
  ClearUnitError();
  PurgeUnit();
}

}  // namespace

UnitLinkState& unitLink() {
  static UnitLinkState state;
  return state;
}

uint32_t ClearUnitError() {
  std::lock_guard lock(linkMutex());
  UnitLinkState& link = unitLink();
  link.lineStatus = {};
  UnitPort* p = port();
  if (!p) return 0;
  if (p->takeOverrun() > 0) link.lineStatus.errors |= LineOverrun;
  link.lineStatus.bytesWaiting = uint32_t(p->bytesWaiting());
  if (p->lost()) {
    link.lineStatus.errors |= LineLost;
    if (link.lineStatus.bytesWaiting == 0) {
      const bool report = !slot().lossReported;
      slot().lossReported = true;
      closePort();
      link.lineStatus.errors = LineLost;
      link.unitHandle = -1;
      link.unitLinkOpen = 0;
      if (report) PromptService::tell(QString::fromLatin1(kNotConnected));
    }
  }
  return link.lineStatus.bytesWaiting;
}

size_t ReadUnit(uint8_t* data, size_t size) {
  std::lock_guard lock(linkMutex());
  UnitPort* p = port();
  const size_t n = p ? p->read(data, size) : 0;
  unitLink().lastRead = uint32_t(n);
  return n;
}

size_t ReadUnitQueued(uint8_t* data, size_t max, uint64_t* generation) {
  std::lock_guard lock(linkMutex());
  UnitPort* p = port();
  const size_t n = p ? p->readAvailable(data, max) : 0;
  if (generation) *generation = slot().generation;
  return n;
}

uint64_t UnitReceiveGeneration() {
  std::lock_guard lock(linkMutex());
  return slot().generation;
}

size_t WriteUnit(const uint8_t* data, size_t size) {
  std::lock_guard lock(linkMutex());
  UnitPort* p = port();
  const size_t n = p ? p->write(data, size) : 0;
  unitLink().lastWritten = uint32_t(n);
  return n;
}

size_t SendUnitText(std::string_view text) {
  const std::string bytes = comTextBytes(text);
  return WriteUnit(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void PurgeUnit() {
  std::lock_guard lock(linkMutex());
  if (UnitPort* p = port()) p->purge();
  ++slot().generation;
}

void OpenUsbUnit() {
  std::lock_guard lock(linkMutex());
  UnitLinkState& link = unitLink();
  if (link.unitHandle > 0) closePort();
  link.unitLinkOpen = 0;

  std::unique_ptr<UnitPort> opened;
  for (const QString& path : usbUnitCandidates()) {
    opened = openTtyPort(path.toStdString());
    if (opened) break;
  }
  if (!attach(std::move(opened))) {
    PromptService::tell(QString::fromLatin1(kNotConnected));
    return;
  }
  link.unitLinkOpen = 1;
  const int baud = link.kvType == int32_t(UnitModel::Q62x) ? 38400 : 115200;
  if (!port()->configure(settingsFor(baud))) return refuse("SetCommStateError: ");
  afterOpen();
}

void OpenComUnit() {
  std::lock_guard lock(linkMutex());
  UnitLinkState& link = unitLink();
  if (link.unitHandle > 0) closePort();

  if (!attach(openTtyPort(comPortPath(link.comPort).toStdString()))) {
    PromptService::tell(
        QStringLiteral("The selected COM port is not available or Kinovar is not connected"));
    return;
  }
  int baud = 0;
  switch (UnitModel(link.kvType)) {
    case UnitModel::Q62x: baud = 38400; break;
    case UnitModel::Q71:
    case UnitModel::Q71x: baud = 115200; break;
    default: return refuse("BuildCommDcbError: ");  // no line settings for this model on a COM port
  }
  if (!port()->configure(settingsFor(baud))) return refuse("SetCommStateError: ");
  afterOpen();
}

uint8_t SendUnitCommand(uint8_t code, uint8_t argument) {
  std::lock_guard lock(linkMutex());
  const UnitLinkState& link = unitLink();
  if (link.unitLinkOpen == 0 || link.unitHandle <= 0) return 0;
  for (const CommandStep& step : encodeUnitCommand(code, argument)) {
    if (step.kind == CommandStep::Wait) {
      WaitSeconds(kCommandWaitSeconds);
      continue;
    }
    ClearUnitError();
    WriteUnit(&step.value, 1);
  }
  return 0;
}

void ResetUnit() {
  std::lock_guard lock(linkMutex());
  const UnitLinkState& link = unitLink();
  if (link.kvType == int32_t(UnitModel::Q62x)) {
    SendUnitText(comtext::Idle);  // fails silently when no port is open
    WriteUnit(&kLineFeed, 1);
    WaitSeconds(0.5);
    PurgeUnit();
  } else if (link.kvType >= int32_t(UnitModel::Q71) && link.kvType <= int32_t(UnitModel::Q78)) {
    if (link.unitHandle <= 0 || link.unitLinkOpen != 1) return;
    SendUnitCommand(unitcmd::StreamMode, unitcmd::StreamOff);
    WaitSeconds(0.1);
    PurgeUnit();
  }
}

int32_t ReadComFrame() {
  std::lock_guard lock(linkMutex());
  UnitLinkState& link = unitLink();
  // The sync search reads at least one new byte; a frame that needs more than 99,899 reads to find
  // counts as lost step. A read that times out means the unit says nothing at all.
  constexpr int kMaxReads = 100000;
  constexpr int kSyncWithin = 99899;
  int reads = 0;
  bool silent = false;
  for (; reads < kMaxReads; ) {
    ClearUnitError();
    uint8_t byte = 0;
    if (ReadUnit(&byte, 1) != 1) {
      silent = true;
      break;
    }
    ++reads;
    link.syncByte = byte;
    if (byte == kUnitSyncByte) break;
  }
  const auto fail = [&] {
    ResetUnit();
    if (silent) PromptService::tell(QString::fromLatin1(kNotConnected));
    return 0;
  };
  if (silent || reads > kSyncWithin || link.syncByte != kUnitSyncByte) return fail();

  // The payload follows within the read time-out, or the unit has stopped.
  ClearUnitError();
  UnitPort* p = port();
  if (!p || !p->waitForBytes(kPayloadCom, std::chrono::milliseconds(100))) {
    silent = true;
    return fail();
  }
  ReadUnit(link.comPayload.data(), link.comPayload.size());
  return 1;
}

uint16_t ProbeComPorts() {
  uint16_t mask = 0;
  for (int k = 1; k <= kComPortCount; ++k)
    if (!canOpenTty(comPortPath(k).toStdString())) mask |= uint16_t(1u << (k - 1));
  return mask;
}

void CloseUnitLink() {
  std::lock_guard lock(linkMutex());
  UnitLinkState& link = unitLink();
  if (port()) WriteUnit(&kLineFeed, 1);
  closePort();
  link.unitHandle = 0;
  link.unitLinkOpen = 0;
}

void ReleaseUnitPort() {
  std::lock_guard lock(linkMutex());
  closePort();
  UnitLinkState& link = unitLink();
  link.unitHandle = 0;
  link.unitLinkOpen = 0;
}

}  // namespace kinovar
