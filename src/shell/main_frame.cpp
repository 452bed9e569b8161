/*
 * Builds the program's main window from the rows of mainMenu, plus a toolbar with one Exit action
 * and a status bar whose date and time labels a timer refreshes. buildMenu keeps each item's
 * action in actions_ by control number. A triggered item calls choose, which looks its row up
 * again and acts on its MenuAction. paintEvent and closeEvent each emit their signal only once.
 * startClock needs the timer that buildStatusBar creates.
 */
#include "shell/main_frame.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "core/day_time.h"
#include "core/picture.h"
#include "core/shown_names.h"
#include "shell/menu_definition.h"
#include "shell/window_entry_points.h"
#include "translation/tp_str.h"

namespace kinovar {

QString statusDateText(int32_t day) {
  // "dd mmm yy" with the month in the user's language, as the day name is: an English month beside
  // a translated day would read as two languages on one line. The order and marks are the
  // language's own ("onsdag 16. des. 26").
  const QDate date = daytime::toDate(day);
  // Pads to two digits with zeros: day 7 gives "07", and year 2005 gives 2005 % 100 = 5, shown as
  // "05".
  const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  return translated("%1, %2 %3 %4")
      .arg(daytime::shownWeekdayName(daytime::weekday(day)), two(date.day()),
           daytime::shownMonthAbbreviation(date.month()), two(date.year() % 100));
}

QString statusTimeText(int32_t hundredths) { return formatPicture(u"@T1", double(hundredths)); }

// buildMenu must run before the chords are made, because their lambdas look up kServiceItem in
// actions_; they rely on mainMenu holding a row with that number.
MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Kinovar - Tavrix"));
  resize(1024, 700);
  buildMenu();
  buildToolbar();
  buildStatusBar();

  auto* show = new QShortcut(showServiceChord(), this);
  connect(show, &QShortcut::activated, this, [this] { actions_.value(kServiceItem)->setVisible(true); });
  auto* hide = new QShortcut(hideServiceChord(), this);
  connect(hide, &QShortcut::activated, this, [this] { actions_.value(kServiceItem)->setVisible(false); });
}

MainFrame::~MainFrame() = default;

QKeySequence MainFrame::showServiceChord() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F11); }
QKeySequence MainFrame::hideServiceChord() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12); }

// Rows are read in order, and menus maps each Menu row's control number to its QMenu, so a parent
// row must come before its children. If the parent has not been seen yet, the lookup gives nullptr
// and the item lands on the menu bar, while a separator in that case is dropped. Separators never
// enter actions_.
void MainFrame::buildMenu() {
  QHash<int, QMenu*> menus;
  for (const MenuItem& item : mainMenu()) {
    QMenu* parentMenu = menus.value(item.parent);
    const QString text = QString::fromLatin1(item.text);
    if (item.action == MenuAction::Separator) {
      if (parentMenu) parentMenu->addSeparator();
      continue;
    }
    QAction* action = nullptr;
    if (item.action == MenuAction::Menu) {
      QMenu* menu = parentMenu ? parentMenu->addMenu(text) : menuBar()->addMenu(text);
      menu->setObjectName(QString::fromLatin1(item.label));
      menus.insert(item.control, menu);
      // The menu's own action is stored, so setVisible on it shows or hides the whole menu.
      action = menu->menuAction();
    } else {
      action = parentMenu ? parentMenu->addAction(text) : menuBar()->addAction(text);
      action->setObjectName(QString::fromLatin1(item.label));
      const int control = item.control;
      connect(action, &QAction::triggered, this, [this, control] { choose(control); });
    }
    action->setProperty("control", item.control);
    if (item.message) action->setStatusTip(QString::fromLatin1(item.message));
    action->setVisible(!item.hidden);
    actions_.insert(item.control, action);
  }
}

void MainFrame::buildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
  bar->setObjectName(QStringLiteral("Toolbar"));
  bar->setMovable(false);
  // Its buttons show their text: the icons the program names are not shipped.
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* exit = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Exit"));
  exit->setObjectName(QStringLiteral("BUTTONEXIT"));
  // -63 has no row in mainMenu and is not put in actions_, so menuAction(-63) returns nullptr and
  // choose never handles it; the button closes the frame directly.
  exit->setProperty("control", -63);
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void MainFrame::buildStatusBar() {
  dateZone_ = new QLabel(this);
  dateZone_->setObjectName(QStringLiteral("StatusDate"));
  timeZone_ = new QLabel(this);
  timeZone_->setObjectName(QStringLiteral("StatusTime"));
  statusBar()->addPermanentWidget(dateZone_);
  statusBar()->addPermanentWidget(timeZone_);
  clock_ = new QTimer(this);
  connect(clock_, &QTimer::timeout, this, &MainFrame::refreshStatus);
}

void MainFrame::startClock(int intervalMs) {
  // An interval of 5 or 2000 becomes 1000, while 500 stays. refreshStatus runs at once so the
  // labels are filled before the first tick.
  if (intervalMs < 10 || intervalMs > 1000) intervalMs = 1000;
  refreshStatus();
  clock_->start(intervalMs);
}

void MainFrame::refreshStatus() {
  dateZone_->setText(statusDateText(daytime::today()));
  timeZone_->setText(statusTimeText(daytime::now()));
}

void MainFrame::bringToFront() {
  // Only the minimised bit is cleared, so a maximised frame stays maximised; show() covers a
  // hidden frame before it is raised.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void MainFrame::choose(int control) {
  const MenuItem* item = menuItem(control);
  // An unknown number does nothing. Menu and separator rows never connect to choose, so their
  // cases only complete the switch.
  if (!item) return;
  switch (item->action) {
    case MenuAction::Call: WindowEntryPoints::call(QString::fromLatin1(item->procedure), this); break;
    case MenuAction::Thread: WindowEntryPoints::start(QString::fromLatin1(item->procedure), this); break;
    case MenuAction::Exit: close(); break;
    case MenuAction::HelpContents: help_.ShowTOC(); break;
    case MenuAction::Menu:
    case MenuAction::Separator: break;
  }
}

void MainFrame::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // painted_ is set before the emit, so later paints, including any that a slot causes, never emit
  // again.
  if (painted_) return;
  painted_ = true;
  emit firstPainted();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // closing is emitted only on the first close event, and every close is accepted, so the frame
  // cannot refuse to close.
  if (!closed_) {
    closed_ = true;
    emit closing();
  }
  event->accept();
}

}  // namespace kinovar
