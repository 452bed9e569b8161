// The program loaders and the communication monitors on the unit link.
#include "link/comm_monitor.h"
#include "link/frame_reader.h"
#include "link/link_clock.h"
#include "link/program_loaders.h"
#include "link/unit_link.h"

namespace kinovar {
namespace {

class UnitLinkLoaderIo final : public LoaderIo {
 public:
  void command(uint8_t code, uint8_t argument) override { SendUnitCommand(code, argument); }
  void write(uint8_t byte) override {
    ClearUnitError();
    WriteUnit(&byte, 1);
  }
  uint32_t waiting() override { return ClearUnitError(); }
  bool read(uint8_t& byte) override { return ReadUnit(&byte, 1) == 1; }
  void purge() override { PurgeUnit(); }
  void wait(double seconds) override { WaitSeconds(seconds); }
  int32_t hundredths() override { return linkClock().hundredths(); }
  void yield() override { linkClock().yield(); }
};

class UnitLinkMonitorSource final : public CommMonitor::Source {
 public:
  uint32_t waiting() override { return ClearUnitError(); }
  size_t read(uint8_t* data, size_t size) override {
    const size_t n = ReadUnit(data, size);
    if (size == 1 && n == 1) unitLink().syncByte = data[0];
    return n;
  }
};

class UnitLinkByteSource final : public ByteSource {
 public:
  Take take(uint8_t* data, size_t max) override {
    const uint32_t waiting = ClearUnitError();
    const uint32_t errors = unitLink().lineStatus.errors;
    Take taken;
    taken.bytes = ReadUnitQueued(data, max, &taken.generation);
    taken.lost = (errors & LineLost) != 0 && waiting == 0;  // the bytes it sent before come first
    taken.overrun = (errors & LineOverrun) != 0;
    return taken;
  }
  uint64_t generation() override { return UnitReceiveGeneration(); }
};

}  // namespace

ByteSource& unitLinkSource() {
  static UnitLinkByteSource source;
  return source;
}

CommMonitor::Source& unitLinkMonitorSource() {
  static UnitLinkMonitorSource source;
  return source;
}

LoaderIo& unitLinkLoaderIo() {
  static UnitLinkLoaderIo io;
  return io;
}

}  // namespace kinovar
