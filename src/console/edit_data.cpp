// Option 3, "Edit data": the capture of dockets at the counter. The
// operator confirms the capture date and the printer echo, then keys in
// docket numbers; each docket is read, asked for, built, written, shown in
// the list area and, when asked, echoed to the printer.
#include <cmath>
#include <string>

#include "bookfile/book_file.h"
#include "console/big_letters.h"
#include "console/docket_prompt.h"
#include "console/menu.h"
#include "console/text_util.h"
#include "platform/call_chain.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/printer.h"

namespace qv {

namespace {

// The largest amount the four-digit amount field can hold, in cents.
constexpr long kMostCents = 99994;

const char* const kCodeMenu[] = {
    "1 = Drycleaning          2 = Laundry",      "3 = Curtains             4 = Mending",
    "5 = Specials             6 = Shoes",        "7 = Suede                8 = Prepayment",
    "9 = Cancelled           -1 = Clear record",
};

// A whole number at the start of a text: blanks skipped, digits up to the
// first other character, 0 when there are none.
long leading_whole_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000)
    value = value * 10 + (text[i++] - '0');
  return value;
}

struct CaptureDate {
  long day = 0;
  long month = 0;
  std::string day_code;  // three digits
};

// The date form and print question. False when the capture does not start.
bool ask_date_and_printer(Console& console, RunState& state, CaptureDate& date) {
  QV_ROUTINE("CAPTUREDATE");
  console.set_confirm(true);
  {
    Form form(console);
    form.text(4, 0, "Date (DD/MM): ", state.cDate, "99/99");
    form.read();
  }
  console.set_confirm(false);
  if (console.last_key() == kEsc) return false;

  date.day = leading_whole_number(state.cDate);
  date.month = state.cDate.size() > 3 ? leading_whole_number(state.cDate.substr(3)) : 0;
  if (date.month == 0) return false;
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
    error_box(console, 5, "Invalid date");
    return false;
  }
  date.day_code = BUILDDATA(date.day, date.month, 0, 0).substr(0, 3);
  console.say(4, 0,
              "       Date:  " + right_aligned(static_cast<double>(date.day), 2) + " " +
                  month_name(date.month));

  Form form(console);
  form.yes_no(5, 0, "Verify to printer? ", state.lPrint);
  form.read();
  return true;
}

// One Y/N question at (row,0); Enter and Esc leave the "N" it offers.
bool ask_yes_no(Console& console, int row, const std::string& question) {
  QV_ROUTINE("YESNOQUESTION");
  bool answer = false;
  Form form(console);
  form.yes_no(row, 0, question, answer);
  form.read();
  return answer;
}

// The "Code or cents: " entry on the next list row.
long ask_code_or_cents(Console& console, int& row) {
  QV_ROUTINE("CODEORCENTS");
  row = FINDNEXTROW(console, row);
  long count = 0;
  Form form(console);
  form.number(row, 0, "Code or cents: ", count, "999999").range(-1, kMostCents);
  form.read();
  return count;
}

class Capture {
 public:
  Capture(Console& console, RunState& state, const CaptureDate& date)
      : console_(console), state_(state), date_(date) {}

  void run() {
    QV_ROUTINE("CAPTURE");
    for (;;) {
      row_ = FINDNEXTROW(console_, row_);
      const DocketPrompt outcome = docket_number_prompt(console_, row_, nRec_);
      if (outcome == DocketPrompt::kExit) return;
      if (outcome != DocketPrompt::kNumber) {
        --row_;  // the prompt is asked again on its own row
        continue;
      }
      if (nRec_ == 0) return;
      console_.say(
          row_, 0,
          "Number(" + five_digits(nRec_) + ")?  " + right_aligned(static_cast<double>(nRec_), 6));
      if (!pass()) return;
    }
  }

 private:
  // One docket; false when the capture ends.
  bool pass() {
    QV_ROUTINE("EDITDOCKET");
    std::string record = READRECORD(console_.files(), state_.book_file, nRec_);
    // A short record means a missing file, a short book or a zero byte:
    // editing it could write past the end of the book.
    if (record.size() != 8) {
      error_box(console_, 5, "ERROR: Failed to read record");
      return true;
    }
    const bool captured = record != kEmptyRecord;
    std::string day_code = date_.day_code;
    long old_cents = 0;
    if (captured) {
      day_code = record.substr(0, 3);
      old_cents = std::lround(number_at_start(record.substr(4, 4)) * 10);
      if (old_cents < 0 || old_cents > kMostCents) old_cents = 0;  // a damaged amount field
      if (!confirm_change(record, day_code)) return true;
    }

    long count = ask_code_or_cents(console_, row_);
    if (count == 0) {
      for (const char* line : kCodeMenu) {
        row_ = FINDNEXTROW(console_, row_);
        console_.say(row_, 1, line);
      }
      count = ask_code_or_cents(console_, row_);
    }
    if (count <= 0) {
      if (captured) clear_record();
      return true;
    }
    long type = 1;
    long cents = count;
    if (count <= 9) {
      type = count;
      cents = old_cents;
      row_ = FINDNEXTROW(console_, row_);
      Form form(console_);
      form.number(row_, 8, "Cents: ", cents, "999999").range(0, kMostCents);
      form.read();
    }

    std::string built = BUILDDATA(date_.day, date_.month, type, cents);
    built.replace(0, 3, day_code);
    if (!WRITERECORD(console_.files(), state_.book_file, nRec_, built)) {
      error_box(console_, 5, "ERROR: Failed to write record");
      return false;
    }
    const std::string line = BURSTDATA(state_.cPrefix, nRec_, built);
    row_ = FINDNEXTROW(console_, row_);
    console_.say(row_, 1, line);
    if (state_.lPrint) {
      PrintJob job(console_, kPrinterName);
      console_.line_out(line);
    }
    return true;
  }

  // Shows the old docket and asks whether to change it (and its date).
  bool confirm_change(const std::string& record, std::string& day_code) {
    QV_ROUTINE("CONFIRMCHANGE");
    row_ = FINDNEXTROW(console_, row_);
    console_.say(row_, 0, "(OLD)  " + BURSTDATA(state_.cPrefix, nRec_, record));
    console_.tone(1000, 1);
    console_.tone(600, 2);
    row_ = FINDNEXTROW(console_, row_);
    if (!ask_yes_no(console_, row_, "Do you wish to change data? ")) return false;
    if (day_code != date_.day_code &&
        ask_yes_no(console_, row_, "Do you wish to change date as well? "))
      day_code = date_.day_code;
    return true;
  }

  void clear_record() {
    QV_ROUTINE("CLEARRECORD");
    if (message_box(console_, "Clear record?", {"No", "Yes"}) != 2) return;
    if (WRITERECORD(console_.files(), state_.book_file, nRec_, kEmptyRecord)) {
      message_box(console_, "Record " + std::to_string(nRec_) + " cleared.");
    } else {
      error_box(console_, 5, "ERROR: Failed to update record.");
    }
  }

  Console& console_;
  RunState& state_;
  const CaptureDate& date_;
  long nRec_ = 0;
  int row_ = kListTop;
};

}  // namespace

void edit_data(Console& console, RunState& state) {
  QV_ROUTINE("EDITDATA");
  console.set_colour(kWhiteOnBlue);
  console.screen().clear();
  console.say(1, 4, "****** EDIT DATA ******");
  if (!require_book(console, state)) return;
  SHOWPREFIX(console, state.cPrefix);
  console.set_colour(kWhiteOnBlue);

  CaptureDate date;
  if (!ask_date_and_printer(console, state, date)) return;
  Capture(console, state, date).run();
  state.nMenuOption = 5;
}

}  // namespace qv
