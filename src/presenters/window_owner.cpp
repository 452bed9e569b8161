#include "presenters/window_owner.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace kinovar {

namespace {

QPointer<QWidget>& mainWindow() {
  static QPointer<QWidget> window;
  return window;
}

// Room a window manager takes from a title bar for its icon and buttons.
constexpr int kTitleBarFurniture = 160;

}  // namespace

void setMainWindow(QWidget* window) { mainWindow() = window; }

QWidget* dialogOwner(QWidget* caller) {
  for (QWidget* candidate : {QApplication::activeWindow(), QApplication::activeModalWidget(), caller,
                             static_cast<QWidget*>(mainWindow())}) {
    if (candidate && candidate->isVisible()) return candidate->window();
  }
  return nullptr;
}

int titleBarWidth(const QString& title) {
  // Title bars often use a bold face; measured so, the title fits either way.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarFurniture;
}

namespace {

// A least width set for the title stands in for the one the window's layout would set, which
// then no longer grows with what the window shows: a choice translated on show was cut ("Venstr"
// for "Venstre"). Each time the layout is asked to lay out again, the least width is set anew to
// the larger of the two, before the layout reads it.
class TitleRoom : public QObject {
 public:
  static constexpr const char* kName = "kinovarTitleRoom";
  explicit TitleRoom(QWidget* window) : QObject(window), window_(window), own_(window->minimumWidth()) {
    setObjectName(QString::fromLatin1(kName));
    window->installEventFilter(this);
  }
  void fit() {
    int needed = std::max(own_, titleBarWidth(window_->windowTitle()));
    if (QLayout* layout = window_->layout()) needed = std::max(needed, layout->totalMinimumSize().width());
    if (window_->minimumWidth() != needed) window_->setMinimumWidth(needed);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::WindowTitleChange)) fit();
    return false;
  }

 private:
  QWidget* window_;
  int own_;  // the least width the window had asked for itself
};

}  // namespace

void fitTitle(QWidget* window) {
  auto* room = window->findChild<TitleRoom*>(QString::fromLatin1(TitleRoom::kName), Qt::FindDirectChildrenOnly);
  if (!room) room = new TitleRoom(window);
  room->fit();
}

}  // namespace kinovar
