#pragma once
// Runs an outside command through /bin/sh in the current directory.
#include <string>
#include <vector>

namespace qv {

class Shell {
 public:
  virtual ~Shell() = default;
  // Waits for the command; its result is not looked at by the program. On
  // the program's terminal the command runs as a foreground job of its own,
  // so that the keys that send signals reach it alone.
  virtual void run(const std::string& command_line);
};

// Records the commands instead of running them, for tests.
class RecordingShell : public Shell {
 public:
  void run(const std::string& command_line) override { commands.push_back(command_line); }
  std::vector<std::string> commands;
};

}  // namespace qv
