#include "presenters/window_translator.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include "presenters/alt_letters.h"
#include "translation/tp_str.h"
#include "presenters/window_owner.h"

namespace kinovar {

namespace {

// One pass over one window; every widget and action is visited once.
class WindowPass {
 public:
  explicit WindowPass(const TPStr& tpStr) : tp_(tpStr) {}

  void run(QWidget* window) {
    apply(window->windowTitle(), [&](const QString& text) { window->setWindowTitle(text); });
    visitActions(window);
    visitChildren(window);
  }

 private:
  // Writes the translation back only when it differs, so an untouched control is not disturbed
  // (a label's picture, a button's size). A text the table does not hold comes back without its
  // trailing blanks, and is written back so.
  template <class Setter>
  void apply(const QString& value, Setter&& set) const {
    const QString translated = tp_.TranslateString(value);
    if (translated != value) set(translated);
  }

  void tips(QWidget* widget) const {
    apply(widget->statusTip(), [&](const QString& text) { widget->setStatusTip(text); });
    apply(widget->toolTip(), [&](const QString& text) { widget->setToolTip(text); });
  }

  void picture(QWidget* widget) const {
    const QVariant value = widget->property(kPictureProperty);
    if (!value.isValid()) return;
    const QString current = value.toString();
    const QString translated = tp_.TranslatePicture(current);
    if (translated != current) widget->setProperty(kPictureProperty, translated);
  }

  static QString derivedToolTip(QString text) {
    text.remove(QStringLiteral("..."));
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text.at(i) == QLatin1Char('&')) text.remove(i, 1);
    return text.trimmed();
  }

  void visitAction(QAction* action) {
    if (!action || visited_.contains(action)) return;
    visited_.insert(action);
    if (!action->isSeparator()) {
      // A tool tip Qt derives from the text follows the text by itself.
      const QString tip = action->toolTip();
      const bool ownTip = tip != derivedToolTip(action->text());
      apply(action->text(), [&](const QString& text) { action->setText(text); });
      apply(action->statusTip(), [&](const QString& text) { action->setStatusTip(text); });
      if (ownTip) apply(tip, [&](const QString& text) { action->setToolTip(text); });
    }
    if (QMenu* menu = action->menu()) visitMenu(menu);
  }

  void visitMenu(QMenu* menu) {
    if (visited_.contains(menu)) return;
    visited_.insert(menu);
    visitAction(menu->menuAction());  // the menu's title and tips
    visitActions(menu);
  }

  void visitActions(QWidget* widget) {
    for (QAction* action : widget->actions()) visitAction(action);
  }

  void visitChildren(QObject* parent) {
    for (QObject* child : parent->children()) {
      if (auto* menu = qobject_cast<QMenu*>(child)) {
        visitMenu(menu);
      } else if (auto* widget = qobject_cast<QWidget*>(child)) {
        if (widget->isWindow()) continue;  // a window of its own
        visitWidget(widget);
        visitActions(widget);
        visitChildren(widget);
      } else if (auto* action = qobject_cast<QAction*>(child)) {
        visitAction(action);
      }
    }
  }

  void visitWidget(QWidget* widget) {
    if (qobject_cast<QHeaderView*>(widget)) return;  // titles are the view's
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      auto* toolButton = qobject_cast<QToolButton*>(widget);
      if (toolButton && toolButton->defaultAction()) return;  // the action carries its texts
      apply(button->text(), [&](const QString& text) { button->setText(text); });
      tips(widget);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      apply(group->title(), [&](const QString& text) { group->setTitle(text); });
      tips(widget);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      // A label that shows a value has a picture; its text is data.
      if (label->property(kPictureProperty).isValid()) picture(label);
      else apply(label->text(), [&](const QString& text) { label->setText(text); });
    } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) {
      picture(widget);
      tips(widget);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // A combo box that cannot be edited is a drop-down list: its entries are data.
      if (!combo->isEditable()) return;
      picture(widget);
      tips(widget);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      tips(widget);
      columnTitles(view);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        apply(tabs->tabText(i), [&](const QString& text) { tabs->setTabText(i, text); });
        apply(tabs->tabToolTip(i), [&](const QString& text) { tabs->setTabToolTip(i, text); });
      }
    } else if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
      tips(widget);
    }
  }

  void columnTitles(QAbstractItemView* view) const {
    QAbstractItemModel* model = view->model();
    if (!model || model->property(kTitlesTranslatedProperty).toBool()) return;
    for (int section = 0; section < model->columnCount(); ++section) {
      const QString title = model->headerData(section, Qt::Horizontal).toString();
      apply(title, [&](const QString& text) { model->setHeaderData(section, Qt::Horizontal, text); });
    }
  }

  const TPStr& tp_;
  QSet<QObject*> visited_;
};

class TranslateOnShow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) {
      watched->removeEventFilter(this);
      auto* window = static_cast<QWidget*>(watched);
      TranslateWindow(window);
      // The final texts decide the Alt letters and the width the title needs.
      GiveDistinctAltLetters(window);
      fitTitle(window);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void TranslateWindow(QWidget* window) {
  const TPStr& tpStr = TPStr::instance();
  if (!window || !tpStr.initialized() || tpStr.switchedOff()) return;
  std::lock_guard guard(tpStr.lock());
  WindowPass(tpStr).run(window);
}

void TranslateWhenShown(QWidget* window) {
  static const QString name = QStringLiteral("TranslateOnShow");
  if (!window || window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new TranslateOnShow(window);
  filter->setObjectName(name);
  window->installEventFilter(filter);
}

}  // namespace kinovar
