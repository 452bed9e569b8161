#include "link/link_worker.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "link/link_clock.h"

namespace kinovar {

Q_LOGGING_CATEGORY(linkJobs, "kinovar.link.jobs", QtWarningMsg)

namespace linkjob {

struct State {
  std::string name;
  std::function<LinkOutcome(LinkJob&)> job;
  std::atomic<bool> cancelled{false};
  mutable std::mutex mutex;
  std::condition_variable finished;
  LinkOutcome outcome = LinkOutcome::Pending;
  // Touched on the GUI thread only, apart from the worker's look at whether there are any.
  std::vector<std::pair<QPointer<QObject>, std::function<void(LinkOutcome)>>> continuations;
};

}  // namespace linkjob

namespace {

using linkjob::State;

// Runs the call backs of a finished job on the thread of the application object (the GUI thread).
void deliver(const std::shared_ptr<State>& state) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, [state] {
    decltype(state->continuations) calls;
    LinkOutcome outcome;
    {
      std::lock_guard lock(state->mutex);
      calls.swap(state->continuations);
      outcome = state->outcome;
    }
    for (auto& [context, fn] : calls)
      if (context) fn(outcome);
  }, Qt::QueuedConnection);
}

class Worker {
 public:
  Worker() {
    (void)linkClock();  // the clock a job waits on outlives the worker
    thread_ = std::thread([this] { run(); });
  }

  void submit(std::shared_ptr<State> state) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(state));
    }
    changed_.notify_all();
  }

  bool waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return queue_.empty() && !running_; });
  }

  void cancelAll() {
    std::lock_guard lock(mutex_);
    for (const auto& state : queue_) state->cancelled = true;
    if (running_) running_->cancelled = true;
  }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<State> state;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty(); });
        state = std::move(queue_.front());
        queue_.pop_front();
        running_ = state;
      }
      finish(state, execute(*state));
      {
        std::lock_guard lock(mutex_);
        running_.reset();
      }
      changed_.notify_all();
    }
  }

  static LinkOutcome execute(State& state) {
    if (state.cancelled) return LinkOutcome::Cancelled;
    LinkJob job(state);
    try {
      const LinkOutcome outcome = state.job(job);
      return outcome == LinkOutcome::Pending ? LinkOutcome::Done : outcome;
    } catch (const std::exception& e) {
      qCWarning(linkJobs) << "link job" << state.name.c_str() << "failed:" << e.what();
      return LinkOutcome::Cancelled;
    }
  }

  // The call backs are posted before anyone can see the outcome: whoever waited for the job
  // finds them in the event queue.
  static void finish(const std::shared_ptr<State>& state, LinkOutcome outcome) {
    qCDebug(linkJobs) << "link job" << state->name.c_str() << "ended:" << int(outcome);
    {
      std::lock_guard lock(state->mutex);
      state->outcome = outcome;
      state->job = nullptr;
      if (!state->continuations.empty()) deliver(state);
    }
    state->finished.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<State>> queue_;
  std::shared_ptr<State> running_;
  std::thread thread_;
};

// Never destroyed: the worker waits for jobs until the process ends, and no job can outlive what
// it uses during static destruction.
Worker& worker() {
  static Worker* instance = new Worker;
  return *instance;
}

}  // namespace

bool LinkJob::cancelled() const { return state_.cancelled; }

bool LinkJob::wait(double seconds) const {
  return WaitSecondsUnless(seconds, [this] { return cancelled(); });
}

LinkTicket LinkTicket::finished(LinkOutcome outcome) {
  LinkTicket ticket;
  ticket.state_ = std::make_shared<State>();
  ticket.state_->outcome = outcome;
  return ticket;
}

bool LinkTicket::done() const { return outcome() != LinkOutcome::Pending; }

LinkOutcome LinkTicket::outcome() const {
  if (!state_) return LinkOutcome::Done;
  std::lock_guard lock(state_->mutex);
  return state_->outcome;
}

void LinkTicket::cancel() const {
  if (state_) state_->cancelled = true;
}

const LinkTicket& LinkTicket::then(QObject* context, std::function<void(LinkOutcome)> fn) const {
  if (!state_ || !fn) return *this;
  {
    std::lock_guard lock(state_->mutex);
    state_->continuations.emplace_back(QPointer<QObject>(context), std::move(fn));
    if (state_->outcome == LinkOutcome::Pending) return *this;
  }
  deliver(state_);  // done already: still called from the event loop, never from here
  return *this;
}

bool LinkTicket::wait(std::chrono::milliseconds timeout) const {
  if (!state_) return true;
  std::unique_lock lock(state_->mutex);
  return state_->finished.wait_for(lock, timeout, [this] { return state_->outcome != LinkOutcome::Pending; });
}

LinkTicket runOnLink(std::string name, std::function<LinkOutcome(LinkJob&)> job) {
  LinkTicket ticket;
  ticket.state_ = std::make_shared<State>();
  ticket.state_->name = std::move(name);
  ticket.state_->job = std::move(job);
  worker().submit(ticket.state_);
  return ticket;
}

bool waitForLinkIdle(std::chrono::milliseconds timeout) { return worker().waitIdle(timeout); }

void cancelLinkJobs() { worker().cancelAll(); }

}  // namespace kinovar
