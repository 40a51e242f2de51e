/*
 * Loads the terminfo entry for TERM, tests it for cursor addressing and frees it again, with one
 * message prepared for either failure.
 */
#include "platform/curses/terminal_type.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qv {

void check_terminal_type(int out_fd) {
  const char* term = std::getenv("TERM");
  const std::string message =
      std::string("cannot use the terminal (TERM=") + (term != nullptr ? term : "") + ")";
  int error = 0;
  // Given an error pointer, setupterm returns ERR here instead of printing a message and exiting.
  if (setupterm(nullptr, out_fd, &error) != OK) throw std::runtime_error(message);
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) throw std::runtime_error(message);
}

}  // namespace qv
