#pragma once
// The terminal type named by TERM, looked at before curses takes the terminal.
namespace qv {

// Throws std::runtime_error when curses does not know the terminal type, or
// when that type cannot put the cursor where the screen needs it (a dumb
// terminal would run blind).
void check_terminal_type(int out_fd);

}  // namespace qv
