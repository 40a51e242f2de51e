#pragma once
// The only things that unwind through the program: its ends. main() catches
// them, restores the terminal first and only then writes to standard error.
#include <string>

namespace qv {

struct ProgramEnd {
  int exit_code = 0;
  std::string error_text;  // bytes for standard error, written after restore
};

}  // namespace qv
