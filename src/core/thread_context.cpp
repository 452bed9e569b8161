/*
 * Keeps the active logical thread in a thread-local pointer that ContextActivation sets and
 * restores, so activations nest by scope; with none active, current() falls back to a static first
 * context built on first use.
 */
#include "core/thread_context.h"

namespace kinovar {

namespace {

thread_local ThreadContext* active = nullptr;

}  // namespace

ThreadContext::ThreadContext(QString name) : name_(std::move(name)) {}

ThreadContext::~ThreadContext() { releaseSlots(); }

ThreadContext& ThreadContext::first() {
  static ThreadContext context(QStringLiteral("first"));
  return context;
}

ThreadContext& ThreadContext::current() { return active ? *active : first(); }

void ThreadContext::releaseSlots() {
  // The map's order is arbitrary, so slots are erased along order_ backwards, destroying the last
  // created first.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) slots_.erase(*it);
  order_.clear();
  slots_.clear();
}

ContextActivation::ContextActivation(ThreadContext& context) : previous_(active) { active = &context; }

ContextActivation::~ContextActivation() { active = previous_; }

}  // namespace kinovar
