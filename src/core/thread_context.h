// A logical thread of the system: a register window, the About window or the Excel session window
// owns one; a window called directly runs on its caller's. Every window on the GUI thread runs
// with one context current, and per-thread state (table objects and record buffers, the request
// and response flags, the error status, the procedure name for error messages) hangs on it.
#pragma once
#include <QString>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kinovar {

// What a caller asks of the window it opens.
enum class Request : int { None = 0, Insert = 1, Change = 2, Delete = 3, Select = 4, View = 6 };
// What the window answers.
enum class Response : int { None = 0, Completed = 1, Cancelled = 2 };

// The last failure of a table or file operation on a context, as callers print it.
struct ErrorStatus {
  int code = 0;
  QString text;
  QString file;  // the table's declared file name, where a table failed

  void clear() { *this = ErrorStatus{}; }
  bool failed() const { return code != 0; }
};

class ThreadContext {
 public:
  explicit ThreadContext(QString name);
  ~ThreadContext();
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;

  // The context of the running window; the first thread's when no other is active.
  static ThreadContext& current();
  // The first thread: the main frame and everything called directly from it.
  static ThreadContext& first();

  const QString& name() const { return name_; }

  Request request = Request::None;
  Response response = Response::None;
  ErrorStatus error;
  QString procedureName;

  // Per-context state of type T, created on first use and destroyed with the context, in the
  // reverse order of creation.
  template <class T>
  T& slot() {
    const std::type_index key(typeid(T));
    auto found = slots_.find(key);
    if (found == slots_.end()) {
      auto holder = std::make_unique<Holder<T>>();
      T* value = &holder->value;
      order_.push_back(key);
      slots_.emplace(key, std::move(holder));
      return *value;
    }
    return static_cast<Holder<T>*>(found->second.get())->value;
  }

  template <class T>
  bool hasSlot() const {
    return slots_.count(std::type_index(typeid(T))) != 0;
  }

  // Releases every slot now (the end of a logical thread), last created first.
  void releaseSlots();

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    T value{};
  };

  QString name_;
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> slots_;
  std::vector<std::type_index> order_;
};

// Makes a context current for a scope: a window activates its own context while it handles an
// event, and a window called directly keeps its caller's.
class ContextActivation {
 public:
  explicit ContextActivation(ThreadContext& context);
  ~ContextActivation();
  ContextActivation(const ContextActivation&) = delete;
  ContextActivation& operator=(const ContextActivation&) = delete;

 private:
  ThreadContext* previous_;
};

}  // namespace kinovar
