/*
 * Drives FirmwareDownloadWindow against a simulated USB unit whose program loader records the
 * bytes it receives. Each test opens the link, writes an image file through imageFile, chooses it,
 * and lets settle() drain the link worker and the event queue. It then scripts the answer to the
 * confirmation prompt before calling startTransfer. Transfers that must succeed switch to
 * LoadFollowingClock so that a late answer is not read as a timeout, while the other tests keep
 * the fixture's fast clock. Checks read the window's labels, buttons and status, the prompts
 * shown, and what the loader was programmed with.
 */
#include "link_windows/firmware_download_window.h"

#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <mutex>

#include "link_windows/link_windows.h"
#include "platform/prompt.h"
#include "unit_loaders.h"
#include "window_link_fixture.h"

namespace kinovar::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Time moves only in yields: half a hundredth for a yield that came after its millisecond, at most
// one hundredth however long the yield took.
class LoadFollowingClock : public LinkClock {
 public:
  // Starts the reading at noon (12 hours of 360000 hundredths) and wraps it at 8640000, the
  // hundredths in a day. The fractional part of now_ is dropped, so two yields of half a hundredth
  // move the reading by one.
  int32_t hundredths() override {
    // Both methods take the mutex, so hundredths can be read from one thread while another thread
    // yields.
    std::lock_guard lock(mutex_);
    return int32_t(12 * 360000 + int64_t(now_)) % 8640000;
  }
  void yield() override {
    // The sleep comes first, so each yield lasts at least a millisecond of wall time before it is
    // measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard lock(mutex_);
    const auto at = std::chrono::steady_clock::now();
    // Measured from the end of the previous yield, so time spent working between yields counts as
    // well as the sleep itself.
    const double ms = std::chrono::duration<double, std::milli>(at - last_).count();
    // Half a hundredth per wall millisecond is one hundredth per 2 ms, five times the wall clock.
    // The cap holds a 30 ms stall to one hundredth, which is 10 ms of link time and slower than
    // the wall.
    now_ += std::min(ms / 2, 1.0);
    last_ = at;
  }

 private:
  std::mutex mutex_;
  // Link time in hundredths, kept fractional so that steps smaller than a hundredth add up.
  double now_ = 0;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

class FirmwareWindowTest : public WindowLinkTest {
 protected:
  // Writes size bytes of the pattern i*13+5 (byte 20 is 265, kept as 9) and keeps the same bytes
  // in image, which each call replaces, so tests can compare what a loader received against it. A
  // size of 0 leaves an empty file.
  QString imageFile(const QString& name, size_t size) {
    const QString path = home.path(name);
    QFile f(path);
    // A failed open only records a test failure, and the write is still attempted.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    image.resize(size);
    for (size_t i = 0; i < size; ++i) image[i] = uint8_t(i * 13 + 5);
    f.write(reinterpret_cast<const char*>(image.data()), qint64(size));
    return path;
  }
  // A USB unit whose loader is `loader`.
  std::unique_ptr<unitsim::SimulatedUnit> unitWith(std::shared_ptr<unitsim::ProgramLoader> loader) {
    unitsim::Options options;
    options.loader = std::move(loader);
    return openUsb(std::move(options), 5);
  }
  // A transfer that must succeed runs on a clock that never outruns the unit: five times the wall
  // clock while yields come on time, at most the wall clock when a loaded machine holds the threads
  // back, so a unit that answers late is not taken for one that stopped answering.
  void onALoadFollowingClock() { setLinkClock(&following); }

  // The bytes written by the most recent imageFile call.
  Bytes image;
  // Installed only by onALoadFollowingClock; otherwise the fixture's fast clock stays in place.
  LoadFollowingClock following;
};

// A 130-byte image goes through the byte loader after one Yes. The loader then holds exactly the
// image, the window shows Complete with all 130 bytes counted, Start is disabled and Close
// enabled, and the chosen path is remembered for this loader kind.
TEST_F(FirmwareWindowTest, TheByteLoaderTakesAConfirmedImage) {
  onALoadFollowingClock();
  auto loader = std::make_shared<unitsim::ByteByByteLoader>();
  auto unit = unitWith(loader);
  ScriptedPrompts prompts;
  FirmwareDownloadWindow window(FirmwareLoader::ByteByByte);
  ASSERT_EQ(finish(window.openLink()), LinkOutcome::Done);
  // The file is chosen before the transfer, because choosing it is what moves the window to Ready
  // and enables Start.
  const QString path = imageFile(QStringLiteral("kvq71_831.bin"), 130);
  window.chooseFile(path);
  settle();
  EXPECT_EQ(text(&window, "STATUS"), QStringLiteral("Ready"));
  EXPECT_TRUE(child<QPushButton>(&window, "BUTTONSTART")->isEnabled());

  // Queues the answer to the confirmation that startTransfer shows before anything is sent.
  prompts.then(ButtonYes);
  window.startTransfer();
  settle();
  EXPECT_EQ(window.status(), LoaderStatus::Complete);
  EXPECT_EQ(text(&window, "STATUS"), QStringLiteral("Complete"));
  EXPECT_EQ(text(&window, "BYTESTRANSFERRED"), QStringLiteral("130"));
  EXPECT_EQ(loader->programmed(), image);
  EXPECT_TRUE(loader->completed());
  ASSERT_EQ(prompts.shown().size(), 1u);  // the confirmation, and no message at page ends
  EXPECT_TRUE(prompts.shown()[0].text.contains(path));
  EXPECT_TRUE(prompts.shown()[0].text.contains(QStringLiteral("Q75x")));
  EXPECT_TRUE(child<QPushButton>(&window, "BUTTONCLOSE")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&window, "BUTTONSTART")->isEnabled());
  EXPECT_EQ(FirmwareDownloadWindow::chosenFile(FirmwareLoader::ByteByByte), path);
}

// The boot loader takes the image in an even length: the 131 bytes become 132 to transfer, with
// kFirmwarePadByte added after the image's own last byte.
TEST_F(FirmwareWindowTest, TheBootLoaderGetsAnOddImageWithItsLastByteKept) {
  onALoadFollowingClock();
  auto loader = std::make_shared<unitsim::BootLoader>();
  auto unit = unitWith(loader);
  ScriptedPrompts prompts;
  FirmwareDownloadWindow window(FirmwareLoader::Boot);
  ASSERT_EQ(finish(window.openLink()), LinkOutcome::Done);
  window.chooseFile(imageFile(QStringLiteral("kvq5.bin"), 131));
  settle();
  // Once the file is chosen, the window shows the first seven characters of the loader's
  // identification.
  EXPECT_EQ(text(&window, "RECEIVEDTEXT"), QString::fromLatin1(loader::kBootIdentification.data(), 7));
  prompts.then(ButtonYes);
  window.startTransfer();
  settle();
  EXPECT_EQ(window.status(), LoaderStatus::Complete);
  EXPECT_EQ(text(&window, "BYTESTOTRANSFER"), QStringLiteral("132"));
  EXPECT_EQ(text(&window, "ERRORCOUNTER"), QStringLiteral("0"));
  Bytes expected = image;
  expected.push_back(kFirmwarePadByte);
  EXPECT_EQ(loader->programmed(), expected);
  // The window can report Complete before the simulated loader has taken its final byte, so this
  // waits up to 200 rounds of 10 ms, two seconds, for the loader to finish.
  for (int i = 0; i < 200 && !loader->completed(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(loader->completed());  // left with 'X' after the last page mark
}

// Each fault ends the transfer in its own failure status and never in Complete. A wrong echo from
// the boot loader gives VerifyError, and a missing echo gives TimeoutError for either loader. The
// loader is never marked completed, and a second prompt reports the incomplete load.
TEST_F(FirmwareWindowTest, ABadEchoEndsInAFailureNeverInComplete) {
  struct Case { const char* name; FirmwareLoader kind; unitsim::LoaderFaults faults; LoaderStatus status; };
  const Case cases[] = {
      {"boot loader, wrong echo", FirmwareLoader::Boot, {3, 0}, LoaderStatus::VerifyError},
      {"boot loader, no echo", FirmwareLoader::Boot, {0, 3}, LoaderStatus::TimeoutError},
      {"byte loader, no echo", FirmwareLoader::ByteByByte, {0, 3}, LoaderStatus::TimeoutError},
  };
  for (const Case& c : cases) {
    std::shared_ptr<unitsim::SimulatedLoader> loader;
    if (c.kind == FirmwareLoader::Boot) loader = std::make_shared<unitsim::BootLoader>(c.faults);
    else loader = std::make_shared<unitsim::ByteByByteLoader>(c.faults);
    auto unit = unitWith(loader);
    ScriptedPrompts prompts;
    FirmwareDownloadWindow window(c.kind);
    ASSERT_EQ(finish(window.openLink()), LinkOutcome::Done);
    window.chooseFile(imageFile(QStringLiteral("kvq.bin"), 64));
    settle();
    // Ready must be reached first, so that the fault can show up during the transfer; otherwise
    // the case stops here.
    ASSERT_EQ(window.status(), LoaderStatus::Ready) << c.name;
    prompts.then(ButtonYes);
    window.startTransfer();
    settle();
    EXPECT_EQ(window.status(), c.status) << c.name;
    EXPECT_FALSE(loader->completed()) << c.name;
    ASSERT_EQ(prompts.shown().size(), 2u) << c.name;  // the confirmation and the failure
    EXPECT_TRUE(prompts.shown()[1].text.contains(QStringLiteral("not loaded completely"))) << c.name;
    EXPECT_TRUE(child<QPushButton>(&window, "BUTTONCLOSE")->isEnabled()) << c.name;
    if (c.kind == FirmwareLoader::Boot) {
      // Only the boot loader's window is checked for its error counter, which stands at one after
      // the single failure.
      EXPECT_EQ(text(&window, "ERRORCOUNTER"), QStringLiteral("1")) << c.name;
    }
    // Closes the link so that the next case opens a fresh one on its own simulated unit.
    CloseUnitLink();
  }
}

// Three bad choices and one declined confirmation must each leave the unit's received data empty
// and Start disabled. Each bad choice is refused with its own prompt, and the first prompt is
// titled Error.
TEST_F(FirmwareWindowTest, NothingReachesTheUnitBeforeTheFileAndTheUnitAreConfirmed) {
  auto loader = std::make_shared<unitsim::ByteByByteLoader>();
  auto unit = unitWith(loader);
  ScriptedPrompts prompts;
  FirmwareDownloadWindow window(FirmwareLoader::ByteByByte);
  ASSERT_EQ(finish(window.openLink()), LinkOutcome::Done);
  struct Case { const char* name; QString path; QString message; };
  // The update.bin case is refused by its name even though it holds ten bytes. The missing case
  // only builds a path, and no file is written there.
  const Case cases[] = {
      {"name", imageFile(QStringLiteral("update.bin"), 10), QStringLiteral("No valid file selected")},
      {"empty", imageFile(QStringLiteral("kvq_empty.bin"), 0), QStringLiteral("The file is empty:")},
      {"missing", home.path(QStringLiteral("kvq_none.bin")), QStringLiteral("The file cannot be read:")},
  };
  for (const Case& c : cases) {
    // Clears what earlier choices sent, so the check below covers only this choice.
    unit->clearReceived();
    window.chooseFile(c.path);
    settle();
    EXPECT_TRUE(unit->received().empty()) << c.name;
    ASSERT_FALSE(prompts.shown().empty()) << c.name;
    EXPECT_TRUE(prompts.shown().back().text.startsWith(c.message)) << c.name;
    EXPECT_FALSE(child<QPushButton>(&window, "BUTTONSTART")->isEnabled()) << c.name;
  }
  EXPECT_EQ(prompts.shown().front().title, QStringLiteral("Error"));

  window.chooseFile(imageFile(QStringLiteral("kvq_ok.bin"), 10));
  settle();
  ASSERT_EQ(window.status(), LoaderStatus::Ready);
  unit->clearReceived();
  // Answering No must leave the window at Ready, with nothing sent and nothing programmed.
  prompts.then(ButtonNo);
  window.startTransfer();
  settle();
  EXPECT_TRUE(unit->received().empty());
  EXPECT_TRUE(loader->programmed().empty());
  EXPECT_EQ(window.status(), LoaderStatus::Ready);
}

// When the stored USB device setting leads nowhere, KV5_Download shows only the not-connected
// message.
TEST_F(FirmwareWindowTest, WithoutAUnitTheWindowDoesNotOpen) {
  ScriptedPrompts prompts;
  // Points the link's USB device setting at a path where nothing exists.
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.path(QStringLiteral("nothing")));
  unitLink().kvType = 5;
  KV5_Download();  // returns at once instead of waiting for the user
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

// The transfer runs on the link worker: the window's timer shows it going, and Cancel stops it
// at the next byte, as a failed transfer ends.
TEST_F(FirmwareWindowTest, TheWindowLivesWhileItLoadsAndCancelStopsTheTransfer) {
  onALoadFollowingClock();
  auto loader = std::make_shared<unitsim::ByteByByteLoader>();
  auto unit = unitWith(loader);
  ScriptedPrompts prompts;
  FirmwareDownloadWindow window(FirmwareLoader::ByteByByte);
  // Shown so that reject acts on a visible window and isVisible can be checked after the cancel.
  window.show();
  ASSERT_EQ(finish(window.openLink()), LinkOutcome::Done);
  // 4000 bytes, so the transfer is still running when Cancel is pressed.
  window.chooseFile(imageFile(QStringLiteral("kvq_big.bin"), 4000));
  settle();
  ASSERT_EQ(window.status(), LoaderStatus::Ready);
  prompts.then(ButtonYes);
  window.startTransfer();
  // startTransfer returns while the worker is still loading, with Cancel enabled and Close
  // disabled.
  EXPECT_TRUE(window.busy());
  EXPECT_TRUE(child<QPushButton>(&window, "BUTTONCANCEL")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&window, "BUTTONCLOSE")->isEnabled());
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // Pumps events in 20 ms slices, for up to 20 seconds, until the window's timer has shown at
  // least 24 bytes, so the cancel lands in the middle of the transfer.
  while (text(&window, "BYTESTRANSFERRED").toInt() < 24 && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_GE(text(&window, "BYTESTRANSFERRED").toInt(), 24);  // the timer showed it going
  window.reject();  // Escape while loading cancels, the window stays
  settle();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.busy());
  EXPECT_EQ(window.status(), LoaderStatus::Cancelled);
  EXPECT_FALSE(loader->completed());
  // Fewer than all 4000 bytes reached the loader, which shows the transfer stopped early.
  EXPECT_LT(loader->programmed().size(), 4000u);
  // As with a failed transfer, the prompts are the confirmation followed by the incomplete-load
  // message.
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_TRUE(prompts.shown()[1].text.contains(QStringLiteral("not loaded completely")));
  EXPECT_TRUE(child<QPushButton>(&window, "BUTTONCLOSE")->isEnabled());
}

// When the unit has no loader, choosing a file leaves the window at No contact with Start
// disabled.
TEST_F(FirmwareWindowTest, NoLoaderMeansNoContact) {
  auto unit = unitWith(nullptr);
  ScriptedPrompts prompts;
  FirmwareDownloadWindow window(FirmwareLoader::Boot);
  ASSERT_EQ(finish(window.openLink()), LinkOutcome::Done);
  window.chooseFile(imageFile(QStringLiteral("kvq.bin"), 8));
  settle();
  EXPECT_EQ(text(&window, "STATUS"), QStringLiteral("No contact"));
  EXPECT_FALSE(child<QPushButton>(&window, "BUTTONSTART")->isEnabled());
}

}  // namespace
}  // namespace kinovar::testing
