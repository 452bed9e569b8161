#include "testkit/kit_window.h"

#include <QHash>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "platform/prompt.h"
#include "presenters/window_place.h"
#include "shell/window_entry_points.h"
#include "testkit/status_notes.h"
#include "testkit/test_helpers.h"
#include "translation/tp_str.h"

namespace kinovar::testkit {

Q_LOGGING_CATEGORY(closeLog, "kinovar.test.close", QtWarningMsg)

KitWindow::KitWindow(KitWindowSpec spec, QWidget* parent)
    : QDialog(parent), spec_(std::move(spec)), settings_(spec_.settingsKey) {
  setObjectName(spec_.procedure);
  setWindowTitle(TranslateString(spec_.caption));
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Modal over the window that opened it (the main window), not over the whole program, as exec()
  // would make it: the Excel session window, a window of its own, stays usable while a report or
  // curve window is open.
  setWindowModality(Qt::WindowModal);
}

KitWindow::~KitWindow() {
  // Here the window's own parts are gone already: only ClosedOnDelete could still have parked them.
  if (opened_ && !finished_)
    qCWarning(closeLog).noquote() << spec_.procedure << "deleted without closing: its closing steps did not run";
}

int KitWindow::run() {
  openTest();
  return exec();
}

void KitWindow::openTest() {
  if (opened_) return;
  opened_ = true;
  trials::setLastTestNumbers(spec_.numbers);
  fillDropLists();
  bindSettings(settings_);
  bindPlace();
  if (!readyToStart()) {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  if (!spec_.helpTopic.isEmpty()) {
    help_.Init(QStringLiteral("kvq75x.chm"));
    help_.SetTopic(spec_.helpTopic);
  }
  startLive();
}

bool KitWindow::busy() const { return holds_ > 0 || PromptService::openPrompts() > 0; }

KitWindow::TickHold::TickHold(KitWindow& window) : window_(&window) { ++window.holds_; }

KitWindow::TickHold::~TickHold() {
  if (window_ && --window_->holds_ == 0 && PromptService::openPrompts() == 0) window_->holdsEnded();
}

int KitWindow::execModal(QDialog& dialog) {
  const TickHold hold(*this);
  return dialog.exec();
}

void KitWindow::done(int result) {
  // Every way out (the close box, Esc, a button, a posted close) comes here.
  if (finished_) return QDialog::done(result);
  // Not under a tick or an open dialog: they would go on on a closed window.
  if (busy()) return closeWhenFree(result);
  // What the unit sent before the close is measured before the rows are parked: a trial it
  // finished is parked and told with the others, not dropped unread.
  beforeAction();
  if (finished_) return QDialog::done(result);
  leaving_ = true;
  parkedNote_.clear();
  if (!mayLeave(parkIfOpened())) {
    leaving_ = false;
    return;
  }
  if (!parkedNote_.isEmpty())
    PromptService::ask({.title = translated("Unsaved trials kept"),
                        .text = parkedNote_,
                        .icon = PromptIcon::Information,
                        .translateTexts = false,
                        .window = this});
  finish();
  QDialog::done(result);
}

void KitWindow::act(const std::function<void()>& action) {
  beforeAction();
  action();
}

KitWindow::Unsaved KitWindow::parkIfOpened() { return opened_ ? parkUnsaved() : Unsaved::None; }

bool KitWindow::losesRows(Unsaved left) const {
  return left == Unsaved::NotParked || (left == Unsaved::Held && mayHaveMeasured());
}

bool KitWindow::mayLeave(Unsaved left) const {
  if (!losesRows(left)) return true;
  return MayDropUnsavedData(true, left == Unsaved::NotParked ? DropQuestion::NotParked : DropQuestion::Unsaved);
}

void KitWindow::closeUnclosed() {
  if (finished_) return;
  leaving_ = true;
  if (losesRows(parkIfOpened()))
    qCWarning(closeLog).noquote() << spec_.procedure << "deleted with unsaved rows that could not be parked";
  else if (!parkedNote_.isEmpty())
    qCInfo(closeLog).noquote() << spec_.procedure << parkedNote_;
  finish();
}

void KitWindow::closeWhenFree(int result) {
  if (closeWaiting_) return;
  closeWaiting_ = true;
  QTimer::singleShot(closeRetryMilliseconds(), this, [this, result] {
    closeWaiting_ = false;
    if (!finished_) done(result);
  });
}

void KitWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F1:
      if (spec_.helpTopic.isEmpty()) break;
      help_.ShowTopic();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return ends an entry; it never clicks a button (there is no default button).
      event->accept();
      return;
    case Qt::Key_Escape:
      event->accept();
      close();
      return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void KitWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    // The place kept is the window without its frame, as it is given back: a place with the frame
    // given back as one without it moved the window by its title bar at every opening.
    const QRect kept(placeX_, placeY_, placeWidth_, placeHeight_);
    if (!kept.isEmpty()) placeWindow(this, kept);
  }
  // A dialog makes its first push button the default one, which Return in an entry would click.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  QDialog::showEvent(event);
}

// The size and place of the window are kept in its subkey, as a user expects of a window that is
// opened again and again.
void KitWindow::bindPlace() {
  settings_.bind(QStringLiteral("WindowX"), &placeX_, 0, -100000, 100000);
  settings_.bind(QStringLiteral("WindowY"), &placeY_, 0, -100000, 100000);
  settings_.bind(QStringLiteral("WindowWidth"), &placeWidth_, 0, 0, 100000);
  settings_.bind(QStringLiteral("WindowHeight"), &placeHeight_, 0, 0, 100000);
}

void KitWindow::noteParked(size_t trials, const QString& person) {
  parkedNote_ = trials == 0 ? QString() : unsavedKeptText(trials, person);
}

void KitWindow::noteParked(const std::vector<KeptTrials>& kept, const QString& person) {
  std::vector<const KeptTrials*> held;
  size_t trials = 0;
  for (const KeptTrials& each : kept)
    if (each.trials > 0) {
      held.push_back(&each);
      trials += each.trials;
    }
  // One test is named alone, the count being the note's own; several each with their count.
  QStringList tests;
  for (const KeptTrials* each : held)
    tests << (held.size() == 1 ? each->test : each->test + QStringLiteral(": ") + QString::number(each->trials));
  noteParked(trials, tests.isEmpty() ? person : person + QStringLiteral(" (") + tests.join(QStringLiteral(", ")) + u')');
}

void KitWindow::finish() {
  if (finished_) return;
  finished_ = true;
  stopLive();
  if (placed_) {
    const QRect place = geometry();
    placeX_ = place.x();
    placeY_ = place.y();
    placeWidth_ = place.width();
    placeHeight_ = place.height();
  }
  closing();
  releaseLive();
  settings_.writeBack();
  help_.Kill();
}

namespace {
QHash<QString, TestWindowFactory>& factories() {
  static QHash<QString, TestWindowFactory> all;
  return all;
}
QMap<QString, const QMetaObject*>& kinds() {
  static QMap<QString, const QMetaObject*> all;
  return all;
}
}  // namespace

void provideTestWindow(const QString& procedure, TestWindowFactory factory, const QMetaObject* kind) {
  factories().insert(procedure, std::move(factory));
  kinds().insert(procedure, kind);
  WindowEntryPoints::provide(procedure, [procedure](QWidget* parent) { return runTestWindow(procedure, parent); });
}

std::vector<std::pair<QString, const QMetaObject*>> providedTestWindows() {
  std::vector<std::pair<QString, const QMetaObject*>> provided;
  for (auto it = kinds().constBegin(); it != kinds().constEnd(); ++it) provided.emplace_back(it.key(), it.value());
  return provided;
}

KitWindow* makeTestWindow(const QString& procedure, QWidget* parent) {
  const auto found = factories().constFind(procedure);
  return found == factories().constEnd() ? nullptr : (*found)(parent);
}

bool runTestWindow(const QString& procedure, QWidget* parent) {
  std::unique_ptr<KitWindow> window(makeTestWindow(procedure, parent));
  if (!window) return false;
  window->run();
  return true;
}

}  // namespace kinovar::testkit
