// The check by value of one number box, wherever the box lives (a test window, a dialog, the live
// test page plug-in's range dialog): it shows a swept stored real as the report prints it, and it
// holds a value typed with one and five places more as the figure it then shows.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <functional>
#include <string>

#include "figure_digits.h"
#include "widgets/number_box.h"

namespace kinovar::testing {

// `sign`: the notation the program writes and reads figures in; `told`: how many messages the
// program has said so far (a refused typing is said, and then not held). `where` names the box's
// window in a failure.
inline void checkNumberBox(NumberBox& box, const QString& where, DecimalSign sign, const std::function<size_t()>& told) {
  const auto inNotation = [sign](const std::string& figure) {
    QString text = QString::fromStdString(figure);
    return sign == DecimalSign::Comma ? text.replace(u'.', u',') : text;
  };
  const int places = box.decimals();
  for (const Swept& s : sweep()) {
    if (s.places != places || s.value > box.maximum() || s.value < box.minimum()) continue;
    box.setValue(s.value);
    // A box whose figure the window works out from others (an index of difficulty) takes no
    // value of its own.
    if (std::fabs(box.value() - double(s.value)) > 1.0) return;
    EXPECT_EQ(readBack(box.cleanText(), sign), roundedDigits(storedDigits(s.value), places))
        << where.toStdString() << " " << box.objectName().toStdString() << " set to " << storedDigits(s.value);
  }
  // A hidden box drops what is typed without a word; it is typed into where it is shown.
  if (!box.isVisible()) return;
  // Typed beside the value the box holds, which the window's own rules allow.
  const long long whole = std::llround(std::floor(std::fabs(box.value())));
  for (const char* more : {"5", "49999", "50001"}) {
    const std::string typed = std::to_string(whole) + "." + std::string(size_t(places), '2') + more;
    const double meant = std::strtod(typed.c_str(), nullptr);
    if (meant + 1.0 > box.maximum() || meant < box.minimum()) continue;
    const size_t before = told();
    auto* line = box.findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    box.setFocus();
    line->selectAll();
    line->insert(inNotation(typed));  // as typed: the box sees the edit
    if (line->text() != inNotation(typed)) continue;  // keys that make no number here are not taken
    QTest::keyClick(&box, Qt::Key_Return);
    QApplication::processEvents();
    if (told() > before) continue;  // refused, and said
    const std::string shown = readBack(box.cleanText(), sign);
    EXPECT_EQ(box.value(), std::strtod(shown.c_str(), nullptr))
        << where.toStdString() << " " << box.objectName().toStdString() << " typed " << typed << " holds another value than it shows";
    // A window may move a box that goes with another (a range's end stays above its start).
    if (std::fabs(box.value() - meant) > 1.0) continue;
    EXPECT_EQ(shown, roundedDigits(typed, places)) << where.toStdString() << " " << box.objectName().toStdString() << " typed " << typed;
  }
}

}  // namespace kinovar::testing
