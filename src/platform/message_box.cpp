/*
 * Draws a modal box over the current screen and gives back the button chosen. The text is split
 * into lines, the box is measured and centred, and both are drawn straight into the console's
 * screen model. A loop then redraws the buttons and waits for a key until one decides the answer.
 * Last, the saved cells, colour and cursor go back, and a recorder, if the console has one, gets
 * the answer.
 */
#include "platform/message_box.h"

#include <algorithm>

#include "platform/call_chain.h"
#include "platform/keys.h"

namespace qv {

namespace {

// Empty parts count as lines: "A;;B" gives three lines, and an empty text gives one empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t semi = text.find(';', start);
    lines.emplace_back(text.substr(start, semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return lines;
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr int kButtonGap = 2;  // blanks between two buttons

struct Layout {
  int top, left, bottom, right;
  int button_row;
  std::vector<int> button_cols;
};

// The height adds two frame rows, a blank row and the button row to the text. "Disk full" with
// "Ok" is 9 wide inside, so 13 by 5: rows 9 to 13, columns 33 to 45, the button on row 12 from
// column 37.
Layout lay_out(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  int buttons_width = 0;
  for (const auto& b : buttons) buttons_width += static_cast<int>(b.size()) + 2;
  buttons_width += kButtonGap * (static_cast<int>(buttons.size()) - 1);
  int inner = buttons_width;
  for (const auto& l : lines) inner = std::max(inner, static_cast<int>(l.size()));
  // The 4 columns are the frame and one blank on each side.
  inner = std::min(inner, kCols - 4);
  int width = inner + 4;
  int height = static_cast<int>(lines.size()) + 4;
  Layout lay{};
  lay.top = std::max(0, (kRows - height) / 2);
  lay.left = (kCols - width) / 2;
  lay.bottom = std::min(kLastRow, lay.top + height - 1);
  lay.right = lay.left + width - 1;
  lay.button_row = lay.bottom - 1;
  int col = lay.left + (width - buttons_width) / 2;
  for (const auto& b : buttons) {
    lay.button_cols.push_back(col);
    col += static_cast<int>(b.size()) + 2 + kButtonGap;
  }
  return lay;
}

}  // namespace

int message_box(Console& console, std::string_view text, const std::vector<std::string>& given) {
  QV_ROUTINE("MESSAGEBOX");
  std::vector<std::string> buttons = given.empty() ? std::vector<std::string>{"Ok"} : given;
  std::vector<std::string> lines = split_lines(text);
  Screen& screen = console.screen();

  // Everything that closing the box must give back.
  const Screen saved = screen;
  const int saved_colour = screen.colour();
  const int saved_row = screen.cursor_row();
  const int saved_col = screen.cursor_col();
  const CursorShape saved_shape = screen.cursor_shape();

  Layout lay = lay_out(lines, buttons);
  screen.set_colour(kBrightWhiteOnRed);
  screen.clear_rect(lay.top, lay.left, lay.bottom, lay.right);
  screen.frame(lay.top, lay.left, lay.bottom, lay.right);
  int inner = lay.right - lay.left - 3;
  // Lines that would reach the button row are dropped, so at most 21 show; longer lines are cut to
  // the inner width.
  for (std::size_t i = 0; i < lines.size() && lay.top + 1 + static_cast<int>(i) < lay.button_row;
       ++i) {
    std::string line = lines[i].substr(0, static_cast<std::size_t>(inner));
    int col = lay.left + 2 + (inner - static_cast<int>(line.size())) / 2;
    screen.say(lay.top + 1 + static_cast<int>(i), col, line);
  }
  screen.set_cursor_shape(CursorShape::kHidden);

  int chosen = 0;
  int highlighted = 0;
  const int count = static_cast<int>(buttons.size());
  for (;;) {
    for (int i = 0; i < count; ++i) {
      screen.set_colour(i == highlighted ? kBrightWhiteOnBlue : kBrightWhiteOnRed);
      screen.say(lay.button_row, lay.button_cols[static_cast<std::size_t>(i)],
                 " " + buttons[static_cast<std::size_t>(i)] + " ");
    }
    int key = console.key_wait();
    if (key == kEsc) break;
    if (key == kEnter || key == ' ') {
      chosen = highlighted + 1;
      break;
    }
    if (key == kLeft || key == kShiftTab) {
      // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative: with
      // three buttons, 0 goes to 2.
      highlighted = (highlighted + count - 1) % count;
      continue;
    }
    if (key == kRight || key == kTab) {
      highlighted = (highlighted + 1) % count;
      continue;
    }
    if (is_char_key(key)) {
      for (int i = 0; i < count; ++i) {
        const std::string& b = buttons[static_cast<std::size_t>(i)];
        // A first letter chooses at once, without Enter and in either case; of two buttons with
        // the same letter the earlier wins.
        if (!b.empty() && upper(b.front()) == upper(static_cast<char>(key))) {
          chosen = i + 1;
          break;
        }
      }
      if (chosen != 0) break;
    }
  }

  // This brings back the cells alone, so colour, cursor and shape need their own calls.
  screen.restore_cells(saved);
  screen.set_colour(saved_colour);
  screen.move_cursor(saved_row, saved_col);
  screen.set_cursor_shape(saved_shape);
  if (BoxRecorder* recorder = console.box_recorder())
    recorder->answered({std::string(text), buttons, chosen});
  return chosen;
}

void error_box(Console& console, int ticks, std::string_view text) {
  QV_ROUTINE("ERRORBOX");
  console.tone(600, ticks);
  message_box(console, text);
}

}  // namespace qv
