// Options 1 and 2: the two dialogues through which a book becomes current.
// Both run over the menu screen, use the entry line at row 16 and report
// every failure with a tone and a box before going back to the menu.
#include <string>
#include <string_view>

#include "bookfile/book_file.h"
#include "bookfile/book_size.h"
#include "bookfile/repair.h"
#include "console/menu.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/message_box.h"

namespace qv {

namespace {

constexpr int kEntryRow = 16;
constexpr int kEntryCol = 5;
const std::string kNoPrefix = "  ";

// Printable characters that a new book's prefix may not hold: the shop's
// file names must stay plain letters, digits, "-" and "_" (and the
// characters above 0x7E, which the old machines allowed).
constexpr std::string_view kForbidden = "!\"#$%&'()*+,./:;<=>?@[\\]^`{|}~";

bool is_forbidden(char c) {
  return kForbidden.find(c) != std::string_view::npos;
}

// Two characters once the blanks around them are gone: neither is a blank.
bool two_characters(const std::string& prefix) {
  return trim_blanks(prefix).size() == 2;
}

bool fit_to_create(const std::string& prefix) {
  if (!two_characters(prefix)) return false;
  return !is_forbidden(prefix[0]) && !is_forbidden(prefix[1]);
}

// Option 2 takes any two characters, but a "/" would reach into another
// folder and a zero byte would cut the file name short.
bool fit_to_look_for(const std::string& prefix) {
  return two_characters(prefix) && prefix.find('/') == std::string::npos &&
         prefix.find('\0') == std::string::npos;
}

// Edits the run state's prefix in place in a two-position field. Esc puts
// the shown prefix back and the dialogue goes on with it.
void enter_prefix(Console& console, RunState& state, std::string_view prompt) {
  Form form(console);
  form.text(kEntryRow, kEntryCol, prompt, state.cPrefix, "!!");
  form.read();
}

std::string not_valid(const std::string& prefix) {
  return "'" + prefix + "' is not a valid book prefix.";
}

// The book of the prefix exists: offer the integrity test, nothing more.
void offer_repair(Console& console, const std::string& prefix) {
  int answer = message_box(console,
                           "File " + book_file_name(prefix) +
                               " already exists.;Would you like to run an integrity test &;"
                               "repair any corruptions found?",
                           {"No", "Yes"});
  if (answer == 2) REPAIR(console, prefix);
}

// Creates the book of a new prefix; the prefix is in cPrefix already.
void create_book(Console& console, RunState& state, const std::string& saved) {
  const std::string prefix = state.cPrefix;
  state.book_file = book_file_name(prefix);
  long count = CREATEBOOK(console.files(), state.book_file);
  if (count == -1) {
    error_box(console, 5, "ERROR: Could not create " + state.book_file);
    state.cPrefix = saved;
    state.book_file.clear();
    return;
  }
  if (count != kBookSize) {
    // Say it was deleted only when it really is gone: a half-made book
    // left behind must not be taken for a clean failure.
    bool gone = !console.files().exists(state.book_file);
    state.cPrefix = saved;
    state.book_file.clear();
    error_box(console, 10,
              "ERROR CREATING BOOK FILE.;" + right_aligned(static_cast<double>(count), 10) +
                  " bytes written.;" +
                  (gone ? "(Faulty file deleted.)" : "(Faulty file not deleted.)"));
  } else {
    write_settings(console, prefix);
    message_box(console, "Book prefix " + prefix + " created.");
  }
  state.nMenuOption = 3;
}

}  // namespace

void initialise_book(Console& console, RunState& state) {
  QV_ROUTINE("INITBOOK");
  const std::string saved = state.cPrefix;
  enter_prefix(console, state, "Book prefix to create or check: ");
  const std::string prefix = state.cPrefix;

  if (!fit_to_create(prefix)) {
    error_box(console, 5, not_valid(prefix));
    state.cPrefix = saved;
    return;
  }
  if (console.files().exists(book_file_name(prefix))) {
    offer_repair(console, prefix);
    state.cPrefix = saved;
    return;
  }
  if (message_box(console, "About to create file for book prefix: " + prefix + ";Are you sure?",
                  {"No", "Yes, create file"}) != 2) {
    state.cPrefix = saved;
    return;
  }
  create_book(console, state, saved);
}

void set_prefix(Console& console, RunState& state) {
  QV_ROUTINE("SETPREFIX");
  enter_prefix(console, state, "Book prefix: ");
  const std::string prefix = state.cPrefix;
  const std::string name = book_file_name(prefix);

  if (!fit_to_look_for(prefix)) {
    error_box(console, 5, not_valid(prefix));
    state.cPrefix = kNoPrefix;
    return;
  }
  if (!console.files().exists(name)) {
    error_box(console, 5, "File " + name + " not found.");
    state.cPrefix = kNoPrefix;
    return;
  }
  state.book_file = name;
  if (!TESTOPEN(console.files(), name)) {
    error_box(console, 5, "ERROR: Could not open " + name);
    state.cPrefix = kNoPrefix;
    state.book_file.clear();
    return;
  }
  console.say(17, 20, "Checking...");
  console.refresh();  // the operator sees it while the book is read
  if (!TESTSIZE(console.files(), name)) {
    // The book stays current but is not remembered; the queued Enter makes
    // the menu start option 1 at once, so the operator can repair it.
    console.tone(500, 5);
    message_box(console, "Data corruption detected.;Run repair utility - option 1");
    state.nMenuOption = 1;
    console.stuff({kEnter});
    return;
  }
  state.nMenuOption = 3;
  write_settings(console, prefix);
}

}  // namespace qv
