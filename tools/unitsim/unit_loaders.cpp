/*
 * Plays the two loaders' byte protocols one host byte at a time: each onByte call takes either a
 * command or the argument byte that an earlier command announced. Image bytes go through
 * SimulatedLoader's shared store and echo. The store and the completed flag sit behind the mutex,
 * so a test thread can read programmed() and completed() while the unit's thread feeds bytes.
 */
#include "unit_loaders.h"

#include "link/program_loaders.h"

namespace kinovar::unitsim {
namespace {
// The answer to an accepted boot command, and the answer to a refused data byte or an incomplete
// download.
constexpr uint8_t kAcknowledge = 'K';
constexpr uint8_t kRefused = 'F';
}  // namespace

std::vector<uint8_t> SimulatedLoader::programmed() const {
  std::lock_guard lock(mutex_);
  return image_;
}

bool SimulatedLoader::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void SimulatedLoader::imageByte(uint8_t byte, std::vector<uint8_t>& reply) {
  // count_ is raised before the fault checks, so it is 1-based: with wrongEchoAt 3 the third image
  // byte echoes as byte XOR 0x5A, and a switch left at 0 never matches. The byte is stored even
  // when its echo is withheld or wrong.
  ++count_;
  {
    std::lock_guard lock(mutex_);
    image_.push_back(byte);
  }
  if (count_ == faults_.missingEchoAt) return;
  reply.push_back(count_ == faults_.wrongEchoAt ? uint8_t(byte ^ 0x5A) : byte);
}

void SimulatedLoader::restart() {
  count_ = 0;
  std::lock_guard lock(mutex_);
  image_.clear();
  completed_ = false;
}

void SimulatedLoader::setCompleted(bool done) {
  std::lock_guard lock(mutex_);
  completed_ = done;
}

bool ByteByByteLoader::onByte(uint8_t byte, std::vector<uint8_t>& reply) {
  switch (expect_) {
    // The byte after 'L' or 'H' is data. It is kept only once 'G' has started an image, and it
    // counts toward the page until 'P'.
    case Expect::Data:
      expect_ = Expect::Command;
      if (started_) {
        imageByte(byte, reply);
        ++pageBytes_;
      }
      return true;
    case Expect::LoaderArgument:
      expect_ = Expect::Command;
      return byte != 'P';  // ('N', 'P') ends the download; ('N', 'O') contacts the loader again
    case Expect::EndT:
      // Any byte after 'S' other than 'T' is swallowed and answers nothing.
      expect_ = Expect::Command;
      if (byte == 'T') {
        // A download is whole only if 'G' started it, 'A' ended it, no byte collected since the
        // last 'P' is left unwritten, and at least one byte came. For example, 'G' 'L' b 'A' 'S'
        // 'T' without a 'P' is refused.
        const bool whole = started_ && ended_ && pageBytes_ == 0 && count_ > 0;
        reply.push_back(whole ? loader::kDoneAnswer : kRefused);
        setCompleted(whole);
      }
      return true;
    case Expect::Command: break;
  }
  switch (byte) {
    case 'I': reply.push_back(loader::kIdentityAnswer); break;
    case 'G':
      restart();
      started_ = true;
      ended_ = false;
      pageBytes_ = 0;
      break;
    case 'L':
    case 'H': expect_ = Expect::Data; break;
    case 'P': pageBytes_ = 0; break;
    // 'A' ends the image only after 'G'.
    case 'A': ended_ = started_; break;
    case 'S': expect_ = Expect::EndT; break;
    case 'N': expect_ = Expect::LoaderArgument; break;
    default: break;  // the rest of a unit command the loader does not know
  }
  return true;
}

bool BootLoader::onByte(uint8_t byte, std::vector<uint8_t>& reply) {
  // The byte after a low-byte or high-byte command is data, never a command.
  if (dataNext_) {
    dataNext_ = false;
    if (erased_) imageByte(byte, reply);
    else reply.push_back(kRefused);  // nothing is written before the erase
    return true;
  }
  switch (byte) {
    case loader::kBootIdentify:
      reply.insert(reply.end(), loader::kBootIdentification.begin(), loader::kBootIdentification.end());
      break;
    case loader::kBootErase:
      // Erasing starts a new image and clears the bytes and the completed flag of any earlier
      // download.
      restart();
      erased_ = true;
      reply.push_back(kAcknowledge);
      break;
    case loader::kBootPageMark: reply.push_back(kAcknowledge); break;
    case loader::kBootLowByte:
    case loader::kBootHighByte: dataNext_ = true; break;
    case loader::kBootLeave:
      // Leaving counts as completed only after an erase and at least one image byte. Clearing
      // erased_ means the next visit must erase again before data is taken.
      setCompleted(erased_ && count_ > 0);
      erased_ = false;
      return false;
    default: reply.push_back(byte); break;
  }
  return true;
}

}  // namespace kinovar::unitsim
