// The two program loaders of the USB unit, as protocols without windows:
//
//  - ByteLoader: the older unit's loader. Every image byte goes out as a command ('L' for the odd,
//    'H' for the even bytes) and comes back as an echo; 'P' writes the page of 128 bytes collected.
//  - BootLoader: the newer unit's boot loader, fed 16-bit words as a low ('c') and a high ('C')
//    byte, each echoed; 'm' marks a page every 128 bytes, 'X' leaves the loader.
//
// Both talk through LoaderIo, so the firmware windows run them on the unit link and tests on an
// in-process unit. Every wait runs on the io's clock (the link clock in the program).
// Plain C++ without Qt; the simulated unit shares the wire constants below.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "link/link_worker.h"

namespace kinovar {

namespace loader {
// Byte-by-byte loader: its answers.
inline constexpr uint8_t kIdentityAnswer = 'B';  // the answer to 'I' (command 'y')
inline constexpr uint8_t kDoneAnswer = 'A';      // the answer to 'S' 'T' after a good image
// Boot loader: the bytes the host writes.
inline constexpr uint8_t kBootIdentify = 'S';
inline constexpr uint8_t kBootErase = 'e';
inline constexpr uint8_t kBootPageMark = 'm';
inline constexpr uint8_t kBootLowByte = 'c';
inline constexpr uint8_t kBootHighByte = 'C';
inline constexpr uint8_t kBootLeave = 'X';
// The boot loader's answer to 'S': its identification word, seven characters.
inline constexpr std::string_view kBootIdentification = "KVBOOT5";
// Both loaders write a page every this many image bytes.
inline constexpr size_t kPageBytes = 128;
}  // namespace loader

// The statuses a download window shows, in the words it shows them (translated).
enum class LoaderStatus {
  Blank,
  Wait,          // "Wait..."
  Ready,         // "Ready"
  NoContact,     // "No contact"
  Programming,   // "Programming..."
  Checking,      // "Checking.."
  Complete,      // "Complete"
  Failed,        // "Failed!"
  TimeoutError,  // "Timeout error!"
  VerifyError,   // "Verify error!"
  Cancelled,     // "Cancelled": the user stopped the transfer
};
const char* loaderStatusText(LoaderStatus status);
// Whether a transfer that ended in this status put a whole, verified image into the unit.
inline bool loaderSucceeded(LoaderStatus status) { return status == LoaderStatus::Complete; }

// What a loader needs of the link.
class LoaderIo {
 public:
  virtual ~LoaderIo() = default;
  // A unit command (SendUnitCommand), with its pauses between bytes.
  virtual void command(uint8_t code, uint8_t argument) = 0;
  virtual void write(uint8_t byte) = 0;
  // Bytes waiting in the receive queue (the clear-error call).
  virtual uint32_t waiting() = 0;
  // Reads one waiting byte; false when none came within the read time-out.
  virtual bool read(uint8_t& byte) = 0;
  virtual void purge() = 0;
  // Waits on the clock.
  virtual void wait(double seconds) = 0;
  // The clock in hundredths of a second since midnight, and a pause while polling.
  virtual int32_t hundredths() = 0;
  virtual void yield() = 0;
  // Whether the user has cancelled: a loader stops at the next byte and says Cancelled.
  virtual bool cancelled() { return false; }
};

// How far a transfer has got; handed to the window as it goes.
struct LoaderProgress {
  LoaderStatus status = LoaderStatus::Blank;
  size_t bytesToTransfer = 0;
  size_t bytesTransferred = 0;
  size_t errors = 0;  // boot loader: bytes whose echo was wrong or missing
};
using LoaderObserver = std::function<void(const LoaderProgress&)>;

// The loader of the older unit.
class ByteLoader {
 public:
  // An echo must come within this time.
  static constexpr int32_t kEchoTimeoutHundredths = 100;
  // The progress is handed on every this many bytes.
  static constexpr size_t kProgressEvery = 24;

  explicit ByteLoader(LoaderIo& io) : io_(io) {}

  // Wakes the loader and asks it who it is: Ready when it answers, else NoContact.
  LoaderStatus contact();
  // Sends the image and ends the download; the status it ended in. Stops at the first missing or
  // wrong echo. An empty image sends nothing.
  LoaderStatus transfer(std::span<const uint8_t> image, const LoaderObserver& observer = {});

 private:
  bool awaitEcho(uint8_t& echo);

  LoaderIo& io_;
};

// The boot loader of the newer unit.
class BootLoader {
 public:
  // An answer of the boot loader must come within this time. It stands in for the old polling
  // limit, whose length in seconds depended on the machine; the erase takes the longest.
  static constexpr int32_t kAnswerTimeoutHundredths = 500;

  explicit BootLoader(LoaderIo& io) : io_(io) {}

  // Wakes the boot loader and reads its identification word into received: Ready when it is
  // the loader's, else NoContact.
  LoaderStatus contact(std::string* received = nullptr);
  // Erases and programs the image (an even number of bytes: low byte first), then leaves the
  // loader. Stops at the first missing or wrong echo and then stays in the loader, so the unit
  // never runs a partly loaded program.
  LoaderStatus transfer(std::span<const uint8_t> image, const LoaderObserver& observer = {});
  // Writes one byte and waits for the answer ("Send char").
  bool sendChar(uint8_t byte, uint8_t& answer);
  // Leaves the loader.
  void leave() { io_.write(loader::kBootLeave); }

  // The wait for one answer byte: reads it into answer and empties the receive queue; false when
  // none came in time.
  bool awaitAnswer(uint8_t& answer);

 private:
  LoaderIo& io_;
};

// The progress of a loader running on the link worker, as the window's timer reads it.
class SharedLoaderProgress {
 public:
  void set(const LoaderProgress& progress) {
    std::lock_guard lock(mutex_);
    progress_ = progress;
  }
  LoaderProgress get() const {
    std::lock_guard lock(mutex_);
    return progress_;
  }
  void setStatus(LoaderStatus status) {
    std::lock_guard lock(mutex_);
    progress_.status = status;
  }

 private:
  mutable std::mutex mutex_;
  LoaderProgress progress_;
};

// Runs a loader on the link worker: `run` gets the unit link as a LoaderIo (its waits on the link
// clock; Cancel through the ticket) and tells `progress` how far it got; the status it ends in is
// the progress's last status.
LinkTicket runLoaderOnLink(const char* name, std::function<LoaderStatus(LoaderIo&)> run,
                           std::shared_ptr<SharedLoaderProgress> progress);

}  // namespace kinovar
