/*
 * Drives ByteLoader and BootLoader against simulated unit loaders in the same process, and checks
 * how firmware images are loaded and named. InProcessUnit records every byte the host writes and
 * passes bytes to the simulated loader only after the host has sent 'N' then 'O'. It queues the
 * loader's replies for reads and moves a virtual clock on for waits, empty reads and yields. Each
 * transfer test contacts first, then compares the wire bytes after a marker, what the loader
 * programmed and the reported progress.
 */
#include "link/program_loaders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <deque>
#include <memory>

#include "link/firmware_image.h"
#include "link/unit_commands.h"
#include "support/temp_home.h"
#include "unit_loaders.h"

namespace kinovar::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// A unit in the same process: bytes reach its loader at once, its answers wait in a queue, and the
// clock is virtual (a read that finds nothing has waited its 100 ms time-out).
class InProcessUnit : public LoaderIo {
 public:
  // A null loader gives a unit that never enters loader mode, so nothing is ever answered.
  explicit InProcessUnit(std::shared_ptr<unitsim::ProgramLoader> loader) : loader_(std::move(loader)) {}

  Bytes wire;  // every byte written, in order
  int32_t now = 12 * 360000;

  // Expands a unit command into steps: wait steps move the virtual clock on by
  // kCommandWaitSeconds, and byte steps go through write so they can also switch the loader on.
  void command(uint8_t code, uint8_t argument) override {
    for (const CommandStep& step : encodeUnitCommand(code, argument)) {
      if (step.kind == CommandStep::Wait) wait(kCommandWaitSeconds);
      else write(step.value);
    }
  }
  void write(uint8_t byte) override {
    wire.push_back(byte);
    // In loader mode each byte goes to the simulated loader, and its reply bytes queue for read.
    // The loader's return value decides whether later bytes still reach it.
    if (inLoader_) {
      Bytes reply;
      inLoader_ = loader_->onByte(byte, reply);
      answers_.insert(answers_.end(), reply.begin(), reply.end());
    } else {
      // Loader mode starts at an 'O' that directly follows an 'N', and only if a loader exists;
      // neither of those two bytes is passed to it.
      inLoader_ = loader_ && previous_ == 'N' && byte == 'O';
      previous_ = byte;
    }
  }
  uint32_t waiting() override { return uint32_t(answers_.size()); }
  bool read(uint8_t& byte) override {
    // An empty queue stands for a read that timed out: the clock moves on by 10 hundredths, the
    // 100 ms time-out, so the host's deadlines still run out.
    if (answers_.empty()) {
      now += 10;
      return false;
    }
    byte = answers_.front();
    answers_.pop_front();
    return true;
  }
  void purge() override { answers_.clear(); }
  // Seconds become hundredths rounded to nearest, so 0.25 s adds 25.
  void wait(double seconds) override { now += int32_t(seconds * 100 + 0.5); }
  int32_t hundredths() override { return now; }
  void yield() override { ++now; }

  // The bytes written after the first `marker`.
  Bytes after(uint8_t marker) const {
    const auto at = std::find(wire.begin(), wire.end(), marker);
    return at == wire.end() ? Bytes{} : Bytes(at + 1, wire.end());
  }

 private:
  std::shared_ptr<unitsim::ProgramLoader> loader_;
  std::deque<uint8_t> answers_;
  bool inLoader_ = false;
  uint8_t previous_ = 0;
};

Bytes image(size_t size) {
  Bytes b(size);
  // Byte i holds i*7+1 modulo 256, so neighbouring bytes differ and a misplaced byte shows; byte
  // 3, for example, is 22.
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 7 + 1);
  return b;
}

TEST(ByteLoader, ContactsTheLoaderOrSaysNoContact) {
  InProcessUnit withLoader(std::make_shared<unitsim::ByteByByteLoader>());
  EXPECT_EQ(ByteLoader(withLoader).contact(), LoaderStatus::Ready);
  InProcessUnit without(nullptr);
  EXPECT_EQ(ByteLoader(without).contact(), LoaderStatus::NoContact);
  // The boot loader never answers 'B'.
  InProcessUnit wrongLoader(std::make_shared<unitsim::BootLoader>());
  EXPECT_EQ(ByteLoader(wrongLoader).contact(), LoaderStatus::NoContact);
}

// 128 bytes: L/H pairs, no page write in between, one page write before the end sequence.
TEST(ByteLoader, AWholePageGoesOutAsPairsThenOnePageWriteAndTheEnd) {
  auto loader = std::make_shared<unitsim::ByteByByteLoader>();
  InProcessUnit unit(loader);
  ByteLoader host(unit);
  ASSERT_EQ(host.contact(), LoaderStatus::Ready);
  const Bytes data = image(128);
  std::vector<LoaderStatus> seen;
  EXPECT_EQ(host.transfer(data, [&](const LoaderProgress& p) { seen.push_back(p.status); }),
            LoaderStatus::Complete);
  Bytes expected;
  // Even offsets go out after 'L' and odd ones after 'H', each image byte behind its marker.
  for (size_t i = 0; i < data.size(); ++i) expected.insert(expected.end(), {uint8_t(i % 2 ? 'H' : 'L'), data[i]});
  expected.insert(expected.end(), {'P', 'A', 'S', 'T', 'N', 'P'});
  EXPECT_EQ(unit.after('G'), expected);
  EXPECT_EQ(loader->programmed(), data);
  EXPECT_TRUE(loader->completed());
  EXPECT_EQ(seen.front(), LoaderStatus::Programming);
  EXPECT_EQ(seen.back(), LoaderStatus::Complete);
}

TEST(ByteLoader, ThePageIsWrittenBeforeTheNextPageBegins) {
  for (const size_t size : {size_t(129), size_t(256), size_t(1000)}) {
    auto loader = std::make_shared<unitsim::ByteByByteLoader>();
    InProcessUnit unit(loader);
    ByteLoader host(unit);
    ASSERT_EQ(host.contact(), LoaderStatus::Ready);
    const Bytes data = image(size);
    EXPECT_EQ(host.transfer(data), LoaderStatus::Complete) << size;
    EXPECT_EQ(loader->programmed(), data) << size;
    const Bytes sent = unit.after('G');
    // Each image byte takes two bytes on the wire; a page write follows every 128 of them.
    EXPECT_EQ(sent[2 * 128], 'P') << size;
    // From 129 bytes up, the 'P' sits at offset 256, and the next pair starts with 'L' for image
    // byte 128.
    EXPECT_EQ(sent[2 * 128 + 1], 'L') << size;
    const size_t pages = (size + 127) / 128;
    // For 129 bytes this is 258 pair bytes, 2 page writes and 5 trailing bytes, 265 in all.
    EXPECT_EQ(sent.size(), 2 * size + pages + 5) << size;  // then A, S T, N P
  }
}

TEST(BootLoader, ReadsTheIdentificationWord) {
  InProcessUnit unit(std::make_shared<unitsim::BootLoader>());
  std::string received;
  EXPECT_EQ(BootLoader(unit).contact(&received), LoaderStatus::Ready);
  // contact fills the string with the identification the boot loader sends; against the byte
  // loader it gives NoContact.
  EXPECT_EQ(received, loader::kBootIdentification);
  InProcessUnit wrongLoader(std::make_shared<unitsim::ByteByByteLoader>());
  EXPECT_EQ(BootLoader(wrongLoader).contact(&received), LoaderStatus::NoContact);
}

// 130 bytes: a page mark before the word at offset 128, another after the last word, then 'X'.
TEST(BootLoader, PageMarksAtEvery128BytesAndAtTheEnd) {
  auto loader = std::make_shared<unitsim::BootLoader>();
  InProcessUnit unit(loader);
  BootLoader host(unit);
  ASSERT_EQ(host.contact(), LoaderStatus::Ready);
  const Bytes data = image(130);
  LoaderProgress last;
  EXPECT_EQ(host.transfer(data, [&](const LoaderProgress& p) { last = p; }), LoaderStatus::Complete);
  Bytes expected;
  for (size_t i = 0; i < data.size(); i += 2) {
    // A mark 'm' comes before the word at offset 128, never before the first word. Each two-byte
    // word goes out as 'c' with its first byte and 'C' with its second.
    if (i == 128) expected.push_back('m');
    expected.insert(expected.end(), {'c', data[i], 'C', data[i + 1]});
  }
  expected.insert(expected.end(), {'m', 'X'});
  EXPECT_EQ(unit.after('e'), expected);
  EXPECT_EQ(loader->programmed(), data);
  EXPECT_TRUE(loader->completed());
  EXPECT_EQ(last.bytesTransferred, 130u);
  EXPECT_EQ(last.errors, 0u);
}

// A wrong or missing echo ends either download with an error status, never "Complete"; the boot
// loader is not left, so the unit never starts a half-written program.
TEST(ProgramLoaders, AWrongOrMissingEchoStopsTheDownload) {
  struct Case {
    const char* name;
    bool boot;
    unitsim::LoaderFaults faults;
    LoaderStatus status;
  };
  // The case names tell the two faults apart: wrong echo for the first field, no echo for the
  // second. In both, the simulated loader ends up holding exactly five programmed bytes.
  const Case cases[] = {
      {"byte loader, wrong echo", false, {5, 0}, LoaderStatus::VerifyError},
      {"byte loader, no echo", false, {0, 5}, LoaderStatus::TimeoutError},
      {"boot loader, wrong echo", true, {5, 0}, LoaderStatus::VerifyError},
      {"boot loader, no echo", true, {0, 5}, LoaderStatus::TimeoutError},
  };
  for (const Case& c : cases) {
    std::shared_ptr<unitsim::SimulatedLoader> loader;
    if (c.boot) loader = std::make_shared<unitsim::BootLoader>(c.faults);
    else loader = std::make_shared<unitsim::ByteByByteLoader>(c.faults);
    InProcessUnit unit(loader);
    LoaderProgress last;
    const auto observe = [&](const LoaderProgress& p) { last = p; };
    LoaderStatus status;
    if (c.boot) {
      BootLoader host(unit);
      ASSERT_EQ(host.contact(), LoaderStatus::Ready) << c.name;
      status = host.transfer(image(300), observe);
    } else {
      ByteLoader host(unit);
      ASSERT_EQ(host.contact(), LoaderStatus::Ready) << c.name;
      status = host.transfer(image(300), observe);
    }
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(last.status, c.status) << c.name;
    EXPECT_EQ(loader->programmed().size(), 5u) << c.name;  // nothing after the failed byte
    EXPECT_FALSE(loader->completed()) << c.name;
    if (c.boot) {
      EXPECT_EQ(last.errors, 1u) << c.name;
      // A failed boot-loader download sends no 'X' and counts the failed word as one error.
      EXPECT_EQ(std::count(unit.wire.begin(), unit.wire.end(), 'X'), 0) << c.name;
    }
  }
}

// A loader that takes every byte but refuses the image at the end.
class RefusingLoader : public unitsim::ProgramLoader {
 public:
  // Echoes the byte after each 'L' or 'H', and outside data answers 'I' with 'B' and 'T' with 'F'.
  // So contact succeeds, but the image is refused at the end.
  bool onByte(uint8_t byte, Bytes& reply) override {
    if (data_) reply.push_back(byte);
    if (byte == 'I' && !data_) reply.push_back('B');
    if (byte == 'T' && !data_) reply.push_back('F');
    // data_ is set only for the byte right after a marker, so an image byte equal to 'L' or 'H' is
    // not taken as a marker.
    data_ = !data_ && (byte == 'L' || byte == 'H');
    return true;
  }

 private:
  bool data_ = false;
};

TEST(ByteLoader, AnImageTheLoaderRefusesAtTheEndFails) {
  InProcessUnit unit(std::make_shared<RefusingLoader>());
  ByteLoader host(unit);
  ASSERT_EQ(host.contact(), LoaderStatus::Ready);
  EXPECT_EQ(host.transfer(image(10)), LoaderStatus::Failed);
  EXPECT_TRUE(unit.after('T').empty());  // no ('N', 'P') after a refused image
}

TEST(FirmwareImage, IsCheckedBeforeAnythingIsSent) {
  TempHome home;
  const auto file = [&](const char* name, size_t size) {
    const QString path = home.path(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const Bytes data = image(size);
    f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
    return path.toStdString();
  };
  struct Case {
    const char* name;
    std::string path;
    FirmwareLoader loader;
    FirmwareProblem problem;
    size_t sent;
  };
  const Case cases[] = {
      {"missing", home.path("none.bin").toStdString(), FirmwareLoader::Boot, FirmwareProblem::Unreadable, 0},
      {"folder", home.root().toStdString(), FirmwareLoader::Boot, FirmwareProblem::Unreadable, 0},
      {"empty", file("kvq0.bin", 0), FirmwareLoader::ByteByByte, FirmwareProblem::Empty, 0},
      {"too large", file("kvqbig.bin", kMaxFirmwareBytes + 1), FirmwareLoader::Boot, FirmwareProblem::TooLarge, 0},
      {"largest", file("kvqmax.bin", kMaxFirmwareBytes), FirmwareLoader::Boot, FirmwareProblem::None, kMaxFirmwareBytes},
      {"odd, boot loader", file("kvqodd.bin", 129), FirmwareLoader::Boot, FirmwareProblem::None, 130},
      {"odd, byte loader", file("kvqodd1.bin", 129), FirmwareLoader::ByteByByte, FirmwareProblem::None, 129},
  };
  for (const Case& c : cases) {
    FirmwareImage loaded;
    EXPECT_EQ(loadFirmwareImage(c.path, c.loader, loaded), c.problem) << c.name;
    // With a problem nothing is kept. An odd image for the boot loader grows by one byte to 130,
    // while the byte loader keeps 129.
    EXPECT_EQ(loaded.bytes.size(), c.sent) << c.name;
  }
  FirmwareImage odd;
  loadFirmwareImage(home.path("kvqodd.bin").toStdString(), FirmwareLoader::Boot, odd);
  const Bytes data = image(129);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), odd.bytes.begin()));  // the last byte kept
  // The added byte is kFirmwarePadByte, while fileSize still gives the file's own length.
  EXPECT_EQ(odd.bytes.back(), kFirmwarePadByte);
  EXPECT_EQ(odd.fileSize, 129u);
}

TEST(FirmwareImage, TheNameMustHoldTheUnitsMarkerAnywhereInThePath) {
  // Upper-case and lower-case markers both pass, and an empty path fails.
  EXPECT_TRUE(firmwareNameValid("/home/u/KVQ75x_831.BIN"));
  EXPECT_TRUE(firmwareNameValid("/home/u/kvq/update.bin"));  // the folder's name counts too
  EXPECT_FALSE(firmwareNameValid("/home/u/update.bin"));
  EXPECT_FALSE(firmwareNameValid(""));
}

}  // namespace
}  // namespace kinovar::testing
