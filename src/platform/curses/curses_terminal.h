#pragma once
// The real terminal: ncursesw over the user's terminal, UTF-8 drawing of the
// CP437 screen, key decoding, the bell for tones.
#include "platform/terminal.h"

namespace qv {

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  void show(const Screen& screen) override;
  int read_key(bool wait) override;
  void tone(int hertz, int ticks) override;
  void suspend() override;
  void resume(Screen& screen) override;
  void restore() override;

 private:
  bool active_ = false;
};

}  // namespace qv
