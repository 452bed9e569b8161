#include "widgets/number_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "core/typed_number.h"
#include "platform/prompt.h"
#include "translation/tp_str.h"

namespace kinovar {

namespace {

// Digits, the signs, the decimal and grouping marks of every language, and the blanks that group.
bool mayMakeNumber(QChar c) {
  return (c.isDigit() && c.unicode() < 128) || QStringView(u" .,+-\u00a0\u202f\u2009\u2212").contains(c);
}

QString withoutAffixes(QString text, const QString& prefix, const QString& suffix) {
  if (!prefix.isEmpty() && text.startsWith(prefix)) text.remove(0, prefix.size());
  if (!suffix.isEmpty() && text.endsWith(suffix)) text.chop(suffix.size());
  return text.trimmed();
}

bool confirms(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

}  // namespace

QValidator::State TypedBoxText::validate(const QString& body, const NumberRule& rule) const {
  for (const QChar c : body)
    if (!mayMakeNumber(c)) return QValidator::Invalid;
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

bool TypedBoxText::endTaking(const NumberRule& rule, Qt::FocusReason reason) {
  taking_ = false;
  if (!refused_) return false;
  const QString typed = *refused_;
  refused_.reset();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return true;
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

// ---- NumberBox ----------------------------------------------------------------------------------

NumberBox::NumberBox(QWidget* parent) : QDoubleSpinBox(parent), typed_(*this) { setKeyboardTracking(false); }

NumberRule NumberBox::rule() const { return {minimum(), maximum(), decimals(), false}; }
QString NumberBox::body(const QString& text) const { return withoutAffixes(text, prefix(), suffix()); }

QValidator::State NumberBox::validate(QString& text, int&) const { return typed_.validate(body(text), rule()); }
double NumberBox::valueFromText(const QString& text) const { return typed_.valueOf(body(text), value()); }
QString NumberBox::textFromValue(double value) const { return fieldNumberText(value, decimals()); }
void NumberBox::fixup(QString& text) const { typed_.refuse(body(text)); }

void NumberBox::stepBy(int steps) {
  typed_.beginTaking();
  QDoubleSpinBox::stepBy(steps);
  typed_.endTaking(rule(), Qt::OtherFocusReason);
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
  typed_.beginTaking();
  QDoubleSpinBox::focusOutEvent(event);
  typed_.endTaking(rule(), event->reason());
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
  if (!confirms(*event)) return QDoubleSpinBox::keyPressEvent(event);
  typed_.beginTaking();
  QDoubleSpinBox::keyPressEvent(event);
  if (typed_.endTaking(rule(), Qt::OtherFocusReason)) event->accept();  // no default button for refused text
}

// ---- WholeNumberBox -----------------------------------------------------------------------------

WholeNumberBox::WholeNumberBox(QWidget* parent) : QSpinBox(parent), typed_(*this) { setKeyboardTracking(false); }

NumberRule WholeNumberBox::rule() const { return {double(minimum()), double(maximum()), 0, true}; }
QString WholeNumberBox::body(const QString& text) const { return withoutAffixes(text, prefix(), suffix()); }

QValidator::State WholeNumberBox::validate(QString& text, int&) const { return typed_.validate(body(text), rule()); }
int WholeNumberBox::valueFromText(const QString& text) const {
  return int(std::lround(typed_.valueOf(body(text), value())));
}
QString WholeNumberBox::textFromValue(int value) const { return QString::number(value); }
void WholeNumberBox::fixup(QString& text) const { typed_.refuse(body(text)); }

void WholeNumberBox::stepBy(int steps) {
  typed_.beginTaking();
  QSpinBox::stepBy(steps);
  typed_.endTaking(rule(), Qt::OtherFocusReason);
}

void WholeNumberBox::focusOutEvent(QFocusEvent* event) {
  typed_.beginTaking();
  QSpinBox::focusOutEvent(event);
  typed_.endTaking(rule(), event->reason());
}

void WholeNumberBox::keyPressEvent(QKeyEvent* event) {
  if (!confirms(*event)) return QSpinBox::keyPressEvent(event);
  typed_.beginTaking();
  QSpinBox::keyPressEvent(event);
  if (typed_.endTaking(rule(), Qt::OtherFocusReason)) event->accept();
}

}  // namespace kinovar
