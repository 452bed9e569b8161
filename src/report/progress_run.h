// The progress window of a report, "Report Progress...": a bar, the caller's user text, the
// percentage and Cancel. The work runs in short slices between events, so this window and the
// others stay responsive; the bar and the percentage follow on a timer of 10 hundredths, and
// the window shows itself only when the work outlasts the first tick.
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

}  // namespace kinovar::report
