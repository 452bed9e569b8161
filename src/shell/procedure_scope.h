// What every window does with its logical thread when it opens and closes: it names itself for
// error messages, takes over the caller's request and clears the request and response flags;
// when it closes the name is cleared.
#pragma once
#include <QString>

#include "core/thread_context.h"

namespace kinovar {

class ProcedureScope {
 public:
  explicit ProcedureScope(const QString& procedure, ThreadContext& context = ThreadContext::current())
      : context_(context), request_(context.request) {
    context_.procedureName = procedure;
    context_.request = Request::None;
    context_.response = Response::None;
  }
  ~ProcedureScope() { context_.procedureName.clear(); }
  ProcedureScope(const ProcedureScope&) = delete;
  ProcedureScope& operator=(const ProcedureScope&) = delete;

  // The request the caller made before the window opened.
  Request request() const { return request_; }

 private:
  ThreadContext& context_;
  Request request_;
};

}  // namespace kinovar
