// What every browse, picker and form does with its logical thread while it runs: it names itself
// for error messages, takes over the caller's request and clears the request and response flags;
// it remembers the tables it opened and closes them again; it owns the window's help object; and
// when it ends it leaves its response in the response flag and gives the caller its name back.
#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "core/thread_context.h"
#include "platform/help_viewer.h"

namespace kinovar::tables {
class TableAccess;
class TableDef;
}  // namespace kinovar::tables

namespace kinovar::browse_form {

class WindowController {
 public:
  explicit WindowController(const QString& procedure, ThreadContext& context = ThreadContext::current());
  ~WindowController();
  WindowController(const WindowController&) = delete;
  WindowController& operator=(const WindowController&) = delete;

  ThreadContext& context() const { return context_; }
  Request request() const { return request_; }
  Response response() const { return response_; }
  void setResponse(Response response) { response_ = response; }

  // The context's object of a table, by label.
  tables::TableAccess& table(const QString& label) const;
  // Opens a table for the window's lifetime; false when it could not be opened (the table layer
  // has shown why).
  bool openTable(tables::TableAccess& table);

  // The help object on the program's help file, with `topic` when one is given.
  void setHelpTopic(const QString& topic);
  bool showHelp() const;
  const HelpViewer& help() const { return help_; }

 private:
  ThreadContext& context_;
  Request request_;
  Response response_ = Response::Cancelled;
  QString callerProcedure_;
  std::vector<tables::TableAccess*> opened_;
  HelpViewer help_;
};

// Calls a window procedure on the current context with the request flag set, and returns the
// response it left (the update step of a browse, the call step of an own button).
Response callWithRequest(Request request, const std::function<void()>& procedure);

// The help file every window's help object opens.
inline constexpr const char* kHelpFile = "kvq75x.chm";

}  // namespace kinovar::browse_form
