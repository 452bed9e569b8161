// What the advanced and force-platform tests' START/STOP tests share: a table of starts that
// must be refused, the scratch database locked by another program (so the twins cannot be
// emptied), and F frames for a unit that goes away.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "link/frames.h"
#include "multichannel_test/test_display.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "tables/sqlite_database.h"

namespace kinovar::multichannel_test::testing {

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
      EXPECT_EQ(r.icon, PromptIcon::Information);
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

}  // namespace kinovar::multichannel_test::testing
