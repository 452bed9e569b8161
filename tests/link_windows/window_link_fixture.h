// Window tests against the simulated unit: the link clock runs five times faster than the wall
// clock, so the loaders' waits pass quickly while the unit still answers in real time.
#pragma once
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <thread>

#include "link/link_fixture.h"

namespace kinovar::testing {

class FastClock : public LinkClock {
 public:
  int32_t now = 12 * 360000;
  int32_t hundredths() override { return now; }
  void yield() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    now = (now + 1) % 8640000;
  }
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

  FastClock fast;
};

}  // namespace kinovar::testing
