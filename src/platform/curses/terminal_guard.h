#pragma once
// Gives the terminal back when the program dies of a signal (a crash, a
// kill, a hang-up) while curses holds it: the tty modes saved before curses
// changed them are put back and the terminal's own reset strings written,
// both safe to do inside a signal handler.
namespace qv::terminal_guard {

// Saves the tty modes of the terminal on `fd` and installs the handlers.
// Call before curses starts.
void install(int fd);
// Reads the reset strings of the terminal type; call once curses holds it.
void arm();
// The terminal was given back the normal way: the handlers are taken away.
void disarm();

}  // namespace qv::terminal_guard
