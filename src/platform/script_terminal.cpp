/*
 * Feeds scripted keys to the program from one queue, in which each key is marked as visible to
 * polls or only to waits. Whatever alters the queue then calls script_changed(), so the input flag
 * follows its front key.
 */
#include "platform/script_terminal.h"

namespace qv {

ScriptTerminal::ScriptTerminal() {
  script_changed();
}

void ScriptTerminal::script_changed() {
  set_input_may_wait(!script_.empty() && script_.front().at_poll);
}

ScriptTerminal& ScriptTerminal::keys(std::initializer_list<int> keys) {
  for (int k : keys) script_.push_back({k, false});
  script_changed();
  return *this;
}

ScriptTerminal& ScriptTerminal::type(std::string_view text) {
  // The cast keeps bytes above 127 positive, as key codes are.
  for (char ch : text) script_.push_back({static_cast<unsigned char>(ch), false});
  script_changed();
  return *this;
}

ScriptTerminal& ScriptTerminal::ahead(std::initializer_list<int> keys) {
  for (int k : keys) script_.push_back({k, true});
  script_changed();
  return *this;
}

void ScriptTerminal::discard_typed_ahead() {
  while (!script_.empty() && script_.front().at_poll) script_.pop_front();
  script_changed();
}

void ScriptTerminal::show(const Screen& screen) {
  shown = screen;
  ++draws;
}

// A wait takes either kind of key, while a poll is blocked by a wait-only key at the front, even
// with typed-ahead keys behind it.
int ScriptTerminal::read_key(bool wait) {
  if (!wait) {
    // A poll must stay cheap: no copy of the screen, nothing but a look.
    if (script_.empty() || !script_.front().at_poll) return kNoKey;
  } else {
    if (keep_waits) waits.push_back(shown);
    if (script_.empty()) throw ScriptEnded{};
  }
  int code = script_.front().code;
  script_.pop_front();
  script_changed();
  return code;
}

}  // namespace qv
