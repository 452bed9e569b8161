/*
 * Drives the shuttle run window, which has no unit link. A shuttle test object, test_, paces
 * levels on each tick after readyToStart has loaded the pace table, and its changed and ended
 * callbacks repaint the figures, the runner table and which controls are open. The handlers for
 * start, warning, moving, deleting, resetting and saving each check whether the test is running or
 * completed before they act on test_, then refresh the controls. useClocks stores a pacing clock
 * and a saving clock, and the saving clock is passed to SaveShuttleTest.
 */
#include "field_windows/shuttle_test_window.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "core/picture.h"
#include "field_test/shuttle_save.h"
#include "platform/prompt.h"
#include "platform/sound_cues.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::field_windows {
namespace {

using field_test::Runner;
using field_test::RunnerStatus;

// The table's column indices; kColumns is their count.
enum Column { kNo, kName, kLevel, kShuttles, kVo2, kStatus, kColumns };

// The spec sets usesUnit to false and has no link or frame rules, unlike the unit-driven windows.
testkit::TestWindowSpec shuttleSpec() {
  return testkit::TestWindowSpec{.procedure = QStringLiteral("TestShuttle"),
                                 .caption = QStringLiteral("Shuttle run test"),
                                 .settingsKey = QStringLiteral("ShuttleSetup"),
                                 .numbers = {{TestFamily::ShuttleRun, QStringLiteral("ShuttleRun"), QStringLiteral("SHUT:TESTNO")}},
                                 .usesUnit = false,
                                 .tickHundredths = 5,
                                 .helpTopic = QStringLiteral("1034.htm")};
}

// Red in the low byte, as the cells carry their colours.
QColor colour(uint32_t value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

// A warning shows its count, for example "Warning #2". None gives an empty cell, and the final
// return covers values outside the enum.
QString statusText(const Runner& runner) {
  switch (runner.status) {
    case RunnerStatus::None: return {};
    case RunnerStatus::Active: return translated("Active");
    case RunnerStatus::Warning: return translated("Warning") + QStringLiteral(" #") + QString::number(runner.warnings);
    case RunnerStatus::Finished: return translated("Finished!");
  }
  return {};
}

// Sets a cell's text and colours only where they changed, so a tick repaints little.
void showCell(QTableWidget* list, int row, int column, const QString& text, const field_test::CellColours* colours) {
  QTableWidgetItem* item = list->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (column != kName) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list->setItem(row, column, item);
  }
  if (item->text() != text) item->setText(text);
  if (!colours) return;
  const QBrush text_(colour(colours->text)), background(colour(colours->background));
  if (item->foreground() != text_) item->setForeground(text_);
  if (item->background() != background) item->setBackground(background);
}

}  // namespace

// The callbacks are set after build, so when they run they find the figures and the table already
// made.
ShuttleTestWindow::ShuttleTestWindow(QWidget* parent) : LiveTestWindow(shuttleSpec(), parent) {
  build();
  test_.changed = [this] {
    showFigures();
    showRunners();
  };
  test_.ended = [this] { onEnded(); };
}

ShuttleTestWindow::~ShuttleTestWindow() = default;

void ShuttleTestWindow::useClocks(std::function<int64_t()> pacing, trials::TestClock saving) {
  pacingClock_ = std::move(pacing);
  savingClock_ = std::move(saving);
}

void ShuttleTestWindow::fillDropLists() { persons_->fill(); }

// This always lets the test start. If the pace table cannot be loaded, an empty level list is
// used, and each start turns the warning cue back on in both test_ and the menu.
bool ShuttleTestWindow::readyToStart() {
  // An unreadable table has been told by the table layer; without levels a test completes at once.
  test_.setLevels(field_test::LoadShuttleLevels().value_or(std::vector<field_test::PaceRow>{}));
  test_.warningCue = true;
  warningCue_->setChecked(true);
  info_->clear();
  showFigures();
  showControls();
  return true;
}

void ShuttleTestWindow::afterTick() { test_.pace(); }

void ShuttleTestWindow::showFigures() {
  speed_->setText(shownFigure(test_.speed(), 1));
  level_->setText(QString::number(test_.level()));
  shuttle_->setText(QString::number(test_.shuttle()));
  vo2_->setText(shownFigure(test_.vo2(), 1));
}

void ShuttleTestWindow::showRunners() {
  const std::vector<Runner>& runners = test_.runners();
  // The row count changes only when it differs. Extra rows are cut off, and new rows get their
  // items from showCell below.
  if (list_->rowCount() != int(runners.size())) list_->setRowCount(int(runners.size()));
  for (size_t i = 0; i < runners.size(); ++i) {
    const Runner& r = runners[i];
    const int row = int(i);
    showCell(list_, row, kNo, QString::number(r.no), &r.noColours);
    showCell(list_, row, kName, r.name, nullptr);
    showCell(list_, row, kLevel, QString::number(r.level), nullptr);
    showCell(list_, row, kShuttles, QString::number(r.shuttle), nullptr);
    showCell(list_, row, kVo2, shownFigure(r.vo2, 1), nullptr);
    showCell(list_, row, kStatus, statusText(r), &r.statusColours);
  }
}

// Idle: choices, Start, menus, Delete and the moves open, Save closed. Running: all of them closed.
// Completed: Save and Delete open, Start closed until Reset or Save.
void ShuttleTestWindow::showControls() {
  const bool running = test_.running(), completed = test_.completed();
  const bool idle = !running && !completed;
  groupControls_->setEnabled(idle);
  start_->setEnabled(idle);
  optionsMenu_->setEnabled(!running);
  soundsMenu_->setEnabled(!running);
  delete_->setEnabled(!running);
  moveUp_->setEnabled(!running);
  moveDown_->setEnabled(!running);
  save_->setEnabled(completed);
}

// The first selected item's row is used, else the current row, which can be -1 when nothing is
// current.
int ShuttleTestWindow::selectedRow() const {
  const QList<QTableWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? list_->currentRow() : selected.front()->row();
}

void ShuttleTestWindow::startTest() {
  if (test_.running() || test_.completed()) return;
  info_->clear();
  test_.start();
  showControls();
}

// The results of a test run for the group before are dropped; the runners stay listed.
void ShuttleTestWindow::endUnderWay(const char* why) {
  // Only the results are cleared; the runners stay listed for the next test.
  test_.resetResults();
  info_->setText(translated(why));
  showControls();
}

void ShuttleTestWindow::onEnded() {
  info_->setText(translated("Test completed"));
  showControls();
}

// Warnings given while the test is not running are ignored.
void ShuttleTestWindow::warnRow(int row) {
  if (!test_.running()) return;
  test_.warn(row);
}

void ShuttleTestWindow::setWarningCue(bool on) {
  test_.warningCue = on;
  // Switching the cue on plays it once, so the operator hears what it sounds like.
  if (on) SoundCues::play(QString::fromLatin1(field_test::kWarningCue));
}

void ShuttleTestWindow::moveRunner(int step) {
  if (test_.running()) return;
  const int row = selectedRow();
  // moveUp and moveDown return the runner's new row; a row outside the table leaves the selection
  // as it was.
  const int moved = step < 0 ? test_.moveUp(row) : test_.moveDown(row);
  if (moved >= 0 && moved < list_->rowCount()) list_->selectRow(moved);
}

void ShuttleTestWindow::deleteRunner() {
  if (test_.running() || test_.runners().empty()) return;
  const int row = selectedRow();
  // selectedRow may return -1 or a stale row, so the row is checked against the runners before
  // use.
  if (row < 0 || row >= int(test_.runners().size())) return;
  // A confirmation is asked only for a runner with a VO2 result above 0, with Yes as the default
  // button; other runners are removed without asking.
  if (test_.runners()[size_t(row)].vo2 > 0 &&
      PromptService::ask(QStringLiteral("The selected test will be deleted, OK?"), QStringLiteral("Warning"),
                         PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) != ButtonYes)
    return;
  test_.removeRunner(row);
}

void ShuttleTestWindow::resetTest() {
  // With no runners there is nothing to reset and no prompt.
  if (test_.runners().empty()) return;
  if (PromptService::ask(QStringLiteral("All results will be deleted, OK?"), QStringLiteral("Warning"),
                         PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) != ButtonYes)
    return;
  test_.resetResults();
  info_->clear();
  showControls();
}

void ShuttleTestWindow::saveTest() {
  const field_test::ShuttleSaved saved = field_test::SaveShuttleTest(
      {.runners = test_.runners(), .description = description_->text(), .group = persons_->storedGroup()}, savingClock_);
  // No, or a failure already told: the list stays to be saved again.
  if (saved == field_test::ShuttleSaved::Failed) return;
  // A failure keeps the list, and so does a decline while runners remain. Any other outcome clears
  // the results and the runners and reopens the idle controls.
  if (saved == field_test::ShuttleSaved::Declined && !test_.runners().empty()) return;
  test_.resetResults();
  test_.clearRunners();
  showRunners();
  info_->clear();
  showControls();
}

// The window is registered under "TestShuttle", the same procedure name its spec gives.
void provideShuttleWindow() { testkit::provideTestWindow<ShuttleTestWindow>(QStringLiteral("TestShuttle")); }

}  // namespace kinovar::field_windows
