/*
 * Keeps the screen as one row-by-row array of cells, with a current colour and a cursor. The
 * drawing methods stamp that colour into the cells they write, and those taking positions clip
 * them to the grid. Each change made here ends by raising the version, directly or through
 * move_cursor.
 */
#include "platform/screen.h"

#include <algorithm>

namespace qv {

namespace {
constexpr std::uint8_t kFrameTopLeft = 0xC9;
constexpr std::uint8_t kFrameTopRight = 0xBB;
constexpr std::uint8_t kFrameBottomRight = 0xBC;
constexpr std::uint8_t kFrameBottomLeft = 0xC8;
constexpr std::uint8_t kFrameHorizontal = 0xCD;
constexpr std::uint8_t kFrameVertical = 0xBA;

bool on_screen(int row, int col) {
  return row >= 0 && row < kRows && col >= 0 && col < kCols;
}
}  // namespace

Screen::Screen() : cells_(kRows * kCols) {}

// Columns left of 0 use up length: from column -2 with length 5, only columns 0 to 2 come back.
std::string Screen::text(int row, int col, int len) const {
  std::string out;
  if (row < 0 || row >= kRows) return out;
  for (int c = std::max(col, 0); c < kCols && c < col + len; ++c) {
    out += static_cast<char>(cell(row, c).ch);
  }
  return out;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    out += row_text(r);
    out += '\n';
  }
  return out;
}

// The clamp keeps the cursor on the grid, which put() relies on, as it writes there unchecked.
void Screen::move_cursor(int row, int col) {
  row_ = std::clamp(row, 0, kLastRow);
  col_ = std::clamp(col, 0, kLastCol);
  touch();
}

void Screen::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', colour_});
  row_ = 0;
  col_ = 0;
  touch();
}

// At column 78, "ABCD" writes A and B, and the cursor is clamped to 79. A row off the screen
// writes nothing but still moves the cursor.
void Screen::say(int row, int col, std::string_view text) {
  int c = col;
  if (row >= 0 && row < kRows) {
    for (char ch : text) {
      if (c > kLastCol) break;
      if (c >= 0) at(row, c) = Cell{static_cast<std::uint8_t>(ch), colour_};
      ++c;
    }
  }
  move_cursor(row, c);
}

void Screen::clear_rect(int top, int left, int bottom, int right) {
  for (int r = std::max(top, 0); r <= std::min(bottom, kLastRow); ++r) {
    for (int c = std::max(left, 0); c <= std::min(right, kLastCol); ++c) {
      at(r, c) = Cell{' ', colour_};
    }
  }
  touch();
}

void Screen::scroll_rect(int top, int left, int bottom, int right, int n) {
  top = std::max(top, 0);
  bottom = std::min(bottom, kLastRow);
  left = std::max(left, 0);
  right = std::min(right, kLastCol);
  // Going from the top down, each row is read before it is overwritten, for n above 0. With rows 5
  // to 8 and n = 1, rows 5 to 7 take 6 to 8 and row 8 goes blank.
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      at(r, c) = r + n <= bottom ? cell(r + n, c) : Cell{' ', colour_};
    }
  }
  touch();
}

void Screen::frame(int top, int left, int bottom, int right) {
  auto put_cell = [&](int r, int c, std::uint8_t ch) {
    if (on_screen(r, c)) at(r, c) = Cell{ch, colour_};
  };
  for (int c = left + 1; c < right; ++c) {
    put_cell(top, c, kFrameHorizontal);
    put_cell(bottom, c, kFrameHorizontal);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put_cell(r, left, kFrameVertical);
    put_cell(r, right, kFrameVertical);
  }
  put_cell(top, left, kFrameTopLeft);
  put_cell(top, right, kFrameTopRight);
  put_cell(bottom, right, kFrameBottomRight);
  put_cell(bottom, left, kFrameBottomLeft);
  move_cursor(top + 1, left + 1);
}

void Screen::scroll_screen() {
  scroll_rect(0, 0, kLastRow, kLastCol, 1);
}

void Screen::new_line() {
  col_ = 0;
  if (row_ >= kLastRow) {
    scroll_screen();
    row_ = kLastRow;
  } else {
    ++row_;
  }
  touch();
}

void Screen::put(std::string_view text) {
  for (char ch : text) {
    at(row_, col_) = Cell{static_cast<std::uint8_t>(ch), colour_};
    // The wrap comes as soon as column 79 is filled, so a byte in the last cell of the last row
    // scrolls the screen at once.
    if (col_ >= kLastCol) {
      new_line();
    } else {
      ++col_;
    }
  }
  touch();
}

// Only the cells are copied: assigning the whole screen would also take the version back to an
// older number.
void Screen::restore_cells(const Screen& saved) {
  cells_ = saved.cells_;
  touch();
}

}  // namespace qv
