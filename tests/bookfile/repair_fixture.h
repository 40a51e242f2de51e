#pragma once
// What the tests of the integrity test share: a test book whose records
// show where they belong, faults spliced into it, a short account of where
// two book texts part, and the fixture that runs the test on "AB".
#include <cstdio>
#include <string>
#include <vector>

#include "bookfile/book_file.h"
#include "bookfile/repair.h"
#include "bookfile/repair_model.h"
#include "support/app_test.h"

namespace qv::testing {

// Record n of the test book holds n in eight digits, so that a record out
// of place shows.
inline std::string record(long n) {
  char text[16];
  std::snprintf(text, sizeof text, "%08ld", n);
  return text;
}

inline const std::string& sound_book() {
  static const std::string book = [] {
    std::string text;
    for (long n = 1; n <= kRecordCount; ++n) text += record(n) + "\r\n";
    return text;
  }();
  return book;
}

// Record n's ten characters replaced by `text`, of any length.
struct Splice {
  long n;
  std::string text;
};

inline std::string spliced(std::string book, const std::vector<Splice>& splices) {
  // From the back, so that earlier places do not move.
  for (auto it = splices.rbegin(); it != splices.rend(); ++it)
    book.replace(static_cast<std::size_t>((it->n - 1) * kRecordSize), kRecordSize, it->text);
  return book;
}

// Empty when the book texts are equal; otherwise where they first differ,
// which says more than a diff of two 320 KB texts.
inline std::string difference(const std::string& got, const std::string& expected) {
  if (got == expected) return "";
  std::size_t i = 0;
  while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
  std::size_t from = i - i % static_cast<std::size_t>(kRecordSize);
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) +
         ", first difference in record " +
         std::to_string(from / static_cast<std::size_t>(kRecordSize) + 1) + ": \"" +
         got.substr(from, 12) + "\" where \"" + expected.substr(from, 12) + "\" was expected";
}

class RepairFixture : public AppTest {
 protected:
  RepairFixture() { term.keep_waits = false; }
  RunResult repair() {
    return run([&] { REPAIR(console(), "AB"); });
  }
  // The first line of every box shown.
  std::vector<std::string> box_heads() {
    std::vector<std::string> heads;
    for (const auto& box : box_log.boxes) heads.push_back(box.text.substr(0, box.text.find(';')));
    return heads;
  }
};

}  // namespace qv::testing
