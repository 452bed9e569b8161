/*
 * Works out keyboard focus from a window's layout. collect walks a layout depth first, into nested
 * layouts and the layouts of container widgets, and gathers focusable leaf widgets in the order
 * the layout shows them; chainFocus then links that list pairwise with setTabOrder. takesTyping
 * combines enabled state, Tab policy, readOnly and hiddenOnPurpose. keepReadOnlyEntriesOffTab
 * turns read-only entries to click focus so Tab passes over them.
 */
#include "browse_form/focus_order.h"

#include <QAbstractSpinBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>

namespace kinovar::browse_form {

namespace {

bool readOnly(const QWidget* widget) {
  if (auto* line = qobject_cast<const QLineEdit*>(widget)) return line->isReadOnly();
  if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return text->isReadOnly();
  if (auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->isReadOnly();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->isReadOnly();
  return false;
}

// Hidden by the code, as opposed to standing on a tab page that is not in front.
bool hiddenOnPurpose(const QWidget* widget) {
  // Walks from the widget up to, not including, its window: a hidden ancestor whose parent is a
  // QStackedWidget is a page not in front and is passed over, while any other hidden ancestor
  // decides.
  for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
    const bool tabPage = qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
    if (w->isHidden() && !tabPage) return true;
  }
  return false;
}

void collect(const QLayout* layout, QList<QWidget*>& into) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (const QLayout* inner = item->layout()) {
      collect(inner, into);
    } else if (QWidget* widget = item->widget()) {
      // A container with a layout gives its children, never itself, even if it could take the
      // focus.
      if (widget->layout()) collect(widget->layout(), into);
      else if (widget->focusPolicy() != Qt::NoFocus) into.append(widget);
    }
  }
}

}  // namespace

bool takesTyping(const QWidget* widget) {
  return widget && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !readOnly(widget) &&
         !hiddenOnPurpose(widget);
}

QList<QWidget*> focusOrderOf(const QLayout* layout) {
  QList<QWidget*> widgets;
  if (layout) collect(layout, widgets);
  return widgets;
}

void chainFocus(const QList<QWidget*>& widgets) {
  for (qsizetype i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void keepReadOnlyEntriesOffTab(QWidget* window) {
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (readOnly(widget) && (widget->focusPolicy() & Qt::TabFocus)) widget->setFocusPolicy(Qt::ClickFocus);
}

}  // namespace kinovar::browse_form
