// The unit link as the frame readers and the program loaders see it.
#include "link/frame_reader.h"
#include "link/link_clock.h"
#include "link/link_plan.h"
#include "link/link_port.h"
#include "link/program_loaders.h"
#include "link/unit_link.h"

namespace kinovar {
namespace {

class UnitLinkByteSource final : public ByteSource {
 public:
  Take take(uint8_t* data, size_t max) override {
    const uint32_t waiting = ClearUnitError();
    const uint32_t errors = unitLink().lineStatus.errors;
    Take taken;
    taken.bytes = ReadUnitQueued(data, max, &taken.generation, &arrivals_);
    taken.arrivals = arrivals_;
    taken.lost = (errors & LineLost) != 0 && waiting == 0;  // the bytes it sent before come first
    taken.overrun = (errors & LineOverrun) != 0;
    taken.overrunAfter = unitLink().lineStatus.waitingBeforeOverrun;
    return taken;
  }
  uint64_t generation() override { return UnitReceiveGeneration(); }

 private:
  std::vector<ByteArrival> arrivals_;
};

// A loader's view of the link from inside a job of the worker: it writes and waits there, and
// reads what the port received.
class JobLoaderIo final : public LoaderIo {
 public:
  explicit JobLoaderIo(LinkJob& job) : job_(job) {}

  void command(uint8_t code, uint8_t argument) override { runUnitCommand(job_, code, argument); }
  void write(uint8_t byte) override { writeUnitByte(byte); }
  uint32_t waiting() override {
    const std::shared_ptr<UnitPort> port = linkport::current();
    return port ? uint32_t(port->bytesWaiting()) : 0;
  }
  bool read(uint8_t& byte) override {
    const std::shared_ptr<UnitPort> port = linkport::current();
    return port && port->read(&byte, 1) == 1;
  }
  void purge() override { linkport::purge(); }
  void wait(double seconds) override { job_.wait(seconds); }
  int32_t hundredths() override { return linkClock().hundredths(); }
  void yield() override { linkClock().yield(); }
  bool cancelled() override { return job_.cancelled(); }

 private:
  LinkJob& job_;
};

}  // namespace

ByteSource& unitLinkSource() {
  static UnitLinkByteSource source;
  return source;
}

LinkTicket runLoaderOnLink(const char* name, std::function<LoaderStatus(LoaderIo&)> run,
                           std::shared_ptr<SharedLoaderProgress> progress) {
  return runOnLink(name, [run = std::move(run), progress = std::move(progress)](LinkJob& job) {
    JobLoaderIo io(job);
    const LoaderStatus status = run(io);
    progress->setStatus(status);
    return status == LoaderStatus::Cancelled ? LinkOutcome::Cancelled : LinkOutcome::Done;
  });
}

}  // namespace kinovar
