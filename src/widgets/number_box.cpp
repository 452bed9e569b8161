#include "widgets/number_box.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

#include "core/decimal_rounding.h"
#include "core/typed_number.h"
#include "platform/prompt.h"
#include "translation/tp_str.h"

namespace kinovar {

namespace {

// Whether text can still become a number as more is typed (core/typed_number.h).
bool mayMakeNumber(const QString& text) {
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(typedNumberPattern()));
  return pattern.match(text).hasMatch();
}

QString withoutAffixes(QString text, const QString& prefix, const QString& suffix) {
  if (!prefix.isEmpty() && text.startsWith(prefix)) text.remove(0, prefix.size());
  if (!suffix.isEmpty() && text.endsWith(suffix)) text.chop(suffix.size());
  return text.trimmed();
}

bool confirms(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// The focus went to another window or a menu: the box's typing waits, untaken, for the user to
// come back; only the box's edit hears that it lost the focus.
void keepTyping(QWidget& box, QLineEdit* edit, QFocusEvent* event) {
  QCoreApplication::sendEvent(edit, event);
  box.update();
}

// A box hidden with its window (closed or deleted) shows its value again, so hiding takes no
// typing to a window that is going.
void dropTypingWithWindow(const QAbstractSpinBox& box, QLineEdit* edit, const QString& shown) {
  if (box.window()->isHidden() && edit->text() != shown) edit->setText(shown);
}

}  // namespace

QValidator::State TypedBoxText::validate(const QString& body, const NumberRule& rule) const {
  if (!mayMakeNumber(body)) return QValidator::Invalid;
  return acceptedNumber(rule, body) ? QValidator::Acceptable : QValidator::Intermediate;
}

double TypedBoxText::valueOf(const QString& body, double current) const {
  const NumberReading reading = readTypedNumber(body);
  return reading.isNumber() ? reading.value : current;
}

void TypedBoxText::refuse(const QString& body) const {
  if (taking_) refused_ = body;
}

void TypedBoxText::beginTaking() {
  taking_ = true;
  refused_.reset();
}

bool TypedBoxText::leftForAnotherWindow(const QFocusEvent& event) {
  return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

bool TypedBoxText::endTaking(const NumberRule& rule) {
  taking_ = false;
  if (!refused_) return false;
  const QString typed = *refused_;
  refused_.reset();
  const QString message = numberRefusal(fieldCaption(&box_), rule, typed) + u'\n' +
                          translated("The field keeps %1.").arg(box_.text().trimmed());
  // Told once the focus has settled, over the box's window while it is still shown; then the box
  // takes the focus back for the text to be mended.
  QPointer<QAbstractSpinBox> box(&box_);
  QTimer::singleShot(0, &box_, [box, message] {
    if (!box || !box->isVisible()) return;
    PromptRequest request;
    request.title = translated("Error");
    request.text = message;
    request.icon = PromptIcon::Information;
    request.translateTexts = false;
    request.window = box->window();
    PromptService::ask(request);
    if (box && box->isVisible()) {
      box->setFocus(Qt::OtherFocusReason);
      box->selectAll();
    }
  });
  return true;
}

// ---- TypedSpinBox -------------------------------------------------------------------------------

template <class Base>
TypedSpinBox<Base>::TypedSpinBox(QWidget* parent) : Base(parent), typed_(*this) {
  this->setKeyboardTracking(false);
}

template <class Base>
QString TypedSpinBox<Base>::body(const QString& text) const {
  return withoutAffixes(text, this->prefix(), this->suffix());
}

template <class Base>
QValidator::State TypedSpinBox<Base>::validate(QString& text, int&) const {
  return typed_.validate(body(text), rule());
}

template <class Base>
void TypedSpinBox<Base>::fixup(QString& text) const {
  typed_.refuse(body(text));
}

template <class Base>
void TypedSpinBox<Base>::stepBy(int steps) {
  typed_.beginTaking();
  Base::stepBy(steps);
  typed_.endTaking(rule());
}

template <class Base>
void TypedSpinBox<Base>::focusOutEvent(QFocusEvent* event) {
  if (TypedBoxText::leftForAnotherWindow(*event)) return keepTyping(*this, this->lineEdit(), event);
  typed_.beginTaking();
  Base::focusOutEvent(event);
  typed_.endTaking(rule());
}

template <class Base>
void TypedSpinBox<Base>::keyPressEvent(QKeyEvent* event) {
  if (!confirms(*event)) return Base::keyPressEvent(event);
  typed_.beginTaking();
  Base::keyPressEvent(event);
  if (typed_.endTaking(rule())) event->accept();  // no default button for refused text
}

template <class Base>
void TypedSpinBox<Base>::hideEvent(QHideEvent* event) {
  dropTypingWithWindow(*this, this->lineEdit(), this->prefix() + this->textFromValue(this->value()) + this->suffix());
  Base::hideEvent(event);
}

template class TypedSpinBox<QDoubleSpinBox>;
template class TypedSpinBox<QSpinBox>;

// ---- NumberBox and WholeNumberBox ---------------------------------------------------------------

// A box of no places takes whole numbers: it could not show what a fraction became.
NumberRule NumberBox::rule() const { return {minimum(), maximum(), decimals(), decimals() == 0}; }

void NumberBox::setValue(double value) { QDoubleSpinBox::setValue(roundedToPlaces(value, decimals())); }

void NumberBox::setDecimals(int places) {
  const double held = value();
  holdRounded([&] {
    QDoubleSpinBox::setDecimals(places);
    return held;
  });
}

void NumberBox::stepBy(int steps) {
  // 0,1 stepped twice from 0,1 is 0.30000000000000004 in binary.
  holdRounded([&] {
    TypedSpinBox::stepBy(steps);
    return value();
  });
}

template <class Change>
void NumberBox::holdRounded(Change change) {
  const double before = value();
  {
    const QSignalBlocker quiet(this);
    const double changed = change();  // before the places are read: the change may set them
    QDoubleSpinBox::setValue(roundedToPlaces(changed, decimals()));
  }
  if (value() == before) return;
  emit textChanged(text());
  emit valueChanged(value());
}

double NumberBox::valueFromText(const QString& text) const {
  return roundedToPlaces(typed_.valueOf(body(text), value()), decimals());
}
QString NumberBox::textFromValue(double value) const { return fieldNumberText(value, decimals()); }

NumberRule WholeNumberBox::rule() const { return {double(minimum()), double(maximum()), 0, true}; }
int WholeNumberBox::valueFromText(const QString& text) const {
  return int(std::lround(typed_.valueOf(body(text), value())));
}
QString WholeNumberBox::textFromValue(int value) const { return QString::number(value); }

}  // namespace kinovar
