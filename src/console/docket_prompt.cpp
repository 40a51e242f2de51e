/*
 * Reads a docket number on one screen row and merges the typed digits into the number the caller
 * holds. The answer is judged in order: exit first, then digits only, then the upper limit on the
 * merged number. The caller's number carries over between prompts, so a rejected high number is
 * still the base for the next entry.
 */
#include "console/docket_prompt.h"

#include <string>

#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/message_box.h"

namespace qv {

int FINDNEXTROW(Console& console, int row) {
  if (row <= kListBottom - 1) return row + 1;
  console.screen().scroll_rect(kListTop, 0, kListBottom, kListRight, 1);
  return row;
}

long tail_digit_entry(long previous, std::string_view digits) {
  long power = 1;
  long typed = 0;
  for (char c : digits) {
    typed = typed * 10 + (c - '0');
    power *= 10;
  }
  if (digits.empty()) return previous;
  // With previous 12345, "67" makes power 100 and gives 12300 + 67 = 12367; "007" gives 12007,
  // since leading zeros count as typed positions.
  return previous - previous % power + typed;
}

namespace {

// Empty text passes, so a blank field reaches tail_digit_entry and repeats the previous number.
bool all_digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

DocketPrompt docket_number_prompt(Console& console, int row, long& previous) {
  QV_ROUTINE("DOCKETPROMPT");
  std::string cNewRec = "     ";
  console.set_colour(kWhiteOnBlue);
  console.set_confirm(true);
  {
    Form form(console);
    form.text(row, 0, "Number(" + five_digits(previous) + ")? ", cNewRec, "!9999");
    form.read();
  }
  console.set_confirm(false);

  // The picture upper-cases the first position; the lower case is checked
  // as well so that the judging does not rest on the field alone.
  if (!cNewRec.empty() && (cNewRec[0] == 'E' || cNewRec[0] == 'e')) return DocketPrompt::kExit;
  if (console.last_key() == kEsc) return DocketPrompt::kExit;

  const std::string digits = trim_blanks(cNewRec);
  if (!all_digits(digits)) {
    console.tone(400, 5);
    message_box(console, "ERROR: Invalid character.;Enter 0-9 or E to exit.");
    return DocketPrompt::kInvalid;
  }
  previous = tail_digit_entry(previous, digits);
  if (previous > kHighestDocket) {
    console.tone(1000, 1);
    console.tone(600, 1);
    console.tone(400, 1);
    message_box(console, "Invalid docket number.;Range is 1 to 32000.");
    return DocketPrompt::kAboveRange;
  }
  return DocketPrompt::kNumber;
}

}  // namespace qv
