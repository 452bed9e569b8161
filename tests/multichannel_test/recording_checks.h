// What the advanced and force-platform tests' START/STOP tests share: a table of starts that
// must be refused, the scratch database locked by another program (so the twins cannot be
// emptied), and F frames of a unit that goes away while it records.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "link/frame_reader.h"
#include "link/frames.h"
#include "multichannel_test/test_display.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "tables/sqlite_database.h"

namespace kinovar::multichannel_test::testing {

// The question a recording asks before its save.
inline const QString kSaveQuestion = QStringLiteral("Do you want to save the test?");

template <class Test, class Choices>
struct RefusedStart {
  const char* name;
  std::function<void(Test&, Choices&)> change;
  QString info;          // the info line, when the case is told there
  QStringList messages;  // the error messages shown
};

// Each case changes the test or the choices, START is pressed and refused: no recording, the
// START button, the info line or the messages ("Error", information icon). The test's settings,
// hooks and header texts and the choices are put back after each case.
template <class Test, class Choices>
void expectRefusedStarts(Test& test, Choices& choices, const ScriptedPrompts& prompts,
                         const std::vector<RefusedStart<Test, Choices>>& cases, const std::function<void()>& press,
                         const std::function<bool()>& running) {
  for (const RefusedStart<Test, Choices>& c : cases) {
    const auto settings = test.settings;
    const auto hooks = test.hooks;
    const Choices before = choices;
    const size_t shownBefore = prompts.shown().size();
    c.change(test, choices);
    press();
    EXPECT_FALSE(running()) << c.name;
    const TestDisplay& display = test;
    EXPECT_EQ(display.buttonText(), QStringLiteral("START")) << c.name;
    EXPECT_EQ(display.buttonColour(), kStartColour) << c.name;
    if (!c.info.isEmpty()) {
      EXPECT_EQ(display.infoString(), c.info) << c.name;
    }
    QStringList messages;
    for (size_t i = shownBefore; i < prompts.shown().size(); ++i) {
      const PromptRequest& r = prompts.shown()[i];
      messages << r.text;
      EXPECT_EQ(r.title, QStringLiteral("Error"));
      EXPECT_EQ(r.icon, PromptIcon::Exclamation);
    }
    EXPECT_EQ(messages, c.messages) << c.name;
    test.settings = settings;
    test.hooks = hooks;
    test.headerTexts = {};
    choices = before;
  }
}

// Another program holds the scratch database's write lock while this lives.
class ScratchLock {
 public:
  ScratchLock() {
    const QByteArray path = ProgramFolder::resolve(tables::Databases::scratchFile()).toLocal8Bit();
    held_ = sqlite3_open(path.constData(), &db_) == SQLITE_OK &&
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~ScratchLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  ScratchLock(const ScratchLock&) = delete;
  ScratchLock& operator=(const ScratchLock&) = delete;
  bool held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// A recording answered No, then START while another program holds the scratch database: the
// twins cannot be emptied, so the start is refused with "EMPTY ERROR CODE n" (their old blocks
// would be saved with the new ones); the next START records.
inline void expectLockedTwinsRefuseTheStart(ScriptedPrompts& prompts, const std::function<void()>& press,
                                            const std::function<void()>& record,
                                            const std::function<bool()>& running) {
  press();
  record();
  prompts.then(ButtonNo);
  press();
  {
    const ScratchLock lock;
    ASSERT_TRUE(lock.held());
    press();
  }
  EXPECT_FALSE(running());
  ASSERT_EQ(prompts.texts().size(), 2);
  EXPECT_TRUE(prompts.texts().at(1).startsWith(QStringLiteral("EMPTY ERROR CODE "))) << prompts.texts().at(1).toStdString();
  press();
  EXPECT_TRUE(running());
}

// `count` F frames, every word of frame k being k.
inline std::vector<uint8_t> countingFrames(int count) {
  std::vector<uint8_t> frames;
  for (int k = 0; k < count; ++k) {
    frames.push_back(kUnitSyncByte);
    for (size_t w = 0; w < kPayloadF / 2; ++w) {
      frames.push_back(uint8_t(k));
      frames.push_back(0);
    }
  }
  return frames;
}

// Ten frames, then the unit goes away during a recording: one tick reads what the rule allows and
// stops the recording with the save question, answered Yes ("Kinovar is not connected" is the
// window's tick's to say, not the reader's). The frames read.
inline uint64_t readUntilTheUnitVanishes(ScriptedPrompts& prompts, const std::function<void()>& press,
                                         const std::function<void(FrameReader&)>& tick,
                                         const std::function<bool()>& running) {
  QueuedBytes queue;
  FrameReader reader({}, queue);
  press();
  queue.add(countingFrames(10));
  queue.setLost(true);
  prompts.then(ButtonYes);
  tick(reader);
  EXPECT_FALSE(running());
  EXPECT_EQ(prompts.texts(), QStringList{kSaveQuestion});
  return reader.framesRead();
}

}  // namespace kinovar::multichannel_test::testing
