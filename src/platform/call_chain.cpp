/*
 * One process-wide stack holds the active calls, outermost first; CallScope pushes and pops it,
 * and text() reads a reversed copy.
 */
#include "platform/call_chain.h"

namespace qv {
namespace {
std::vector<CallFrame>& stack() {
  static std::vector<CallFrame> frames;
  return frames;
}
}  // namespace

std::vector<CallFrame> CallChain::frames() {
  return {stack().rbegin(), stack().rend()};
}

void CallChain::push(const char* name, int line) {
  // Only the pointer is kept, so the name must outlive its frame.
  stack().push_back({name, line});
}

void CallChain::pop() {
  if (!stack().empty()) stack().pop_back();
}

void CallChain::at(int line) {
  if (!stack().empty()) stack().back().line = line;
}

std::string CallChain::text(std::string_view first, std::string_view other,
                            std::string_view after) {
  std::string out;
  bool innermost = true;
  for (const CallFrame& frame : frames()) {
    // With "!", "-" and ";", A(3) called from B(7) gives "!A(3);-B(7);".
    out += innermost ? first : other;
    out += frame.name;
    out += "(" + std::to_string(frame.line) + ")";
    out += after;
    innermost = false;
  }
  return out;
}

}  // namespace qv
