/*
 * Frames one window procedure on its thread context: the constructor keeps the caller's request
 * and procedure name, clears both flags and puts in this procedure's name; the destructor closes
 * the tables openTable recorded, ends help, leaves response_ in the context and restores the
 * caller's name. callWithRequest sets a request, runs a procedure and returns the response it
 * left.
 */
#include "browse_form/window_controller.h"

#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::browse_form {

WindowController::WindowController(const QString& procedure, ThreadContext& context)
    : context_(context), request_(context.request), callerProcedure_(context.procedureName) {
  context_.procedureName = procedure;
  // request_ already took the caller's request in the initializer list, before this clears it.
  context_.request = Request::None;
  context_.response = Response::None;
  help_.Init(QString::fromLatin1(kHelpFile), 123);
}

WindowController::~WindowController() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  help_.Kill();
  // Unless setResponse was called, this is Cancelled.
  context_.response = response_;
  context_.procedureName = callerProcedure_;
}

tables::TableAccess& WindowController::table(const QString& label) const {
  return tables::TableAccess::of(tables::Dictionary::instance().requireTable(label), context_);
}

bool WindowController::openTable(tables::TableAccess& table) {
  if (!table.open()) return false;
  opened_.push_back(&table);
  return true;
}

void WindowController::setHelpTopic(const QString& topic) {
  if (!topic.isEmpty()) help_.SetTopic(topic);
}

bool WindowController::showHelp() const { return !help_.topic().isEmpty() && help_.ShowTopic(); }

Response callWithRequest(Request request, const std::function<void()>& procedure) {
  ThreadContext& context = ThreadContext::current();
  context.request = request;
  context.response = Response::None;
  if (procedure) procedure();
  context.request = Request::None;
  return context.response;
}

}  // namespace kinovar::browse_form
