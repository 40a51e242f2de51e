#pragma once
// The 24x80 screen model. Every cell holds a CP437 byte and a colour index;
// the terminal only shows what this model holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr int kRows = 24;
inline constexpr int kCols = 80;
inline constexpr int kLastRow = kRows - 1;
inline constexpr int kLastCol = kCols - 1;

// Colours 0 to 4 are the colour set "W/B,GR+/R,B,W+/B,W+/BG"; the message box
// adds bright white on red.
enum Colour : std::uint8_t {
  kWhiteOnBlue = 0,        // W/B
  kYellowOnRed = 1,        // GR+/R
  kBlueOnBlack = 2,        // B
  kBrightWhiteOnBlue = 3,  // W+/B
  kBrightWhiteOnCyan = 4,  // W+/BG
  kBrightWhiteOnRed = 5,   // message boxes
};
inline constexpr int kColourCount = 6;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t colour = kWhiteOnBlue;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { kNormal, kInsert, kHidden };

class Screen {
 public:
  Screen();

  const Cell& cell(int row, int col) const { return cells_[row * kCols + col]; }
  // The bytes of `len` cells from (row,col) on, stopping at the row's end.
  std::string text(int row, int col, int len) const;
  std::string row_text(int row) const { return text(row, 0, kCols); }
  // Every row joined by '\n', for failure messages.
  std::string dump() const;

  int colour() const { return colour_; }
  void set_colour(int colour) { colour_ = static_cast<std::uint8_t>(colour); }

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  void move_cursor(int row, int col);
  CursorShape cursor_shape() const { return shape_; }
  void set_cursor_shape(CursorShape shape) {
    shape_ = shape;
    touch();
  }

  // Blanks in the current colour, cursor to (0,0).
  void clear();
  // Positioned text: current colour, cut at column 79, no wrap; the cursor
  // stays behind the text.
  void say(int row, int col, std::string_view text);
  // Blanks in the current colour; the cursor does not move.
  void clear_rect(int top, int left, int bottom, int right);
  // Moves the rectangle up by n lines and blanks the lines it vacates.
  void scroll_rect(int top, int left, int bottom, int right, int n);
  // Double-line outline; the inside is untouched; cursor to (top+1,left+1).
  void frame(int top, int left, int bottom, int right);
  // Writes at the cursor, wrapping past column 79 and scrolling past row 23.
  void put(std::string_view text);
  // CR LF on the screen: column 0 of the next row, scrolling past row 23.
  void new_line();
  // Puts the cells of another screen back (message boxes restore this way).
  void restore_cells(const Screen& saved);

  // Raised on every change, so a terminal redraws only what changed.
  std::uint64_t version() const { return version_; }

 private:
  void touch() { ++version_; }
  void scroll_screen();
  Cell& at(int row, int col) { return cells_[row * kCols + col]; }

  std::vector<Cell> cells_;
  std::uint8_t colour_ = kWhiteOnBlue;
  int row_ = 0;
  int col_ = 0;
  CursorShape shape_ = CursorShape::kNormal;
  std::uint64_t version_ = 0;
};

}  // namespace qv
