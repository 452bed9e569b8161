/*
 * Checks two behaviours of ThreadContext. A ContextActivation makes a context current for as long
 * as it lives and restores the previous one when it is destroyed, so activations nest. Each
 * context keeps its own typed slots, created through slot<T>(), and destroying a context destroys
 * those slots in the reverse order of their creation.
 */
#include "core/thread_context.h"

#include <gtest/gtest.h>

namespace kinovar {
namespace {

// Appends its name to the shared log when destroyed, so the log records the order in which a
// context releases its slots; a null log records nothing.
struct Recorder {
  std::vector<std::string>* log = nullptr;
  std::string name;
  ~Recorder() {
    if (log) log->push_back(name);
  }
};
// Two distinct types, so one context holds two separate slots of the same layout.
struct First : Recorder {};
struct Second : Recorder {};

TEST(ThreadContext, ActivationNestsAndRestores) {
  // Before any activation on this thread, the current context is the one first() returns.
  EXPECT_EQ(&ThreadContext::current(), &ThreadContext::first());
  ThreadContext browse("BrowseAthletes");
  {
    ContextActivation outer(browse);
    EXPECT_EQ(&ThreadContext::current(), &browse);
    {
      ContextActivation inner(ThreadContext::first());
      EXPECT_EQ(&ThreadContext::current(), &ThreadContext::first());
    }
    EXPECT_EQ(&ThreadContext::current(), &browse);
  }
  EXPECT_EQ(&ThreadContext::current(), &ThreadContext::first());
}

TEST(ThreadContext, SlotsArePerContextAndReleasedLastFirst) {
  std::vector<std::string> log;
  {
    ThreadContext a("a");
    ThreadContext b("b");
    a.slot<First>().log = &log;
    a.slot<First>().name = "first";
    a.slot<Second>().log = &log;
    a.slot<Second>().name = "second";
    EXPECT_FALSE(b.hasSlot<First>());
    b.slot<First>().name = "other";
    EXPECT_EQ(a.slot<First>().name, "first");
    a.request = Request::Insert;
    EXPECT_EQ(b.request, Request::None);
  }
  // Second was created last, so it is destroyed and logged first.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
}  // namespace kinovar
