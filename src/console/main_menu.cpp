#include "console/big_letters.h"
#include "console/menu.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/message_box.h"

namespace qv {

namespace {

constexpr char kEndOfFile = '\x1A';

// A remembered prefix names a file in the current folder only: one with a
// "/" or a zero byte in it could point anywhere, so it is never used.
bool safe_in_file_name(const std::string& prefix) {
  return prefix.find('/') == std::string::npos && prefix.find('\0') == std::string::npos;
}

// The first two characters of the settings file; a file shorter than three
// bytes has no last 0x1A in its prefix.
std::string read_settings(Console& console, const std::string& name) {
  std::unique_ptr<File> file = console.files().open(name, OpenMode::kRead);
  if (!file) return "";
  char buffer[3] = {};
  long got = file->read(buffer, sizeof buffer);
  if (got <= 0) return "";
  std::string text(buffer, static_cast<std::size_t>(got));
  if (text.size() < 3 && text.back() == kEndOfFile) text.pop_back();
  return text.substr(0, 2);
}

void draw_menu(Console& console, const RunState& state) {
  static const char* const kOptions[] = {
      "1 = Initialise/check file", "2 = Set prefix", "3 = Edit data",   "4 = Examine record",
      "5 = Analyse sales",         "6 = List stock", "7 = Check stock", "8 = Exit",
  };
  console.set_colour(kWhiteOnBlue);
  console.screen().clear();
  console.say(1, 9, "Q U O R V A N   -   Version 4.3c");
  console.say(2, 9, std::string(50, '-'));
  for (int i = 0; i < 8; ++i) console.say(4 + i, 18, kOptions[i]);

  console.set_colour(kBlueOnBlack);
  console.screen().frame(19, 61, 23, 78);
  console.say(20, 62, "  Q U O R V A N ");
  console.set_colour(kWhiteOnBlue);

  if (!book_current(state)) {
    console.set_colour(kYellowOnRed);
    console.say(11, 62, "Data invalid");
    console.set_colour(kWhiteOnBlue);
  } else {
    SHOWPREFIX(console, state.cPrefix);
  }
}

void run_option(Console& console, RunState& state) {
  switch (state.nMenuOption) {
    case 1: initialise_book(console, state); break;
    case 2: set_prefix(console, state); break;
    case 3: edit_data(console, state); break;
    case 4: examine_record(console, state); break;
    case 5: analyse_sales(console, state); break;
    case 6: list_stock(console, state); break;
    case 7: check_stock(console, state); break;
    default: break;  // 0 and 9 run nothing: the menu is drawn again
  }
}

}  // namespace

std::string USERNAME(Console& console) {
  std::string name = console.host().name();
  // An "@" as the first character is part of the name; a later one cuts it.
  std::size_t at = name.find('@', 1);
  if (at != std::string::npos) name.resize(at);
  if (is_blank(name)) name = "user";
  return trim_trailing_blanks(name.substr(0, 8));
}

std::string settings_file_name(std::string user_name) {
  // The computer name is whatever the system was given: a "/" in it would
  // put the file in another folder, and a leading "." would make it a
  // hidden file that the existence test never finds, so the remembered
  // book would be lost at every start.
  for (char& c : user_name)
    if (c == '/') c = '_';
  if (!user_name.empty() && user_name.front() == '.') user_name.front() = '_';
  return user_name + ".cfg";
}

void write_settings(Console& console, const std::string& prefix) {
  QV_ROUTINE("WRITESETTINGS");
  std::unique_ptr<File> file = console.files().create(settings_file_name(USERNAME(console)));
  if (!file) return;  // not reported: the next start finds the old book or none
  if (file->write(prefix.data(), prefix.size()) == static_cast<long>(prefix.size())) {
    file->write(&kEndOfFile, 1);
  }
}

RunState start_up(Console& console) {
  QV_ROUTINE("STARTUP");
  RunState state;  // nMenuOption 2, no book, 01/01 to 31/12, print and detail off
  console.set_colour(kWhiteOnBlue);
  state.cDate = date_text(console.clock().today()).substr(0, 5);

  const std::string settings = settings_file_name(USERNAME(console));
  if (console.files().exists(settings)) {
    state.cPrefix = read_settings(console, settings);
    state.book_file = book_file_name(state.cPrefix);
    if (safe_in_file_name(state.cPrefix) && console.files().exists(state.book_file)) {
      state.nMenuOption = 3;
    } else {
      state.book_file.clear();
      state.cPrefix = "  ";
    }
  }
  return state;
}

bool require_book(Console& console, RunState& state) {
  if (book_current(state)) return true;
  error_box(console, 5, "Data invalid.");
  state.nMenuOption = 2;
  return false;
}

int MAIN(Console& console) {
  QV_ROUTINE("MAIN");
  RunState state = start_up(console);
  while (state.nMenuOption != 8) {
    console.set_confirm(false);
    draw_menu(console, state);
    if (!book_current(state)) state.nMenuOption = 2;

    Form menu(console);
    menu.number(14, 0, "Select function: ", state.nMenuOption, "9");
    CallChain::at(__LINE__);
    menu.read();
    if (console.last_key() == kEsc) {
      CallChain::at(__LINE__);
      if (message_box(console, "Exit Quorvan?", {"No", "Yes"}) == 2) break;
    }
    CallChain::at(__LINE__);
    run_option(console, state);
  }
  console.set_colour(kWhiteOnBlue);
  console.screen().clear();
  console.refresh();
  return 0;
}

}  // namespace qv
