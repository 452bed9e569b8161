// Window tests against the simulated unit: the link clock runs five times faster than the wall
// clock, so the loaders' waits pass quickly while the unit still answers in real time.
#pragma once
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <thread>

#include "link/link_fixture.h"

namespace kinovar::testing {

// Five times the wall clock: a hundredth passes every 2 ms of real time, however long a sleep on a
// loaded machine takes.
class FastClock : public LinkClock {
 public:
  int32_t hundredths() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    return int32_t((12 * 360000 + ms.count() / 2) % 8640000);
  }
  void yield() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class WindowLinkTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    setLinkClock(&fast);
  }

  template <class T = QWidget>
  static T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static QString text(QWidget* window, const char* name) { return child<QLabel>(window, name)->text(); }
  static void click(QWidget* window, const char* name) { child<QPushButton>(window, name)->click(); }

  // Lets the link worker end what was queued, and the windows take in how it ended (a call back
  // may queue more: a few rounds).
  static void settle() {
    for (int round = 0; round < 4; ++round) {
      EXPECT_TRUE(waitForLinkIdle(std::chrono::seconds(20)));
      QCoreApplication::processEvents();
    }
  }

  FastClock fast;
};

}  // namespace kinovar::testing
