// The integrity test against a model of it written the plain way: the
// whole working text one string, every repair an edit in place with all
// behind it moving. Both run on the same books, crafted and drawn at
// random, and must show the same boxes, counts and repaired copy.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bookfile/book_file.h"
#include "bookfile/plain_text.h"
#include "bookfile/repair_fixture.h"
#include "bookfile/text_basics.h"

namespace qv {
namespace {

using testing::difference;
using testing::digit;
using testing::record;
using testing::sound_book;
using testing::Splice;
using testing::spliced;

class RepairModel : public testing::RepairFixture {
 protected:
  // Runs both on the book file `file` and compares what they gave.
  void compare(const std::string& file, const std::string& line_end_answers = "") {
    testing::Outcome expected = testing::model_repair(file, line_end_answers);
    write_file("AB00001.txt", file);
    std::remove("AB00002.txt");
    box_log.boxes.clear();
    term.type(expected.keys);
    auto result = repair();
    EXPECT_FALSE(result.script_ended) << "more boxes than the model shows";
    EXPECT_TRUE(term.script_done()) << "fewer boxes than the model shows";
    std::vector<std::string> shown;
    for (const auto& box : box_log.boxes) shown.push_back(box.text);
    EXPECT_EQ(shown, expected.boxes);
    ASSERT_EQ(file_exists("AB00002.txt"), expected.copy_written);
    if (expected.copy_written) {
      EXPECT_EQ(difference(read_file("AB00002.txt"), expected.copy), "");
    }
  }
};

struct Crafted {
  const char* name;
  std::string file;
  const char* line_end_answers;
};

std::string junk(std::size_t count) {
  return std::string(count, 'X');
}

TEST_F(RepairModel, CraftedBooks) {
  const std::string& book = sound_book();
  const std::string head = book.substr(0, 319990);  // records 1 to 31999
  const Crafted cases[] = {
      {"a book in order", book, ""},
      {"9999 characters of junk before record 2",
       spliced(book, {{2, junk(9999) + record(2) + "\r\n"}}), ""},
      {"10000 before record 2", spliced(book, {{2, junk(10000) + record(2) + "\r\n"}}), ""},
      {"10001 before record 2", spliced(book, {{2, junk(10001) + record(2) + "\r\n"}}), ""},
      {"10001 before the first record", junk(10001) + book, ""},
      {"junk before the last record", head + junk(12) + record(32000) + "\r\n", ""},
      {"junk as the last record", head + junk(10), ""},
      {"the last record cut short", head + "0003", ""},
      {"the last record without its line end", head + record(32000), ""},
      {"without its LF", head + record(32000) + "\r", ""},
      {"a lone LF after the book", book + "\n", ""},
      {"a record too many", book + record(32001) + "\r\n", ""},
      {"blanks inside and after the book", spliced(book, {{7, "0000 007\r\n"}}) + "   ", ""},
      {"seven digits near the end", spliced(book, {{31999, "0031999\r\n"}}), ""},
      {"nine digits near the end", spliced(book, {{31999, "000319999\r\n"}}), ""},
      {"the last records missing", book.substr(0, 319900), "R"},
      {"the last records all junk", head.substr(0, 319900) + junk(100), "R"},
      {"a zero byte in record 31995",
       spliced(book, {{31995, std::string("0003\0"
                                          "1995\r\n",
                                          10)}}),
       ""},
      {"letters in the first record", spliced(book, {{1, "X0X00001\r\n"}}), ""},
      {"seven digits in the first record", spliced(book, {{1, "0000001\r\n"}}), ""},
      {"and a letter after the last", spliced(book, {{1, "0000001\r\n"}}) + "X", ""},
      {"an empty first record", spliced(book, {{1, "\r\n"}}), ""},
      {"abort at the second alert",
       spliced(book, {{5, record(5)}, {9, record(9)}, {12, "0000012\r\n"}}), "CA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    compare(c.file, c.line_end_answers);
  }
}

// The first 400 records all of one shape (the same junk before each, the
// line end missing or not), long runs that the repair mends many records
// at a time; every 37th record has another shape or a fault, so that the
// runs break at every place within such a group. The rest of the book is
// in order.
TEST_F(RepairModel, RunsOfOneShape) {
  struct Shaped {
    const char* name;
    std::string (*first_records)(long n);
    const char* line_end_answers;
  };
  const Shaped cases[] = {
      {"eight digits each", [](long n) { return record(n); }, "R"},
      {"eight digits each, every 37th in order",
       [](long n) { return n % 37 ? record(n) : record(n) + "\r\n"; }, "R"},
      {"eight digits each, a letter in every 37th",
       [](long n) { return n % 37 ? record(n) : "000X" + record(n).substr(4); }, "R"},
      {"a letter before each", [](long n) { return "X" + record(n); }, "R"},
      {"a letter before each, every 37th with its line end",
       [](long n) { return n % 37 ? "X" + record(n) : "X" + record(n) + "\r\n"; }, "R"},
      {"a letter before each, none before every 37th",
       [](long n) { return n % 37 ? "X" + record(n) : record(n); }, "R"},
      {"a letter before each, the line-end alerts answered", [](long n) { return "X" + record(n); },
       ""},
      {"two before each", [](long n) { return "\rX" + record(n); }, "R"},
      {"two before each, CR LF before every 37th",
       [](long n) { return (n % 37 ? "\rX" : "\r\n") + record(n); }, "R"},
      {"two before each, a digit the second of them in every 37th",
       [](long n) { return (n % 37 ? "\rX" : "\r5") + record(n); }, "R"},
      {"two before each, three before every 37th",
       [](long n) { return (n % 37 ? "\rX" : "\rXX") + record(n); }, "R"},
      {"two before each and the line end", [](long n) { return "\rX" + record(n) + "\r\n"; }, ""},
  };
  const std::string rest = sound_book().substr(400 * 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file;
    for (long n = 1; n <= 400; ++n) file += c.first_records(n);
    compare(file + rest, c.line_end_answers);
  }
}

// Faults of every kind in a few records, mostly at the two ends of the
// book where the text runs out or holds more than the records.
std::string random_file(std::mt19937& random) {
  static const std::string alphabet = "0123456789012345\r\n\r\nXX ";
  auto pick_record = [&]() -> long {
    switch (random() % 3) {
      case 0: return 1 + static_cast<long>(random() % 4);
      case 1: return kRecordCount - static_cast<long>(random() % 14);
      default: return 1 + static_cast<long>(random() % kRecordCount);
    }
  };
  std::vector<Splice> splices;
  for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k) {
    long n = pick_record();
    bool taken = false;
    for (const auto& s : splices) taken = taken || s.n == n;
    if (taken) continue;
    std::string text = record(n) + "\r\n";
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
      std::size_t i = random() % (text.size() + 1);
      char ch = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          if (i < text.size()) text.erase(i, 1);
          break;
        case 1: text.insert(i, 1, ch); break;
        default:
          if (i < text.size()) text[i] = ch;
      }
    }
    splices.push_back({n, text});
  }
  std::sort(splices.begin(), splices.end(),
            [](const Splice& a, const Splice& b) { return a.n < b.n; });
  std::string file = spliced(sound_book(), splices);
  switch (random() % 4) {
    case 0: file.resize(file.size() - random() % 60); break;
    case 1:
      for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k)
        file += alphabet[random() % alphabet.size()];
      break;
    default: break;
  }
  return file;
}

TEST_F(RepairModel, BooksDrawnAtRandom) {
  std::mt19937 random(1103);
  for (int round = 0; round < 120; ++round) {
    std::string file = random_file(random);
    SCOPED_TRACE("round " + std::to_string(round));
    compare(file);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace qv
