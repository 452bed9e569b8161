// The link worker: one thread that runs the unit's command sequences, resets, opens and program
// transfers one after the other, in the order they were asked for, with their waits on the link
// clock. Windows go on meanwhile: no wait of the unit ever blocks the event loop. What a window
// reads comes from the port's receive buffer on the window's own tick, not through the worker.
//
// Every job gives a ticket: its outcome once known, a way to stop it, and a call back on the GUI
// thread when it is done. A call back never runs inside another window's handler: it is posted to
// the event loop.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "link/link_outcome.h"

class QObject;

namespace kinovar {

namespace linkjob {
struct State;
}

// What a job sees while it runs on the worker.
class LinkJob {
 public:
  explicit LinkJob(linkjob::State& state) : state_(state) {}
  // Whether the job was cancelled (by its ticket, or because the program ends).
  bool cancelled() const;
  // Waits on the link clock; false, as soon as it is noticed, when the job is cancelled.
  bool wait(double seconds) const;

 private:
  linkjob::State& state_;
};

class LinkTicket {
 public:
  // A ticket already done: a refusal decided at once, or a stand-in's answer in tests.
  static LinkTicket finished(LinkOutcome outcome);

  bool done() const;
  LinkOutcome outcome() const;  // Pending until done
  // Stops the job at its next wait or step; a job not started yet never runs.
  void cancel() const;
  // Calls fn(outcome) on the GUI thread once the job is done, unless `context` is gone by then.
  const LinkTicket& then(QObject* context, std::function<void(LinkOutcome)> fn) const;
  // Blocks until the job is done: for tests and the end of the program, never in a window.
  bool wait(std::chrono::milliseconds timeout) const;

 private:
  friend LinkTicket runOnLink(std::string, std::function<LinkOutcome(LinkJob&)>);
  std::shared_ptr<linkjob::State> state_;
};

// Queues a job for the worker.
LinkTicket runOnLink(std::string name, std::function<LinkOutcome(LinkJob&)> job);
// Blocks until every job queued so far has ended (tests, the end of the program).
bool waitForLinkIdle(std::chrono::milliseconds timeout);
// Cancels the job running and every job waiting (the end of the program).
void cancelLinkJobs();

}  // namespace kinovar
