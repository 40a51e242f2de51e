#pragma once
// What the tests of the sales analysis and the stock list share: a book
// laid out from a list of records, reading rows of the screen beside the
// prefix block, finding the list pauses, and the bytes of printed lines.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/app_test.h"

namespace qv::testing {

inline constexpr const char* kPauseText = "paused - press any key or Escape ";

using Records = std::vector<std::pair<long, std::string>>;

class ListingTest : public AppTest {
 protected:
  // Book "AB", current: every record `rest`, but those listed.
  void book(const Records& records, const std::string& rest = "00000000") {
    std::string text = empty_book();
    if (rest != "00000000")
      for (long n = 1; n <= 32000; ++n) set_record(text, n, rest);
    for (const auto& [n, record] : records) set_record(text, n, record);
    write_file("AB00001.txt", text);
    state = state_with_book();
  }

  static std::string trim_right(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }
  // A row left of the prefix block, without trailing blanks.
  static std::string row(const Screen& s, int r) { return trim_right(s.text(r, 0, 63)); }
  std::string row(int r) { return row(screen(), r); }
  // The first row of the screen that begins with `start`, or -1.
  int row_of(const std::string& start) {
    for (int r = 0; r < kRows; ++r)
      if (screen().row_text(r).rfind(start, 0) == 0) return r;
    return -1;
  }
  // The key waits at which the list pause stood on the last row.
  std::vector<const Screen*> pauses() {
    std::vector<const Screen*> found;
    for (const Screen& s : term.waits)
      if (s.row_text(kLastRow).rfind(kPauseText, 0) == 0) found.push_back(&s);
    return found;
  }

  RunState state;
};

// A record as a book may hold it: never captured, captured with any type
// (prepaid often), cleared by a stock take, or (`damaged_percent` of them)
// damaged in one to three places by blanks, signs, points, letters and
// line ends.
inline std::string random_record(std::mt19937& random, int damaged_percent = 30) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int roll = pick(10);
  if (roll < 2) return "00000000";
  char record[48];
  const int day_code = roll == 2 ? 403 : pick(5) == 0 ? pick(1000) : 1 + pick(372);
  const int type = pick(3) == 0 ? 8 : pick(10);
  std::snprintf(record, sizeof record, "%03d%01d%04d", day_code, type, pick(10000));
  std::string text = record;
  if (pick(100) < damaged_percent) {
    const char damage[] = " .+-aZ\t\r\n08";
    for (int i = 1 + pick(3); i > 0; --i)
      text[static_cast<std::size_t>(pick(8))] = damage[pick(sizeof damage - 1)];
  }
  return text;
}

// A copy of `text` in a buffer of its own size, so that a read past its end
// is a read past the allocation.
class ExactCopy {
 public:
  explicit ExactCopy(const std::string& text)
      : bytes_(std::make_unique<char[]>(text.size())), size_(text.size()) {
    std::copy(text.begin(), text.end(), bytes_.get());
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

// A book of random_record()s and a range of dockets of it, as the tests of
// the scans' forms take them: books damaged nowhere, here and there and
// throughout, cut inside a record and just behind a record's digits, and
// ranges that begin and end inside a group of records or beyond the book.
struct BookAndRange {
  const char* name;
  long length;          // of the book text
  int damaged_percent;  // of its records
  long first, last;     // dockets
};
inline constexpr BookAndRange kScanCases[] = {
    {"sound book", 320000, 0, 1, 32000},
    {"damaged book", 320000, 30, 1, 32000},
    {"a damaged record here and there", 320000, 1, 1, 32000},
    {"range inside groups of eight", 320000, 2, 3, 31995},
    {"one docket", 320000, 0, 4001, 4001},
    {"book cut inside a record", 123457, 1, 1, 32000},
    {"book cut behind the digits of a record", 123458, 1, 1, 32000},
    {"range beyond the end of a cut book", 12005, 30, 1190, 32000},
};

// A whole book of random_record()s, cut to `length` bytes.
inline std::string random_book(std::mt19937& random, long length = 320000,
                               int damaged_percent = 30) {
  std::string text;
  for (long n = 1; n <= 32000; ++n) text += random_record(random, damaged_percent) + "\r\n";
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Line output on paper: CR LF before every line.
inline std::string printed(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += "\r\n" + line;
  return bytes;
}

// A paper cut after `empty_lines` empty lines: one CR LF more, then GS V 1.
inline std::string paper_cut(int empty_lines) {
  std::string bytes;
  for (int i = 0; i <= empty_lines; ++i) bytes += "\r\n";
  return bytes + "\x1D\x56\x01";
}

}  // namespace qv::testing
