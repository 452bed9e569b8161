/*
 * Holds the reaction test window, its stimulus light, the text for each test state and the bar
 * chart of trial times. The window owns a ReactionTest whose hooks drive the light, queue the
 * calibration's own answers and refresh the view. An application-wide event filter turns the space
 * bar and the right mouse button into answers. readyToStart() calibrates, and the handlers start,
 * save and reset the test. showTest() then brings the labels, list, chart and enabled controls up
 * to date after each change.
 */
#include "field_windows/reaction_test_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "core/picture.h"
#include "field_test/reaction_save.h"
#include "platform/prompt.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::field_windows {

void ReactionLight::setOn(bool on) {
  // An unchanged state skips the repaint.
  if (on_ == on) return;
  on_ = on;
  update();
}

void ReactionLight::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(on_ ? QColor(255, 255, 0) : QColor(0, 0, 0));
  // The pen's width is kept inside the widget. A 120 by 150 widget gives a side of 118, drawn at
  // (1, 16).
  const int side = std::min(width(), height()) - 2;
  painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

namespace {

using field_test::ReactionInfo;

constexpr int kBarColour = 1;

testkit::TestWindowSpec reactionSpec() {
  return testkit::TestWindowSpec{.procedure = QStringLiteral("TestReaction"),
                                 .caption = QStringLiteral("Reaction test"),
                                 .settingsKey = QStringLiteral("ReactionSetup"),
                                 .numbers = {{TestFamily::React1, QStringLiteral("React1"), QStringLiteral("REA1:TESTNO")}},
                                 .usesUnit = false,
                                 .tickHundredths = 100,
                                 .helpTopic = QStringLiteral("1033.htm")};
}

QString infoText(ReactionInfo info) {
  switch (info) {
    case ReactionInfo::None: return {};
    case ReactionInfo::Calibrating: return translated("Calibrating..");
    case ReactionInfo::SelectPerson: return translated("Select Person");
    case ReactionInfo::Nervous: return translated("Nervous?");
    case ReactionInfo::Finished: return translated("Finished!");
    // Given as it stands, untranslated.
    case ReactionInfo::CalibrationFinished: return QStringLiteral("Finished!");  // as the calibration has said it
  }
  return {};
}

// What the window is doing, for the operator: the message line keeps its few given words, and the
// status line says why the controls are grey and what a press does now.
QString statusText(const field_test::ReactionTest& t) {
  // The order matters: a finished test can also be idle, as showTest() shows, so it must be caught
  // before the idle text.
  if (t.calibrating()) return translated("Calibrating the timer, please wait..");
  if (t.finished()) return translated("Test finished: save it or reset it");
  if (t.idle()) return translated("Choose a person and press Start new test");
  if (t.answeredEarly()) return translated("Too early! Wait for the signal");
  return translated("Wait for the signal");
}

}  // namespace

charts::ResultData reactionChartData(const std::vector<field_test::ReactionRow>& rows, const QString& title) {
  charts::ResultData data;
  data.kind = charts::ResultKind::Bars;
  data.title = title;
  // One bar per row: the row's time is the value, its trial number is the label and every bar uses
  // kBarColour.
  for (const field_test::ReactionRow& row : rows) {
    data.values.push_back(double(row.time));
    data.colors.push_back(kBarColour);
    data.labels.push_back(QString::number(row.trial));
  }
  return data;
}

ReactionTestWindow::ReactionTestWindow(QWidget* parent) : LiveTestWindow(reactionSpec(), parent) {
  // makeTest() runs before build(), so light_ is still null here; the light hook checks it for
  // that reason.
  makeTest();
  build();
  // The filter is installed on the whole application so that answers are seen wherever the focus
  // is; the destructor removes it.
  qApp->installEventFilter(this);
}

ReactionTestWindow::~ReactionTestWindow() { qApp->removeEventFilter(this); }

void ReactionTestWindow::useTiming(std::unique_ptr<field_test::Stopwatch> stopwatch, field_test::WaitDraw wait,
                                   trials::TestClock saving) {
  stopwatch_ = std::move(stopwatch);
  wait_ = std::move(wait);
  savingClock_ = std::move(saving);
  // The test is rebuilt after the moves, so it takes the new stopwatch and wait. Any rows of the
  // previous test are dropped.
  makeTest();
}

void ReactionTestWindow::makeTest() {
  test_ = std::make_unique<field_test::ReactionTest>(*stopwatch_, wait_);
  test_->light = [this](bool on) {
    if (light_) light_->setOn(on);
  };
  // The calibration run answers itself through the event queue, as a key would come.
  test_->postAnswer = [this] { QMetaObject::invokeMethod(this, [this] { answer(); }, Qt::QueuedConnection); };
  test_->changed = [this] { showTest(); };
}

const charts::ChartModel& ReactionTestWindow::chart() const { return chart_->model(); }

bool ReactionTestWindow::lightOn() const { return light_->on(); }

void ReactionTestWindow::fillDropLists() { persons_->fill(); }

bool ReactionTestWindow::readyToStart() {
  // Without a working stopwatch the window does not start. The box is shown and false is returned
  // before any control changes.
  if (!stopwatch_->start()) {
    // A plain box, its text as it stands in every language.
    const QString untranslated = QStringLiteral("Error! Precision timer not supported!");
    PromptService::ask({.title = QStringLiteral("Kinovar"), .text = untranslated, .translateTexts = false, .window = this});
    return false;
  }
  // The choices are reset to their opening values: 3 trials, side 3, Right as the dominant side
  // and both stimuli on.
  trials_->setValue(3);
  side_->button(3)->setChecked(true);
  dominantSide_->button(2)->setChecked(true);  // Right
  audible_->setChecked(true);
  visual_->setChecked(true);
  test_->startCalibration();
  drawChart();
  return true;
}

void ReactionTestWindow::afterTick() { test_->tick(); }

// The window's alert keys: the space bar and the right mouse button, wherever the focus is.
bool ReactionTestWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
    return LiveTestWindow::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events aimed at widgets outside this window go on to the base filter untouched.
  if (!widget || !(widget == this || isAncestorOf(widget))) return LiveTestWindow::eventFilter(watched, event);
  if (type == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Other keys are not consumed and reach their widgets.
    if (key->key() != Qt::Key_Space) return false;
    // A held key repeats; the answer is the press.
    if (!key->isAutoRepeat()) answer();
    // A repeat is consumed without an answer, so it cannot reach a focused control either.
    return true;
  }
  // Other buttons go on to their widgets.
  if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
  answer();
  return true;
}

void ReactionTestWindow::answer() { test_->respond(); }

void ReactionTestWindow::startTest() {
  test_->setTrials(trials_->value());
  test_->audible = audible_->isChecked();
  test_->visual = visual_->isChecked();
  // start() is told whether a person is chosen, which is any nonzero id. Only a started test
  // redraws the chart and moves the focus to the list.
  if (test_->start(persons_->person() != 0)) {
    drawChart();
    list_->setFocus();
  }
}

void ReactionTestWindow::endUnderWay(const char* why) {
  test_->reset();
  status_->setText(translated(why));
}

void ReactionTestWindow::saveTest() {
  const field_test::ReactionSaved saved =
      field_test::SaveReactionTest({.test = *test_,
                                    .person = persons_->person(),
                                    .group = persons_->storedGroup(),
                                    .side = int16_t(side_->checkedId()),
                                    .dominantSide = int16_t(dominantSide_->checkedId() + 1)},
                                   savingClock_);
  // No, or a failure already told: the trials stay to be saved again.
  if (saved == field_test::ReactionSaved::Saved) test_->reset();
}

void ReactionTestWindow::resetTest() {
  // The question is asked only when there are rows; any answer but Yes keeps them.
  if (!test_->rows().empty() &&
      PromptService::ask(QStringLiteral("The test will be deleted, OK?"), QStringLiteral("Warning"),
                         PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonYes) != ButtonYes)
    return;
  test_->reset();
}

void ReactionTestWindow::showTest() {
  const field_test::ReactionTest& t = *test_;
  info_->setText(infoText(t.info()));
  status_->setText(statusText(t));
  failures_->setText(QString::number(t.failures()));
  average_->setText(shownNotation(t.averageText()));
  const auto& rows = t.rows();
  // A list longer than the rows, as after a reset, is cleared and rebuilt. Otherwise only new rows
  // are appended: with 3 shown and 5 rows, rows 3 and 4 are inserted.
  if (list_->rowCount() > int(rows.size())) list_->setRowCount(0);
  for (int i = list_->rowCount(); i < int(rows.size()); ++i) {
    list_->insertRow(i);
    auto* number = new QTableWidgetItem(QString::number(rows[size_t(i)].trial));
    auto* time = new QTableWidgetItem(shownNotation(rows[size_t(i)].text));
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list_->setItem(i, 0, number);
    list_->setItem(i, 1, time);
  }
  // Compared with the count at the last drawing, so the chart is redrawn only when the number of
  // rows changes.
  if (rows.size() != chartedRows_) drawChart();
  // The choices wait for the end of a run and, after a test, for its save or reset.
  const bool choosing = t.idle() && !t.finished();
  groupControls_->setEnabled(choosing);
  stimulusMenu_->setEnabled(choosing);
  save_->setEnabled(t.finished() && !rows.empty());
  // Reset stays usable in every state except calibration.
  reset_->setEnabled(!t.calibrating());
}

void ReactionTestWindow::drawChart() {
  // Recorded for the comparison in showTest().
  chartedRows_ = test_->rows().size();
  if (test_->rows().empty()) chart_->clear();
  else chart_->show(reactionChartData(test_->rows(), translated("Results")));
}

void provideReactionWindow() { testkit::provideTestWindow<ReactionTestWindow>(QStringLiteral("TestReaction")); }

}  // namespace kinovar::field_windows
