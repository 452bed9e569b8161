// Keys pressed in a test window's entries, and what they set off: clicks of the window's push
// buttons and modal windows opened over it. A modal window is closed again at once, so a key that
// opens a form cannot hang the test.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace kinovar::testing {

class KeyWatch {
 public:
  explicit KeyWatch(QWidget* window) : window_(window) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
      QObject::connect(button, &QPushButton::clicked, &timer_, [this] { ++clicks; });
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == window_) return;
      ++modals;
      modal->close();
    });
    timer_.start(5);
  }

  // Presses `key` in the child of the window named `name`; false when there is none.
  bool press(const char* name, Qt::Key key) {
    auto* entry = window_->findChild<QWidget*>(QString::fromLatin1(name));
    if (!entry) return false;
    entry->setFocus();
    QTest::keyClick(entry, key);
    QApplication::processEvents();
    return true;
  }

  // Presses each key in its entry: none may click a button, open a modal window or close the
  // window.
  void expectInert(std::initializer_list<std::pair<const char*, Qt::Key>> presses) {
    for (const auto& [entry, key] : presses) {
      SCOPED_TRACE(entry);
      ASSERT_TRUE(press(entry, key));
      EXPECT_EQ(clicks, 0);
      EXPECT_EQ(modals, 0);
      EXPECT_TRUE(window_->isVisible());
    }
  }

  // The window's push buttons that a dialog would press on Return.
  int defaultButtons() const {
    int count = 0;
    for (QPushButton* button : window_->findChildren<QPushButton*>()) count += button->isDefault() || button->autoDefault();
    return count;
  }

  int clicks = 0;
  int modals = 0;

 private:
  QWidget* window_;
  QTimer timer_;
};

}  // namespace kinovar::testing
