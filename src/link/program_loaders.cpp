/*
 * Runs the byte-by-byte loader and the boot loader over LoaderIo, with fixed pauses and polled
 * answers. Every time-out is measured on the io's hundredths-of-a-second clock, which wraps at
 * midnight. Progress goes to an optional observer through Reporter, which also records the final
 * status. Each loader checks cancellation before every byte or word and reports Cancelled rather
 * than a time-out when the user stopped it.
 */
#include "link/program_loaders.h"

#include "link/unit_commands.h"
#include "platform/shown_text.h"

namespace kinovar {
namespace {

// 24 h × 3600 s × 100 hundredths.
constexpr int32_t kHundredthsPerDay = 8640000;
// What an odd image's missing last byte is sent as: the value of erased flash.
constexpr uint8_t kErasedByte = 0xFF;

int32_t since(int32_t start, int32_t now) {
  // For example, start 8639990 and now 10 gives (10 − 8639990 + 8640000) % 8640000 = 20
  // hundredths.
  return (now - start + kHundredthsPerDay) % kHundredthsPerDay;  // across midnight too
}

// Polls until `count` bytes are waiting or the time-out has passed.
bool pollFor(LoaderIo& io, uint32_t count, int32_t timeoutHundredths) {
  const int32_t start = io.hundredths();
  // Cancellation is checked before the time-out. The test is strictly greater, so a poll exactly
  // at the limit goes on once more.
  while (io.waiting() < count) {
    if (io.cancelled()) return false;
    if (since(start, io.hundredths()) > timeoutHundredths) return false;
    io.yield();
  }
  return true;
}

// Holds the observer by reference; end() stores the final status in the progress, reports once
// more and passes the status back.
struct Reporter {
  const LoaderObserver& observer;
  LoaderProgress progress;

  void operator()() const {
    if (observer) observer(progress);
  }
  LoaderStatus end(LoaderStatus status) {
    progress.status = status;
    (*this)();
    return status;
  }
};

}  // namespace

const char* loaderStatusText(LoaderStatus status) {
  switch (status) {
    case LoaderStatus::Blank: return "";
    case LoaderStatus::Wait: return shownText("Wait...");
    case LoaderStatus::Ready: return shownText("Ready");
    case LoaderStatus::NoContact: return shownText("No contact");
    case LoaderStatus::Programming: return shownText("Programming...");
    case LoaderStatus::Checking: return shownText("Checking..");
    case LoaderStatus::Complete: return shownText("Complete");
    case LoaderStatus::Failed: return shownText("Failed!");
    case LoaderStatus::TimeoutError: return shownText("Timeout error!");
    case LoaderStatus::VerifyError: return shownText("Verify error!");
    case LoaderStatus::Cancelled: return shownText("Cancelled");
  }
  return "";
}

// ---------------------------------------------------------------------------------------------

LoaderStatus ByteLoader::contact() {
  io_.wait(2.0);
  io_.command(unitcmd::Loader, 'O');
  io_.wait(1.0);
  io_.purge();
  io_.command(unitcmd::IdentifyLoader, 0);
  io_.wait(1.0);
  if (io_.cancelled()) return LoaderStatus::Cancelled;
  uint8_t answer = 0;
  // No byte within the read time-out, or any byte other than the identity answer, counts as
  // NoContact.
  if (io_.read(answer) && answer == loader::kIdentityAnswer) return LoaderStatus::Ready;
  return LoaderStatus::NoContact;
}

bool ByteLoader::awaitEcho(uint8_t& echo) {
  return pollFor(io_, 1, kEchoTimeoutHundredths) && io_.read(echo);
}

LoaderStatus ByteLoader::transfer(std::span<const uint8_t> image, const LoaderObserver& observer) {
  io_.command(unitcmd::StartProgramming, 0);
  io_.wait(2.0);
  io_.purge();
  io_.purge();

  Reporter report{observer, {LoaderStatus::Programming, image.size(), 0, 0}};
  report();
  size_t& transferred = report.progress.bytesTransferred;
  size_t pageMark = 0;
  for (const uint8_t byte : image) {
    if (io_.cancelled()) return report.end(LoaderStatus::Cancelled);
    // Progress is handed on before bytes 1, 25, 49 and so on, counting what was sent so far.
    if (transferred % kProgressEvery == 0) report();
    // At 128, 256 and so on bytes sent, the page is written before the next byte goes out.
    if (transferred != 0 && transferred % loader::kPageBytes == 0) {
      io_.command(unitcmd::WritePage, 0);
      pageMark = transferred;
      io_.wait(0.2);
    }
    ++transferred;
    // The count is raised first, so the first byte goes as OddImageByte.
    io_.command(transferred % 2 == 1 ? unitcmd::OddImageByte : unitcmd::EvenImageByte, byte);
    uint8_t echo = 0;
    if (!awaitEcho(echo)) return report.end(io_.cancelled() ? LoaderStatus::Cancelled : LoaderStatus::TimeoutError);
    if (echo != byte) return report.end(LoaderStatus::VerifyError);
  }
  // An empty image returns without a final report, so the observer last saw Programming.
  if (image.empty()) return LoaderStatus::Programming;  // nothing was sent after 'G'

  report.progress.status = LoaderStatus::Checking;
  report();
  if (transferred != pageMark) io_.command(unitcmd::WritePage, 0);
  io_.wait(0.5);
  io_.command(unitcmd::EndImage, 0);
  io_.wait(1.0);
  io_.command(unitcmd::EndDownload, 0);
  io_.wait(1.0);
  uint8_t answer = 0;
  // A missing answer or any other byte gives Failed; the loader's 'P' command is sent only after
  // the done answer.
  if (!io_.read(answer) || answer != loader::kDoneAnswer) return report.end(LoaderStatus::Failed);
  io_.command(unitcmd::Loader, 'P');
  return report.end(LoaderStatus::Complete);
}

// ---------------------------------------------------------------------------------------------

LoaderStatus BootLoader::contact(std::string* received) {
  io_.wait(0.5);
  io_.command(unitcmd::Loader, 'O');
  io_.wait(0.5);
  io_.purge();
  io_.wait(2.0);
  if (io_.cancelled()) return LoaderStatus::Cancelled;
  io_.write(loader::kBootIdentify);
  const size_t size = loader::kBootIdentification.size();
  // The poll result is ignored: whatever bytes came, up to seven, are read. A shorter word never
  // equals the identification, so it gives NoContact.
  pollFor(io_, uint32_t(size), kAnswerTimeoutHundredths);
  std::string word;
  uint8_t byte = 0;
  while (word.size() < size && io_.read(byte)) word.push_back(char(byte));
  // received gets the word as read, even when it is partial.
  if (received) *received = word;
  return word == loader::kBootIdentification ? LoaderStatus::Ready : LoaderStatus::NoContact;
}

bool BootLoader::awaitAnswer(uint8_t& answer) {
  const bool came = pollFor(io_, 1, kAnswerTimeoutHundredths) && io_.read(answer);
  // The queue is emptied after every answer, so an extra byte is never taken as the next answer.
  io_.purge();
  return came;
}

bool BootLoader::sendChar(uint8_t byte, uint8_t& answer) {
  io_.write(byte);
  return awaitAnswer(answer);
}

LoaderStatus BootLoader::transfer(std::span<const uint8_t> image, const LoaderObserver& observer) {
  // Rounded up to whole words: a 5-byte image counts as 6 bytes to transfer.
  Reporter report{observer, {LoaderStatus::Programming, (image.size() + 1) / 2 * 2, 0, 0}};
  uint8_t answer = 0;
  // An answer that did not come: the unit's, or the user stopped waiting.
  const auto timedOut = [this] { return io_.cancelled() ? LoaderStatus::Cancelled : LoaderStatus::TimeoutError; };
  io_.write(loader::kBootErase);
  if (!awaitAnswer(answer)) return report.end(timedOut());

  size_t& transferred = report.progress.bytesTransferred;
  // Sends one byte after its command and checks the echo; false stops the transfer.
  const auto put = [&](uint8_t command, uint8_t byte, LoaderStatus& failure) {
    io_.write(command);
    io_.write(byte);
    if (!awaitAnswer(answer)) failure = timedOut();
    else if (answer != byte) failure = LoaderStatus::VerifyError;
    else return true;
    // A cancelled transfer adds no error; a time-out or a wrong echo adds one.
    if (failure != LoaderStatus::Cancelled) ++report.progress.errors;
    return false;
  };
  for (size_t at = 0; at < image.size(); at += 2) {
    if (io_.cancelled()) return report.end(LoaderStatus::Cancelled);
    report();
    // transferred grows by 2 per word, so a page mark goes out before the word that starts at byte
    // 128, 256 and so on.
    if (transferred != 0 && transferred % loader::kPageBytes == 0) {
      io_.write(loader::kBootPageMark);
      if (!awaitAnswer(answer)) return report.end(timedOut());
    }
    const uint8_t low = image[at];
    // An odd-sized image pads its last word: with 5 bytes, image[4] goes as the low byte and
    // kErasedByte as the high byte.
    const uint8_t high = at + 1 < image.size() ? image[at + 1] : kErasedByte;
    LoaderStatus failure = LoaderStatus::Blank;
    if (!put(loader::kBootLowByte, low, failure) || !put(loader::kBootHighByte, high, failure))
      return report.end(failure);
    transferred += 2;
  }
  report.progress.status = LoaderStatus::Checking;
  report();
  // The closing page mark is always sent, even when the image ends on a page boundary.
  io_.write(loader::kBootPageMark);
  if (!awaitAnswer(answer)) return report.end(timedOut());
  // Reached only when every word was echoed; each failure returns earlier without leaving the
  // loader.
  leave();
  return report.end(LoaderStatus::Complete);
}

}  // namespace kinovar
