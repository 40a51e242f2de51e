#pragma once
// The terminal of the tests: keys come from a script, tones are recorded,
// and a copy of the screen is kept at every key wait. When the script runs
// out at a key wait, the run ends by throwing ScriptEnded.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal.h"

namespace qv {

struct ScriptEnded {};

struct ToneRecord {
  int hertz;
  int ticks;
  bool operator==(const ToneRecord&) const = default;
};

class ScriptTerminal : public Terminal {
 public:
  ScriptTerminal();
  // Keys given to key waits (and to forms and message boxes). A key poll
  // sees none of them: they are typed when the program asks.
  ScriptTerminal& keys(std::initializer_list<int> keys);
  // Each byte of the text is one key ("\r" is Enter, "\x1b" Esc).
  ScriptTerminal& type(std::string_view text);
  // Keys typed ahead: a key poll takes them as well as a key wait.
  ScriptTerminal& ahead(std::initializer_list<int> keys);

  void show(const Screen& screen) override;
  int read_key(bool wait) override;
  void tone(int hertz, int ticks) override { tones.push_back({hertz, ticks}); }
  void suspend() override { ++suspends; }
  void resume(Screen&) override { ++resumes; }
  void restore() override { ++restores; }
  // Keys typed ahead (given with ahead()) at the front of the script go.
  void discard_typed_ahead() override;

  bool script_done() const { return script_.empty(); }

  // What the operator saw at each key wait, in order.
  std::vector<Screen> waits;
  // The last screen shown.
  Screen shown;
  // How many times the screen was drawn.
  long draws = 0;
  std::vector<ToneRecord> tones;
  int suspends = 0;
  int resumes = 0;
  int restores = 0;
  // Keep a copy at every wait (off for long runs such as benchmarks).
  bool keep_waits = true;

 private:
  struct ScriptKey {
    int code;
    bool at_poll;
  };
  // Keeps input_may_wait() true exactly while a key poll would take the
  // next key of the script.
  void script_changed();
  std::deque<ScriptKey> script_;
};

}  // namespace qv
