#include "platform/curses/curses_terminal.h"

namespace qv {

CursesTerminal::CursesTerminal() {}
CursesTerminal::~CursesTerminal() {}
void CursesTerminal::show(const Screen&) {}
int CursesTerminal::read_key(bool) { return 27; }
void CursesTerminal::tone(int, int) {}
void CursesTerminal::suspend() {}
void CursesTerminal::resume(Screen&) {}
void CursesTerminal::restore() {}

}  // namespace qv
