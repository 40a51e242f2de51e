#include "platform/curses/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/curses/terminal_guard.h"
#include "platform/key_decode.h"
#include "platform/keys.h"

namespace qv {

namespace {

// Esc must answer at once; curses waits this long for the rest of a key's
// escape sequence before it gives a lone Esc.
constexpr int kEscDelayMs = 25;

// Waits for a key that fail this many times in a row, with the input at its
// end, mean that the terminal is gone (a signal can break a wait once).
constexpr int kFailedReadsAtEnd = 3;

// The terminal that holds the screen now, for the last-chance restore at exit().
CursesTerminal* live_terminal = nullptr;

void restore_at_exit() {
  if (live_terminal != nullptr) live_terminal->restore();
}

// The block and frame characters need a UTF-8 character type. When the
// environment names none, the terminal is taken to understand UTF-8 anyway,
// as every terminal the shop uses does.
void use_utf8_characters() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

struct ColourSpec {
  short fg;
  short bg;
  bool bright;
};

// The colour indexes of the screen model, pair number = index + 1.
constexpr ColourSpec kColours[kColourCount] = {
    {COLOR_WHITE, COLOR_BLUE, false},   // W/B
    {COLOR_YELLOW, COLOR_RED, true},    // GR+/R
    {COLOR_BLUE, COLOR_BLACK, false},   // B
    {COLOR_WHITE, COLOR_BLUE, true},    // W+/B
    {COLOR_WHITE, COLOR_CYAN, true},    // W+/BG
    {COLOR_WHITE, COLOR_RED, true},     // message boxes
};

// Key sequences that terminals send whatever their terminal description
// says (a TERM that does not quite fit the terminal is common). Each one that
// the description does not know is taught to curses, so that it never falls
// apart into an Esc and letters.
void learn_common_key_sequences() {
  struct Sequence {
    const char* text;
    int code;
  };
  static const Sequence kSequences[] = {
      {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},  {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},  {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME},
      {"\033[F", KEY_END},    {"\033OF", KEY_END},   {"\033[4~", KEY_END},
      {"\033[8~", KEY_END},   {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033[Z", KEY_BTAB},
  };
  for (const Sequence& s : kSequences)
    if (key_defined(s.text) == 0) define_key(s.text, s.code);
}

long ms_between(std::chrono::steady_clock::time_point from,
                std::chrono::steady_clock::time_point to) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

CursesTerminal::CursesTerminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("standard input and output must be a terminal");
  use_utf8_characters();
  terminal_guard::install();
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    terminal_guard::disarm();
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") +
                             (term != nullptr ? term : "") + ")");
  }
  active_ = true;
  terminal_guard::arm();
  live_terminal = this;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(restore_at_exit) == 0;

  // Raw: Ctrl+C, Ctrl+S and the rest arrive as keys, never as signals.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscDelayMs);
  learn_common_key_sequences();
  set_up_colours();
  // The program works in the top-left 24x80 whatever the terminal's size;
  // a real terminal cannot be resized from here.
  erase();
  refresh();
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (curses_ != nullptr) {
    delscreen(curses_);
    curses_ = nullptr;
  }
}

void CursesTerminal::set_up_colours() {
  if (!has_colors()) return;
  start_color();
  // Bright foregrounds from the 16-colour palette where the terminal has
  // one; otherwise bold, which 8-colour terminals show as bright.
  palette16_ = COLORS >= 16;
  for (int i = 0; i < kColourCount; ++i) {
    const ColourSpec& c = kColours[i];
    short fg = c.fg;
    if (c.bright && palette16_) fg = static_cast<short>(fg + 8);
    init_pair(static_cast<short>(i + 1), fg, c.bg);
  }
}

void CursesTerminal::show(const Screen& screen) {
  if (!active_) return;
  draw(screen, !drawn_);
}

void CursesTerminal::draw(const Screen& screen, bool all_rows) {
  if (repaint_) {
    clearok(curscr, TRUE);
    repaint_ = false;
    all_rows = true;
  }
  const int rows = std::min(LINES, kRows);
  const int cols = std::min(COLS, kCols);
  cchar_t line[kCols];
  for (int r = 0; r < rows; ++r) {
    bool same = !all_rows;
    for (int c = 0; same && c < kCols; ++c) same = screen.cell(r, c) == shown_.cell(r, c);
    if (same) continue;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = screen.cell(r, c);
      wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
      int colour = cell.colour < kColourCount ? cell.colour : 0;
      attr_t attrs = A_NORMAL;
      short pair = 0;
      if (has_colors()) {
        pair = static_cast<short>(colour + 1);
        if (kColours[colour].bright && !palette16_) attrs |= A_BOLD;
      } else if (colour == kYellowOnRed || colour == kBrightWhiteOnCyan ||
                 colour == kBrightWhiteOnRed) {
        attrs |= A_REVERSE;  // no colours: at least the fields and boxes stand out
      }
      setcchar(&line[c], text, attrs, pair, nullptr);
    }
    mvadd_wchnstr(r, 0, line, cols);
  }
  if (&screen != &shown_) shown_ = screen;
  drawn_ = true;
  place_cursor();
  refresh();
}

void CursesTerminal::place_cursor() {
  int row = shown_.cursor_row();
  int col = shown_.cursor_col();
  int visibility = 1;
  if (shown_.cursor_shape() == CursorShape::kInsert) visibility = 2;
  // A cursor outside the part of the model that fits is not shown at all.
  if (shown_.cursor_shape() == CursorShape::kHidden || row >= LINES || col >= COLS)
    visibility = 0;
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
  if (row < LINES && col < COLS) move(row, col);
}

void CursesTerminal::set_timeout(int timeout_ms) {
  if (timeout_ms == timeout_ms_) return;
  timeout(timeout_ms);
  timeout_ms_ = timeout_ms;
}

std::optional<CursesTerminal::Input> CursesTerminal::take_input(int timeout_ms) {
  if (pending_) {
    Input in = *pending_;
    pending_.reset();
    return in;
  }
  set_timeout(timeout_ms);
  wint_t ch = 0;
  int got = get_wch(&ch);
  if (got == ERR) {
    if (timeout_ms != 0 && input_at_end()) ++failed_reads_;
    return std::nullopt;
  }
  failed_reads_ = 0;
  Input in{kNoKey, std::chrono::steady_clock::now()};
  if (got == KEY_CODE_YES && ch == KEY_RESIZE) {
    // The terminal changed its size: draw everything again on what it now is.
    erase();
    draw(shown_, true);
    return in;
  }
  in.key = decode_key({got == KEY_CODE_YES, static_cast<std::uint32_t>(ch)});
  return in;
}

bool CursesTerminal::input_at_end() {
  // curses gives up waiting only at the end of the input or on an error;
  // the input is then ready to read (its end) or hung up.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) == 1 && (input.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL));
}

int CursesTerminal::read_key(bool wait) {
  // A terminal that has gone away gives no more keys: the program ends as
  // at Ctrl+Break rather than wait for ever on nothing.
  if (failed_reads_ >= kFailedReadsAtEnd) return kCtrlBreak;
  for (;;) {
    std::optional<Input> in = take_input(wait ? -1 : 0);
    if (!in) return failed_reads_ >= kFailedReadsAtEnd ? kCtrlBreak : kNoKey;
    if (in->key == kNoKey) continue;
    if (in->key != kEsc) return in->key;
    // An Esc: Alt+C reaches us as Esc and "c" close behind it.
    long waited = ms_between(in->at, std::chrono::steady_clock::now());
    std::optional<Input> next = take_input(static_cast<int>(std::max(0L, kAltGapMs - waited)));
    if (next && next->key != kNoKey) {
      if (makes_alt_c(next->key, ms_between(in->at, next->at))) return kAltC;
      pending_ = next;
    }
    return kEsc;
  }
}

void CursesTerminal::discard_typed_ahead() {
  // Keys typed ahead wait in curses and in the terminal's input queue.
  pending_.reset();
  if (active_) flushinp();
}

void CursesTerminal::tone(int, int ticks) {
  // The terminal has one sound, the bell; the frequency cannot be given.
  // The program pauses for the tone's length as it would while it sounds.
  if (active_) beep();
  if (ticks > 0) napms(static_cast<int>(static_cast<long>(ticks) * 10000 / 182));
}

void CursesTerminal::suspend() {
  if (!active_ || suspended_) return;
  // The command writes on the program's screen, as the print utility's
  // messages always did. endwin() would not do: it leaves the screen the
  // program draws on, so the command's output would never be seen.
  def_prog_mode();
  keypad(stdscr, FALSE);
  reset_shell_mode();
  std::fflush(stdout);
  suspended_ = true;
}

void CursesTerminal::resume(Screen&) {
  if (!suspended_) return;
  suspended_ = false;
  reset_prog_mode();
  keypad(stdscr, TRUE);
  // What the command wrote cannot be read back from a terminal, so curses
  // no longer knows what is on it: the next change of the screen paints it
  // all again. Until then the command's output stays in view.
  repaint_ = true;
}

void CursesTerminal::restore() {
  if (!active_) return;
  active_ = false;
  suspended_ = false;
  if (live_terminal == this) live_terminal = nullptr;
  curs_set(1);
  endwin();
  std::fflush(stdout);
  terminal_guard::disarm();
}

}  // namespace qv
