#pragma once
// The centred modal message box with a row of buttons.
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace qv {

// ";" in the text starts a new line. Gives the chosen button's number counted
// from 1, or 0 for Esc. No buttons shows a single "Ok". The screen under the
// box, the cursor and its shape come back when it closes.
int message_box(Console& console, std::string_view text,
                const std::vector<std::string>& buttons = {});

// How the program reports a failure to the operator: the error tone (600 Hz
// for `ticks`), then a message box with its single "Ok".
void error_box(Console& console, int ticks, std::string_view text);

// A message box as it was answered: its text, its buttons ("Ok" when none
// were given) and the number of the button chosen, 0 for Esc.
struct BoxRecord {
  std::string text;
  std::vector<std::string> buttons;
  int result;
};

// What a console tells of each box once it is answered (Console::set_box_recorder).
class BoxRecorder {
 public:
  virtual ~BoxRecorder() = default;
  virtual void answered(const BoxRecord& box) = 0;
};

}  // namespace qv
