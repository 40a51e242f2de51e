#include "bookfile/repair.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "bookfile/book_file.h"
#include "bookfile/text_basics.h"
#include "bookfile/working_text.h"
#include "platform/call_chain.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/signal_hold.h"

namespace qv {

namespace {

constexpr std::size_t kWorkingMinimum = 320002;  // the book and one more line end
constexpr int kJunkLimit = 10000;                // leading junk deleted per record at most
// The scan takes at most this much of the book file for one record: its
// leading junk, its ten characters and the two stray characters that a
// record two too long loses. The book is read that far, and one byte more
// to tell whether anything lies behind what the records can take.
constexpr std::size_t kReadLength =
    static_cast<std::size_t>(kRecordCount) * (kJunkLimit + kRecordSize + 2) + 1;
constexpr int kDotEvery = 2500;

bool is_digit(int ch) {
  return ch >= '0' && ch <= '9';
}

// The memory of the last test, used again by the next: a test of a book
// then needs no fresh memory, which the system would clear and map in page
// by page. Only as much as a few books' worth is kept.
struct RepairMemory {
  WorkingText::Memory text;
  std::string reread;  // the book read again before the renames
  void keep(WorkingText::Memory memory) {
    constexpr std::size_t kKeepAtMost = 4 * static_cast<std::size_t>(kBookSize);
    text = std::move(memory);
    if (text.text.capacity() > kKeepAtMost) text.text = std::string();
    if (text.book.capacity() > kKeepAtMost) text.book = std::string();
    if (reread.capacity() > kKeepAtMost) reread = std::string();
  }
};

RepairMemory& repair_memory() {
  static thread_local RepairMemory memory;
  return memory;
}

struct Scan {
  long detected = 0;
  long repaired = 0;
  bool non_stop = false;
  bool aborted = false;
};

// Whether the record holds one or two characters too many: its first CR at
// or after `position` stands at 10 or 11. Then a stray character is deleted
// so that the records after it keep their places; otherwise it is replaced,
// which keeps the record's length when the line end is where it belongs or
// missing altogether.
bool record_too_long(const WorkingText& text, int position) {
  for (int p = position; p <= 11; ++p)
    if (text.at(static_cast<std::size_t>(p)) == '\r') return p >= 10;
  return false;
}

// Positions 2 to 8 made digits. Gives the number of repairs made.
int mend_digits(WorkingText& text) {
  int repaired = 0;
  for (int p = 2; p <= 8; ++p) {
    auto pos = static_cast<std::size_t>(p);
    if (is_digit(text.at(pos))) continue;
    ++repaired;
    // A record too long is shortened first, even at the eighth place: a
    // "1" put in there would push its stray characters, and with them
    // every record after it, out of place.
    if (record_too_long(text, p)) {
      text.erase(pos);
      --p;  // the character that moved up into this place is looked at too
    } else if (p == 8 && !is_digit(text.at(9))) {
      text.insert(8, "1");  // one character short: the line end stood at 8
    } else {
      text.replace(pos, '1');
    }
  }
  return repaired;
}

void bad_digit_alert(Console& console, long n) {
  QV_ROUTINE("BADDIGITALERT");
  console.tone(700, 3);
  console.tone(500, 3);
  console.tone(300, 5);
  message_box(console, "Docket number:" + right_aligned(static_cast<double>(n), 5) +
                           " was corrupted.;The record has been normalized but the;"
                           "data may be incorrect.  Please check it.");
}

// Whether positions 1 to 8 of the record in hand all hold digits.
bool eight_digits(const WorkingText& text) {
  const char* chars = text.chars(8);
  return chars != nullptr && WorkingText::eight_digits(chars);
}

// Whether a repaired copy is a whole book of records in order: only such a
// copy may take the book's place.
bool whole_book(std::string_view copy) {
  return copy.size() == static_cast<std::size_t>(kBookSize) &&
         WorkingText::count_in_order(copy.data(), static_cast<std::size_t>(kRecordCount)) ==
             static_cast<std::size_t>(kRecordCount);
}

void line_end_alert(Console& console, Scan& scan, long n) {
  QV_ROUTINE("LINEENDALERT");
  int answer =
      message_box(console,
                  "Corruption repaired in record " + right_aligned(static_cast<double>(n), 5) +
                      ";You may continue, run without reporting;repairs, or abort the process.",
                  {"Continue", "Run non-stop", "Abort"});
  if (answer == 2) scan.non_stop = true;
  if (answer == 3) scan.aborted = true;
}

// What one record needed. The counts are raised once per record from it.
struct Mended {
  bool digits = false;    // a bad digit mended: the bad-digit alert follows
  bool line_end = false;  // the line end put in: the line-end alert may follow
  int repaired = 0;
};

// Leading junk, bad digits and the line end of record n, mended in that
// order; the record then joins the finished records. What it needed goes
// to `mended`, fresh for each record (filled in place: handed back as a
// value, its fields would be packed into one register, which costs more
// than all the rest of a line end).
void mend_record(WorkingText& text, long n, Mended& mended) {
  // Characters before the record's first digit go, counted once.
  if (text.erase_junk(kJunkLimit)) mended.repaired = 1;
  // A record whose first eight are digits has no bad digit to mend.
  if (!eight_digits(text)) {
    int digits = mend_digits(text);
    mended.digits = digits > 0;
    mended.repaired += digits;
  }
  auto next_start = static_cast<std::size_t>(n * kRecordSize);
  if (text.at(9) == '\r' && text.at(10) == '\n') {
    text.end_record(next_start);
    return;
  }
  text.end_record_with_line_end(next_start);
  mended.line_end = true;
  ++mended.repaired;
}

// Takes the key polls and writes the dots of records `first` to `last`, in
// their order. False at an Esc.
bool poll_records(Console& console, long first, long last) {
  for (long n = first; n <= last; ++n) {
    // The polls before the next dot that find no key are made at once;
    // record n then has its poll, and its dot when it is due.
    long dot = (n + kDotEvery - 1) / kDotEvery * kDotEvery;
    n += console.idle_polls(std::min(last, dot) - n);
    if (console.key_poll() == kEsc) return false;
    if (n % kDotEvery == 0) console.same_line_out(".");
  }
  return true;
}

// All records in order. False when Esc at a key poll ended the scan.
//
// Each record has its key poll and its dot before it is mended, and its
// boxes after. Only the boxes wait for the operator, so the records up to
// the next one that shows a box are mended at once, in memory, and their
// polls and dots follow one by one, in the order in which they would have
// come: the operator sees the same. An Esc at one of those polls still
// ends the test with nothing written and no box shown.
bool scan_records(Console& console, WorkingText& text, Scan& scan) {
  QV_ROUTINE("SCANRECORDS");
  long n = 1;
  while (n <= kRecordCount) {
    const long first = n;
    Mended mended;
    while (n <= kRecordCount) {
      // Records in order need nothing: a run of them is passed at once.
      n += static_cast<long>(
          text.finish_records_in_order(static_cast<std::size_t>((n - 1) * kRecordSize),
                                       static_cast<std::size_t>(kRecordCount - n + 1)));
      if (n > kRecordCount) break;
      // So are records that need no more than their leading junk deleted
      // and their line end put in, as long as no box follows.
      WorkingText::Repairs repairs;
      n += static_cast<long>(text.mend_junk_and_line_ends(
          static_cast<std::size_t>((n - 1) * kRecordSize),
          static_cast<std::size_t>(kRecordCount - n + 1), scan.non_stop, kJunkLimit, repairs));
      scan.detected += repairs.line_ends;
      scan.repaired += repairs.junk + repairs.line_ends;
      if (n > kRecordCount) break;
      text.begin_record(static_cast<std::size_t>((n - 1) * kRecordSize));
      mended = Mended{};
      mend_record(text, n, mended);
      scan.detected += mended.digits + mended.line_end;
      scan.repaired += mended.repaired;
      if (mended.digits || (mended.line_end && !scan.non_stop)) break;  // a box follows
      ++n;
    }
    if (!poll_records(console, first, std::min<long>(n, kRecordCount))) return false;
    if (n > kRecordCount) break;
    // The record is mended in memory before its alerts; the operator sees
    // them in the order of the repairs all the same.
    if (mended.digits) bad_digit_alert(console, n);
    if (mended.line_end && !mended.digits && !scan.non_stop) line_end_alert(console, scan, n);
    if (scan.aborted) return true;
    ++n;
  }
  // Whatever of the book lies after its last record is left out of the copy;
  // it counts as a repair so that such a book is offered its copy.
  if (text.book_left()) ++scan.repaired;
  return true;
}

enum class Copy { kNotCreated, kIncomplete, kWhole };

// The repaired copy written in one write and waited for until it is on the
// disk, so that after a power cut the book's name never stands on a copy
// that the disk did not keep.
Copy write_copy(Console& console, std::string_view book, const std::string& copy_file) {
  QV_ROUTINE("WRITECOPY");
  auto file = console.files().create(copy_file);
  if (!file) {
    error_box(console, 5, "ERROR: Could not create " + copy_file);
    return Copy::kNotCreated;
  }
  long written = file->write(book.data(), book.size());
  if (written < 0) written = 0;
  bool kept = file->sync();
  file.reset();
  if (written != kBookSize) {
    error_box(console, 10,
              "ERROR: " + right_aligned(static_cast<double>(written), 10) +
                  " bytes written.;(Faulty file: " + copy_file + ")");
    return Copy::kIncomplete;
  }
  return kept ? Copy::kWhole : Copy::kIncomplete;
}

// What the scan read of the book file: the text without its trailing
// blanks and how many there were; nothing when the file could not be read.
struct Scanned {
  bool readable;
  std::string_view text;
  std::size_t blanks;
  bool same_as(const std::string& now) const {
    return readable && now.size() == text.size() + blanks &&
           now.compare(0, text.size(), text) == 0 &&
           now.find_first_not_of(' ', text.size()) == std::string::npos;
  }
};

// The old book saved under the stamp, the copy in its place. A rename never
// replaces a file; when one fails, every name is put back. The book file
// must still be as the scan read it: a docket captured meanwhile, on
// another counter, would be lost from the book.
void use_copy(Console& console, const std::string& prefix, const Scanned& scanned) {
  QV_ROUTINE("USECOPY");
  Files& files = console.files();
  std::string book_file = book_file_name(prefix);
  std::string copy_file = prefix + "00002.txt";
  std::string& now = repair_memory().reread;
  if (!read_book_bytes(files, book_file, kReadLength, now)) {
    error_box(console, 5, "ERROR: Could not open " + book_file);
    return;
  }
  if (!scanned.same_as(now)) {
    error_box(console, 5,
              "ERROR: " + book_file + " changed during the check.;" + "It must be checked again.");
    return;
  }
  std::string backup = prefix + five_digits(console.clock().seconds_since_midnight()) + ".txt";
  enum { kNothingMoved, kDone, kPutBack, kLeftInBackup } moved;
  {
    // A signal between the two renames would leave no book under its name.
    SignalHold hold;
    if (!files.rename(book_file, backup))
      moved = kNothingMoved;
    else if (files.rename(copy_file, book_file))
      moved = kDone;
    else
      moved = files.rename(backup, book_file) ? kPutBack : kLeftInBackup;
    // The new names reach the disk with the copy.
    if (moved != kNothingMoved) files.sync_folder();
  }
  switch (moved) {
    case kNothingMoved: error_box(console, 5, "ERROR: Could not rename " + book_file); break;
    case kPutBack: error_box(console, 5, "ERROR: Could not rename " + copy_file); break;
    case kLeftInBackup:
      error_box(console, 5,
                "ERROR: Could not rename " + copy_file + ";The book is now in " + backup);
      break;
    case kDone: message_box(console, "Repair complete.  Old file saved as " + backup); break;
  }
}

std::string counts(const Scan& scan) {
  return right_aligned(static_cast<double>(scan.detected), 6) + " detected.;" +
         right_aligned(static_cast<double>(scan.repaired), 6) + " repaired.;";
}

}  // namespace

void REPAIR(Console& console, std::string prefix) {
  QV_ROUTINE("REPAIR");
  std::string book_file = book_file_name(prefix);
  console.say(20, 0, "Checking " + book_file + " ");
  console.screen().frame(19, 21, 21, 34);
  console.screen().move_cursor(20, 22);

  // The whole book as it stands, zero bytes and all: a zero byte is a
  // fault to mend, and the dockets behind it stay in the book.
  RepairMemory& memory = repair_memory();
  std::string& book = memory.text.text;
  const bool readable = read_book_bytes(console.files(), book_file, kReadLength, book);
  const std::size_t size = book.size();
  book.resize(book.find_last_not_of(' ') + 1);  // trailing blanks go; npos + 1 empties it
  const std::size_t blanks = size - book.size();
  std::size_t fill = book.size() < kWorkingMinimum ? kWorkingMinimum - book.size() : 0;
  WorkingText text(std::move(memory.text), fill, static_cast<std::size_t>(kBookSize));
  // However the test ends, its memory is kept for the next one.
  struct Keep {
    WorkingText& text;
    RepairMemory& memory;
    ~Keep() { memory.keep(std::move(text).release()); }
  } keep{text, memory};
  Scan scan;
  if (!scan_records(console, text, scan)) return;

  if (scan.detected == 0 && scan.repaired == 0) {
    message_box(console, "No errors detected.");
    return;
  }
  // Leading junk alone also gets its copy: such a book fails the size test.
  std::string_view copy = text.take();
  Copy written = write_copy(console, copy, prefix + "00002.txt");
  if (written == Copy::kNotCreated) return;
  // Only a whole book of records in order may replace the book: not a copy
  // that the disk did not take whole, nor one that still holds records the
  // scan could not mend (after "Abort", or behind more junk than it deletes).
  if (written == Copy::kIncomplete) {
    message_box(console, counts(scan) + "Repaired file incomplete, book kept.");
    return;
  }
  if (!whole_book(copy)) {
    message_box(console, counts(scan) + "Repaired file still faulty, book kept.");
    return;
  }
  int answer = message_box(console, counts(scan) + "Use repaired file?", {"Yes", "No"});
  if (answer != 1) return;
  use_copy(console, prefix, Scanned{readable, text.book(), blanks});
}

}  // namespace qv
