// The progress window of a report, "Report Progress...": a bar, the caller's user text, the
// percentage and Cancel. The work runs in short slices between events, so this window and the
// others stay responsive; the bar and the percentage follow on a timer of 10 hundredths, and
// the window shows itself only when the work outlasts the first tick.
//
// The same window runs a long export, whose writer tells its steps through core/work_progress.h
// instead of being cut into slices: `runWithProgress` is the one road of every export that can take
// longer than a moment.
#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kinovar::report {

class ProgressRun : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kTimerMs = 100;

  explicit ProgressRun(QWidget* parent = nullptr);

  void setUserText(const QString& text);

  // Calls `slice` until it answers false (all done: true) or the user cancels (false);
  // `percent` gives the share done, 0..100.
  bool run(const std::function<bool()>& slice, const std::function<int()>& percent);
  bool cancelled() const { return cancelled_; }

  // Runs `work` on this thread as it tells its steps (core/work_progress.h): from its first step
  // on a busy cursor, this window from the first tick after it, its bar following the steps, the
  // events handled at each tick; Cancel makes the next step answer false. While it shows, the window is
  // application-modal, so no other command starts inside the work. True when the work ran to its
  // end uncancelled.
  bool runSteps(const std::function<void()>& work);

 protected:
  void reject() override;

 private:
  void showPercent(int percent);

  QProgressBar* bar_;
  QLabel* userText_;
  QLabel* percentText_;
  QPushButton* cancel_;
  bool cancelled_ = false;
  std::function<void()> stop_;
};

// The one road of a long export: `work` run under a ProgressRun of `parent` (the active window
// when null), or within the run already under way. True when it was not cancelled.
bool runWithProgress(QWidget* parent, const std::function<void()>& work);

// For tests: the clock the progress road reads (milliseconds from any origin), so a test says how
// long the work took; an empty function gives the steady clock back.
void setProgressClock(std::function<qint64()> clock);

// Tells `notice` (that the work's files were written) once the progress window of the run under
// way has closed, so no message stands over a window whose work is done; at once outside a run.
void tellWhenProgressEnds(std::function<void()> notice);

}  // namespace kinovar::report
