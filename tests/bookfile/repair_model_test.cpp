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

struct Outcome {
  std::vector<std::string> boxes;  // whole texts, in order
  std::string keys;                // the answers given to them
  bool copy_written = false;
  std::string copy;
};

// `line_end_answers`: the first letters of the buttons chosen at the
// line-end alerts, one by one; "Continue" once they run out.
Outcome model_repair(const std::string& file, const std::string& line_end_answers = "") {
  Outcome out;
  // Zero bytes and all, as far as 32000 records can reach (10000 of junk,
  // ten characters and two stray ones each) and one byte more.
  std::string book = file.substr(0, 32000 * 10012 + 1);
  book.resize(book.find_last_not_of(' ') + 1);
  testing::PlainText t(book, book.size() < 320002 ? 320002 - book.size() : 0, 320000);

  long detected = 0, repaired = 0;
  bool non_stop = false, aborted = false;
  std::size_t answers = 0;
  for (long n = 1; n <= kRecordCount && !aborted; ++n) {
    t.begin_record(static_cast<std::size_t>(n - 1) * 10);
    // Leading junk: at most 10000 characters deleted, counted once.
    if (t.erase_junk(10000)) ++repaired;
    // Bad digits, on the text as edited so far; after a deletion the
    // character that moved up is looked at in the same place. A record too
    // long loses its stray characters before a "1" is put in at the eighth.
    bool bad = false;
    std::size_t p = 2;
    while (p <= 8) {
      if (digit(t.at(p))) {
        ++p;
        continue;
      }
      bad = true;
      ++repaired;
      if (t.next_cr(p) == 10 || t.next_cr(p) == 11) {
        t.erase(p);
      } else if (p == 8 && !digit(t.at(9))) {
        t.insert(8, "1");
        ++p;
      } else {
        t.replace(p, '1');
        ++p;
      }
    }
    if (bad) {
      ++detected;
      out.boxes.push_back("Docket number:" + right_aligned(static_cast<double>(n), 5) +
                          " was corrupted.;The record has been normalized but the;"
                          "data may be incorrect.  Please check it.");
      out.keys += '\r';
    }
    // The line end.
    if (t.at(9) != '\r' || t.at(10) != '\n') {
      t.insert(9, "\r\n");
      ++detected;
      ++repaired;
      if (!non_stop && !bad) {
        out.boxes.push_back("Corruption repaired in record " +
                            right_aligned(static_cast<double>(n), 5) +
                            ";You may continue, run without reporting;"
                            "repairs, or abort the process.");
        char answer = answers < line_end_answers.size() ? line_end_answers[answers++] : 'C';
        out.keys += answer;
        non_stop = answer == 'R';
        aborted = answer == 'A';
      }
    }
  }
  if (!aborted && t.book_left()) ++repaired;  // characters after the last record

  if (detected == 0 && repaired == 0) {
    out.boxes.push_back("No errors detected.");
    out.keys += '\r';
    return out;
  }
  out.copy_written = true;
  out.copy = t.take();
  // A copy that still holds a faulty record is not offered.
  if (!testing::whole_book(out.copy)) {
    out.boxes.push_back(testing::summary(detected, repaired, testing::kStillFaulty));
    out.keys += '\r';
    return out;
  }
  out.boxes.push_back(testing::summary(detected, repaired));
  out.keys += 'N';
  return out;
}

class RepairModel : public testing::RepairFixture {
 protected:
  // Runs both on the book file `file` and compares what they gave.
  void compare(const std::string& file, const std::string& line_end_answers = "") {
    Outcome expected = model_repair(file, line_end_answers);
    write_file("AB00001.txt", file);
    std::remove("AB00002.txt");
    console().boxes.clear();
    term.type(expected.keys);
    auto result = repair();
    EXPECT_FALSE(result.script_ended) << "more boxes than the model shows";
    EXPECT_TRUE(term.script_done()) << "fewer boxes than the model shows";
    std::vector<std::string> shown;
    for (const auto& box : console().boxes) shown.push_back(box.text);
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
      {"9999 characters of junk before record 2", spliced(book, {{2, junk(9999) + record(2) + "\r\n"}}), ""},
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
      {"a zero byte in record 31995", spliced(book, {{31995, std::string("0003\0" "1995\r\n", 10)}}), ""},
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

// Faults of every kind in a few records, mostly at the two ends of the
// book where the text runs out or holds more than the records.
std::string random_file(std::mt19937& random) {
  static const std::string alphabet = "0123456789012345\r\n\r\nXX ";
  auto pick_record = [&]() -> long {
    switch (random() % 3) {
      case 0:
        return 1 + static_cast<long>(random() % 4);
      case 1:
        return kRecordCount - static_cast<long>(random() % 14);
      default:
        return 1 + static_cast<long>(random() % kRecordCount);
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
        case 1:
          text.insert(i, 1, ch);
          break;
        default:
          if (i < text.size()) text[i] = ch;
      }
    }
    splices.push_back({n, text});
  }
  std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.n < b.n; });
  std::string file = spliced(sound_book(), splices);
  switch (random() % 4) {
    case 0:
      file.resize(file.size() - random() % 60);
      break;
    case 1:
      for (int k = 1 + static_cast<int>(random() % 4); k > 0; --k)
        file += alphabet[random() % alphabet.size()];
      break;
    default:
      break;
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
