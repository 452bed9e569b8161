// How far a long piece of work (an export of many tests) has come, and whether it should stop.
// The work tells its steps between its items:
//
//   for (size_t i = 0; i < tests.size(); ++i) {
//     if (!WorkProgress::step(i, tests.size())) break;   // cancelled: stop, keep nothing
//     writeTest(tests[i]);
//   }
//
// (or with a WorkSteps, below, that counts them), and the writer that puts its file in place
// asks `cancelled()` first, so a cancelled export leaves neither a half file nor a changed one.
// Whoever runs the work under a progress window (report/progress_run.h, `runWithProgress`)
// installs a WorkProgress for as long as it runs; the innermost one hears the steps. Without one
// a step answers true at the cost of a test, so writers called on their own (tests, benchmarks)
// are not slowed.
//
// Per thread: a step on another thread than the one that installed the progress is not heard.
#pragma once
#include <cstdint>

namespace kinovar {

class WorkProgress {
 public:
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  // `done` of `total` items; false once the work was cancelled.
  static bool step(int64_t done, int64_t total) { return !current_ || current_->heard(done, total); }
  // Whether the running work was cancelled.
  static bool cancelled() { return current_ && current_->cancelled_; }
  // Whether the running work can be cancelled: something keeps what a cancel would have to undo
  // (a workbook as it was) only then.
  static bool watched() { return current_ != nullptr; }

 protected:
  // Installed for the work that runs from now until it is destroyed.
  WorkProgress();
  virtual ~WorkProgress();

  // A step told; answers whether to go on. Once it answered false, every later step answers
  // false without asking and cancelled() is true.
  virtual bool onStep(int64_t done, int64_t total) = 0;

 private:
  bool heard(int64_t done, int64_t total) {
    if (!cancelled_ && !onStep(done, total)) cancelled_ = true;
    return !cancelled_;
  }

  static thread_local WorkProgress* current_;
  WorkProgress* outer_;
  bool cancelled_ = false;
};

// The items of one loop told as steps, for a loop that does not count them itself:
//
//   WorkSteps steps(int64_t(rows.size()));
//   for (const Row& row : rows) {
//     if (!steps.next()) break;
//     ...
//   }
class WorkSteps {
 public:
  explicit WorkSteps(int64_t total) : total_(total) {}
  // Tells the next item; false once the work was cancelled.
  bool next() { return WorkProgress::step(done_++, total_); }

 private:
  int64_t total_;
  int64_t done_ = 0;
};

}  // namespace kinovar
