#pragma once
// The chain of active calls, written to standard error when the program is
// cancelled or the operator chooses "Quit" in the error handler box.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct CallFrame {
  const char* name;
  int line;
};

class CallChain {
 public:
  // Innermost call first.
  static std::vector<CallFrame> frames();
  static void push(const char* name, int line);
  static void pop();
  // Moves the innermost frame's line on, to the call that is being made.
  static void at(int line);
  // The chain as text for standard error, innermost first: each routine as
  // its name and its line in brackets, "NAME(12)", the innermost after
  // `first`, every other after `other`, and `after` behind each one.
  static std::string text(std::string_view first, std::string_view other, std::string_view after);
};

class CallScope {
 public:
  CallScope(const char* name, int line) { CallChain::push(name, line); }
  ~CallScope() { CallChain::pop(); }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

}  // namespace qv

#define QV_CONCAT_INNER(a, b) a##b
#define QV_CONCAT(a, b) QV_CONCAT_INNER(a, b)
// Enters a routine into the call chain for the rest of the enclosing scope.
#define QV_ROUTINE(name) ::qv::CallScope QV_CONCAT(qv_call_scope_, __LINE__)(name, __LINE__)
