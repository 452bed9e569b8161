// The spin boxes of every window: a number is typed as the program's language types it ("62,5" in
// German, "62.5" in English; core/typed_number.h) and shown with that language's decimal sign, so
// what a box shows can be typed back. A box holds exactly the figure it shows: a value typed with
// more places than the box shows, set by the program, stepped or kept through a change of places
// is rounded once to the box's places, half away from zero as its decimal reads
// (core/decimal_rounding.h), so "20,25" in a box of one place is 20,3 and a form opened and saved
// again stores what it stored before. A value being typed is not taken until it is confirmed
// (Return, the arrows, the wheel) or the box is left: a measurement that ends meanwhile uses the
// value the box had. Text that gives no value in the box's range is refused with a message that
// names the field, says what it takes and how the text was read (presenters/number_field.h), the
// box shows its value again and Return presses no default button. Keys that can make no number
// (letters) are not taken at all; a trailing minus is ("3,25-" is -3,25, as the reader reads it).
// Typing is neither taken nor lost when the box loses the focus to another window or a menu (it
// waits, shown, for the user to come back), and a box closed or deleted with its window takes none:
// the window is going, and its handlers must not run on it.
#pragma once
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <concepts>
#include <optional>

#include "core/decimal_rounding.h"

#include "presenters/number_field.h"

namespace kinovar {

// What both boxes share: which text gives a value, and the text refused while the box took its
// typing (left, confirmed or stepped), told once that event is over.
class TypedBoxText {
 public:
  explicit TypedBoxText(QAbstractSpinBox& box) : box_(box) {}
  // `body` is the box's text without its prefix and suffix.
  QValidator::State validate(const QString& body, const NumberRule& rule) const;
  double valueOf(const QString& body, double current) const;
  void refuse(const QString& body) const;
  void beginTaking();
  // Ends it; tells text refused meanwhile. Whether text was refused.
  bool endTaking(const NumberRule& rule);
  // Whether the box only lost the focus to another window or a menu.
  static bool leftForAnotherWindow(const QFocusEvent& event);

 private:
  QAbstractSpinBox& box_;
  bool taking_ = false;
  mutable std::optional<QString> refused_;
};

// The typing road of a spin box on the Qt box it extends (QDoubleSpinBox or QSpinBox): text
// checked and refused, a value taken only when confirmed, stepped or left, nothing taken when the
// box is hidden with its window. Each box gives its own rule and its value's text.
template <class Base>
class TypedSpinBox : public Base {
 public:
  explicit TypedSpinBox(QWidget* parent);

  QValidator::State validate(QString& text, int& position) const override;
  void fixup(QString& text) const override;
  void stepBy(int steps) override;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  virtual NumberRule rule() const = 0;
  // The box's text without its prefix and suffix.
  QString body(const QString& text) const;
  TypedBoxText typed_;
};

// Every window holds its boxes as NumberBox, never as the Qt box: Qt's own setValue and
// setDecimals round in binary (1.005 to 1,00 where the box shows 1,01).
class NumberBox : public TypedSpinBox<QDoubleSpinBox> {
 public:
  explicit NumberBox(QWidget* parent = nullptr) : TypedSpinBox(parent) {}

  void setValue(double value);
  // A 4-byte real as the decimal it was stored for (core/decimal_rounding.h): a load stored as
  // 4.35 shows 4,4 as every list and report of it does, not the 4,3 of the real's binary value.
  template <std::same_as<float> Real>
  void setValue(Real value) {
    setValue(storedDecimal(value));
  }
  void setDecimals(int places);
  void stepBy(int steps) override;
  double valueFromText(const QString& text) const override;
  QString textFromValue(double value) const override;
  // The text the box shows for a 4-byte real given to setValue: its stored decimal's figure, so a
  // window can tell that the box still shows a stored value untouched (812.35 shows 812,4, where
  // the real's binary value, 812.349976, would give 812,3).
  template <std::same_as<float> Real>
  QString textFromValue(Real value) const {
    return textFromValue(storedDecimal(value));
  }

 protected:
  NumberRule rule() const override;

 private:
  // Runs `change` with the box's signals held, then holds the value it gives rounded to the box's
  // places and tells a change once.
  template <class Change>
  void holdRounded(Change change);
};

class WholeNumberBox : public TypedSpinBox<QSpinBox> {
 public:
  explicit WholeNumberBox(QWidget* parent = nullptr) : TypedSpinBox(parent) {}

  int valueFromText(const QString& text) const override;
  QString textFromValue(int value) const override;

 protected:
  NumberRule rule() const override;
};

}  // namespace kinovar
