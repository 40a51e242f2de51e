#include "platform/curses/curses_terminal.h"

// The function forms only: the macros (erase, move, ...) would take over
// names of the standard library.
#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/curses/terminal_guard.h"
#include "platform/curses/terminal_type.h"
#include "platform/keys.h"

namespace qv {

namespace {

constexpr int kNeededRows = kRows;
constexpr int kNeededCols = kCols;

// The terminal that holds the screen now, for the last-chance restore at exit().
CursesTerminal* live_terminal = nullptr;

void restore_at_exit() {
  if (live_terminal != nullptr) live_terminal->restore();
}

// A change of the terminal's size, told by SIGWINCH to the reader thread.
std::atomic<bool> size_changed{false};
std::atomic<int> resize_wake_fd{-1};
struct sigaction previous_winch;
bool winch_installed = false;

void on_resize(int) {
  int saved = errno;
  size_changed.store(true);
  int fd = resize_wake_fd.load();
  if (fd >= 0) {
    ssize_t ignored = ::write(fd, "r", 1);
    (void)ignored;
  }
  errno = saved;
}

long now_ms() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

// The block and frame characters are written in UTF-8. The C and POSIX
// locales name no character set of a terminal, which is then taken to
// understand UTF-8, as every terminal the shop uses does; a locale that
// names another character set cannot show the screen, and the program
// refuses it rather than draw garbage.
void use_utf8_characters() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  const std::string locale = name != nullptr ? name : "";
  if (locale == "C" || locale == "POSIX") {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
    return;
  }
  throw std::runtime_error("the character set of the locale (" +
                           std::string(codeset != nullptr ? codeset : "unknown") +
                           ") cannot show the screen; use a UTF-8 locale");
}

struct ColourSpec {
  short fg;
  short bg;
  bool bright;
};

// The colour indexes of the screen model, pair number = index + 1.
constexpr ColourSpec kColours[kColourCount] = {
    {COLOR_WHITE, COLOR_BLUE, false},  // W/B
    {COLOR_YELLOW, COLOR_RED, true},   // GR+/R
    {COLOR_BLUE, COLOR_BLACK, false},  // B
    {COLOR_WHITE, COLOR_BLUE, true},   // W+/B
    {COLOR_WHITE, COLOR_CYAN, true},   // W+/BG
    {COLOR_WHITE, COLOR_RED, true},    // message boxes
};

// Whether the program's terminal is held by another job of its session
// (the program was put in the background, or a command runs in the
// foreground): reads then fail without the terminal being gone.
bool in_background_of(int fd) {
  const pid_t foreground = ::tcgetpgrp(fd);
  return foreground > 0 && foreground != ::getpgrp();
}

void pause_ms(long ms) {
  // A signal (a resize) must not cut the pause short.
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

CursesTerminal::CursesTerminal() : CursesTerminal(STDIN_FILENO, STDOUT_FILENO) {}

CursesTerminal::CursesTerminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (!::isatty(in_fd_) || !::isatty(out_fd_))
    throw std::runtime_error("standard input and output must be a terminal");
  use_utf8_characters();
  check_terminal_type(out_fd_);

  if (in_fd_ == STDIN_FILENO && out_fd_ == STDOUT_FILENO) {
    in_file_ = stdin;
    out_file_ = stdout;
  } else {
    in_file_ = ::fdopen(::dup(in_fd_), "r");
    out_file_ = ::fdopen(::dup(out_fd_), "w");
  }
  terminal_guard::install(out_fd_);
  curses_ = newterm(nullptr, out_file_, in_file_);
  if (curses_ == nullptr || ::pipe2(wake_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    if (curses_ != nullptr) {
      endwin();
      delscreen(curses_);
    }
    terminal_guard::disarm();
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") +
                             (term != nullptr ? term : "") + ")");
  }
  // Our own SIGWINCH handler, in place of any that curses set: curses reads
  // no keys here, so the reader thread is the one to hear of a new size.
  resize_wake_fd.store(wake_pipe_[1]);
  struct sigaction winch {};
  winch.sa_handler = on_resize;
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  winch_installed = ::sigaction(SIGWINCH, &winch, &previous_winch) == 0;
  active_ = true;
  terminal_guard::arm();
  live_terminal = this;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(restore_at_exit) == 0;

  // Raw: Ctrl+C, Ctrl+S and the rest arrive as keys, never as signals.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // curses reads no keys here, and must not look for them either: a draw is
  // never cut short by keys typed ahead.
  typeahead(-1);
  set_up_colours();
  // The program works in the top-left 24x80 whatever the terminal's size.
  too_small_ = LINES < kNeededRows || COLS < kNeededCols;
  erase();
  if (too_small_) draw_too_small_notice();
  refresh();
  start_reader();
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (curses_ != nullptr) {
    delscreen(curses_);
    curses_ = nullptr;
  }
  if (in_file_ != nullptr && in_file_ != stdin) std::fclose(in_file_);
  if (out_file_ != nullptr && out_file_ != stdout) std::fclose(out_file_);
  for (int& fd : wake_pipe_)
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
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
  if (too_small_) {
    // Kept to be drawn whole once the terminal is large enough.
    shown_ = screen;
    drawn_ = false;
    return;
  }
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
  if (shown_.cursor_shape() == CursorShape::kHidden || row >= LINES || col >= COLS) visibility = 0;
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
  if (row < LINES && col < COLS) move(row, col);
}

void CursesTerminal::draw_too_small_notice() {
  const std::string now =
      "Now: " + std::to_string(COLS) + " columns, " + std::to_string(LINES) + " rows.";
  const char* const notice[] = {
      "The terminal is too small.",
      "Please make it at least",
      "80 columns and 24 rows.",
      now.c_str(),
  };
  attrset(A_NORMAL);
  erase();
  for (int r = 0; r < 4 && r < LINES; ++r) mvaddnstr(r, 0, notice[r], COLS);
  curs_set(0);
  cursor_visibility_ = 0;
}

void CursesTerminal::take_new_size() {
  winsize size{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  resize_term(size.ws_row, size.ws_col);
  too_small_ = LINES < kNeededRows || COLS < kNeededCols;
  if (too_small_) {
    draw_too_small_notice();
    refresh();
    return;
  }
  // Everything again, on what the terminal now is.
  erase();
  clearok(curscr, TRUE);
  draw(shown_, true);
}

void CursesTerminal::start_reader() {
  if (reader_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
  }
  // The reader takes no signals: they all go to the program's own thread,
  // where the handlers expect them.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  reader_ = std::thread(&CursesTerminal::reader_loop, this);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // A resize while the reader was away is looked at now.
  set_input_may_wait(true);
}

void CursesTerminal::stop_reader() {
  if (!reader_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ssize_t ignored = ::write(wake_pipe_[1], "s", 1);
  (void)ignored;
  reader_.join();
}

void CursesTerminal::reader_loop() {
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
  unsigned char buffer[512];
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents != 0) {
      while (::read(wake_pipe_[0], buffer, sizeof buffer) > 0) {
      }
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
      if (size_changed.load()) {
        set_input_may_wait(true);
        arrived_.notify_all();
      }
    }
    if (fds[0].revents == 0) continue;
    ssize_t got = ::read(in_fd_, buffer, sizeof buffer);
    const long at = now_ms();
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0 && errno == EIO && in_background_of(in_fd_)) {
      // Another job holds the terminal for now: it is not gone. Look again
      // in a while, or sooner when told to stop.
      pollfd wake{wake_pipe_[0], POLLIN, 0};
      ::poll(&wake, 1, 50);
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (got <= 0) {
      // The terminal hung up: no more keys will come.
      input_ended_ = true;
      set_input_may_wait(true);
      arrived_.notify_all();
      return;
    }
    for (ssize_t i = 0; i < got; ++i) queued_.push_back({buffer[i], at});
    set_input_may_wait(true);
    arrived_.notify_all();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  input_ended_ = true;
  set_input_may_wait(true);
  arrived_.notify_all();
}

int CursesTerminal::next_queued_key(long& decide_at_ms) {
  decide_at_ms = -1;
  while (!queued_.empty()) {
    Decoded d = decode_key(queued_.data(), queued_.size(), now_ms());
    if (d.used == 0) {
      decide_at_ms = d.decide_at_ms;
      return kNoKey;
    }
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<long>(d.used));
    if (d.key != kNoKey) return d.key;
  }
  return kNoKey;
}

int CursesTerminal::read_key(bool wait) {
  // Nothing waits: the poll is done, without a system call.
  if (!wait && !input_may_wait()) return kNoKey;
  return take_key(wait);
}

int CursesTerminal::take_key(bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (size_changed.exchange(false) && active_) take_new_size();
    long decide_at_ms = -1;
    // While the terminal is too small no key is acted on: they wait.
    int key = too_small_ ? kNoKey : next_queued_key(decide_at_ms);
    set_input_may_wait(!queued_.empty() || input_ended_ || size_changed.load());
    if (key != kNoKey) return key;
    // A terminal that has gone away gives no more keys: the program ends as
    // at Ctrl+Break rather than wait for ever on nothing.
    if (input_ended_ && (queued_.empty() || too_small_)) return wait ? kCtrlBreak : kNoKey;
    if (decide_at_ms >= 0) {
      // Bytes wait that a moment decides (an Esc that may be Alt+C): a poll
      // waits that moment too, for the key is there.
      const long left = decide_at_ms - now_ms();
      if (left > 0) arrived_.wait_for(lock, std::chrono::milliseconds(left));
      continue;
    }
    if (!wait) return kNoKey;
    arrived_.wait(lock);
  }
}

void CursesTerminal::discard_typed_ahead() {
  // Keys typed ahead wait in our queue and in the terminal's input queue.
  std::lock_guard<std::mutex> lock(mutex_);
  queued_.clear();
  if (active_) ::tcflush(in_fd_, TCIFLUSH);
  set_input_may_wait(input_ended_ || size_changed.load());
}

void CursesTerminal::tone(int, int ticks) {
  // The terminal has one sound, the bell; the frequency cannot be given.
  // The program pauses for the tone's length as it would while it sounds;
  // keys typed meanwhile are queued with the time they came.
  if (active_) beep();
  if (ticks > 0) pause_ms(static_cast<long>(ticks) * 10000 / 182);
}

void CursesTerminal::suspend() {
  if (!active_ || suspended_) return;
  // The command reads the terminal now, not us.
  stop_reader();
  // The command writes on the program's screen, as the print utility's
  // messages always did. endwin() would not do: it leaves the screen the
  // program draws on, so the command's output would never be seen.
  def_prog_mode();
  reset_shell_mode();
  std::fflush(out_file_);
  suspended_ = true;
}

void CursesTerminal::resume(Screen&) {
  if (!suspended_) return;
  suspended_ = false;
  reset_prog_mode();
  // A change of size while the command held the terminal went to the
  // command alone: the size is looked at again.
  size_changed.store(true);
  start_reader();
  // What the command wrote cannot be read back from a terminal, so curses
  // no longer knows what is on it: the next change of the screen paints it
  // all again. Until then the command's output stays in view.
  repaint_ = true;
}

void CursesTerminal::restore() {
  if (!active_) return;
  stop_reader();
  active_ = false;
  suspended_ = false;
  if (live_terminal == this) live_terminal = nullptr;
  curs_set(1);
  endwin();
  std::fflush(out_file_);
  terminal_guard::disarm();
  if (winch_installed) {
    ::sigaction(SIGWINCH, &previous_winch, nullptr);
    winch_installed = false;
  }
  resize_wake_fd.store(-1);
}

}  // namespace qv
