#pragma once
// The program's main routine and the menu functions it runs. Each menu
// function leaves in nMenuOption the option that the menu proposes next.
#include "console/run_state.h"
#include "platform/console.h"

namespace qv {

// Start-up and the menu loop; returns the exit code (0) after option 8 or
// "Yes" to the exit question. The other ends of the program throw ProgramEnd.
int MAIN(Console& console);

// The start-up steps of MAIN before the loop (also used by tests).
RunState start_up(Console& console);

// The workstation name for the settings file.
std::string USERNAME(Console& console);
// The settings file of a workstation: its name made safe as a file name in
// the current folder ("/" and a leading "." become "_"), then ".cfg".
std::string settings_file_name(std::string user_name);
// Writes the settings file with the current prefix.
void write_settings(Console& console, const std::string& prefix);

// Option 1, "Initialise/check file", and option 2, "Set prefix".
void initialise_book(Console& console, RunState& state);
void set_prefix(Console& console, RunState& state);
// Option 3, "Edit data".
void edit_data(Console& console, RunState& state);
// Option 4, "Examine record".
void examine_record(Console& console, RunState& state);
// Option 5, "Analyse sales".
void analyse_sales(Console& console, RunState& state);
// Option 6, "List stock".
void list_stock(Console& console, RunState& state);
// Option 7, "Check stock".
void check_stock(Console& console, RunState& state);

// Options 3 to 7 refuse to start without a current book: a 600 Hz tone for
// 5 ticks, the box "Data invalid." and nMenuOption 2. True when a book is
// current and the option may go on. Each option clears its screen (or not)
// itself before calling this.
bool require_book(Console& console, RunState& state);

}  // namespace qv
