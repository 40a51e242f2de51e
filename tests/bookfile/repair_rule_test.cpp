// The integrity test on many damaged books, crafted and drawn at random,
// each run to its end with "Yes" wherever it is offered: after "Repair
// complete." the book holds 32000 records of eight digits and CR LF, and
// every docket that stood in the old book stands in its own place (a
// damaged one normalized); otherwise the book is left as it was. Books
// that the test knows how to mend must come out mended.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bookfile/book_file.h"
#include "bookfile/repair.h"
#include "bookfile/repair_fixture.h"

namespace qv {
namespace {

using testing::difference;
using testing::record;

// What record n of the result must hold: its docket, any eight digits (a
// damaged record), or the empty record (nothing of it was in the book).
enum class Want { kDocket, kDigits, kEmpty };

struct DamagedBook {
  std::string name;
  std::string file;
  std::vector<Want> want;  // by record number, 1 to 32000
  bool must_complete;      // a book whose every fault the test can mend
};

// The book assembled from the texts of its records, with what each must
// come back as; a record's text may carry junk before it.
struct BookBuilder {
  std::vector<std::string> texts = std::vector<std::string>(kRecordCount + 1);
  std::vector<Want> want = std::vector<Want>(kRecordCount + 1, Want::kDocket);
  BookBuilder() {
    for (long n = 1; n <= kRecordCount; ++n)
      texts[static_cast<std::size_t>(n)] = record(n) + "\r\n";
  }
  void damage(long n, std::string text) {
    texts[static_cast<std::size_t>(n)] = std::move(text);
    want[static_cast<std::size_t>(n)] = Want::kDigits;
  }
  // The file cut to `length` bytes: records behind the cut are empty, the
  // one it cuts through may keep what is left of it.
  DamagedBook build(std::string name, bool must_complete, std::size_t length = std::string::npos) {
    DamagedBook book{std::move(name), "", want, must_complete};
    for (long n = 1; n <= kRecordCount; ++n) {
      auto i = static_cast<std::size_t>(n);
      if (book.file.size() >= length)
        book.want[i] = Want::kEmpty;
      else if (book.file.size() + texts[i].size() > length)
        book.want[i] = Want::kDigits;
      book.file += texts[i];
    }
    if (book.file.size() > length) book.file.resize(length);
    return book;
  }
};

char non_digit(std::mt19937& random) {
  static const std::string kinds = std::string("X\r\n \t-.a\xFF", 10) + '\0';
  return kinds[random() % kinds.size()];
}

// One fault in a record that the integrity test mends in place.
std::string damaged_record(long n, std::mt19937& random) {
  std::string text = record(n) + "\r\n";
  switch (random() % 7) {
    case 0:  // a digit replaced, by a zero byte as well
      text[random() % 8] = non_digit(random);
      break;
    case 1: {  // one or two stray characters among the digits
      // Not a CR: a record tells where its line end stands by its first CR.
      auto stray = [&] {
        char ch = non_digit(random);
        return ch == '\r' ? 'X' : ch;
      };
      text.insert(1 + random() % 7, 1, stray());
      if (random() % 2) text.insert(1 + random() % 7, 1, stray());
      break;
    }
    case 2:  // a digit lost
      text.erase(random() % 8, 1);
      break;
    case 3:  // CR, LF or both lost
      text.erase(8 + random() % 2, 1 + random() % 2);
      break;
    case 4:  // the line end doubled
      text += "\r\n";
      break;
    case 5:  // junk before the record, up to as much as the test deletes
      text.insert(0, random() % 4 ? 1 + random() % 20 : 9990 + random() % 11, non_digit(random));
      break;
    default:  // stray characters after the line end's CR
      text.insert(9, 1, non_digit(random));
  }
  return text;
}

std::vector<DamagedBook> crafted_books() {
  std::vector<DamagedBook> books;
  {
    BookBuilder b;
    for (long n = 1; n <= kRecordCount; ++n) b.texts[static_cast<std::size_t>(n)] += "\r\n";
    books.push_back(b.build("every line end doubled, 384000 bytes", true));
  }
  {
    BookBuilder b;
    b.damage(4, "1XY456789\r\n");
    b.damage(31999, "3XY199999\r\n");
    books.push_back(b.build("two letters side by side", true));
  }
  {
    BookBuilder b;
    b.damage(100, std::string("0000\0"
                              "100\r\n",
                              10));
    b.damage(200, std::string(5, '\0') + record(200) + "\r\n");
    books.push_back(b.build("zero bytes", true));
  }
  {
    BookBuilder b;
    books.push_back(b.build("a short file", true, 123457));
    books.push_back(b.build("an empty file", true, 0));
    books.push_back(b.build("a cut in the last record", true, 319995));
  }
  {
    BookBuilder b;
    b.texts[kRecordCount] += std::string(70000, 'X') + "12345678\r\n";
    books.push_back(b.build("a long file", true));
  }
  {
    BookBuilder b;
    b.damage(4, "00000004");
    b.texts[kRecordCount] += "   ";
    books.push_back(b.build("blanks after the book", true));
  }
  {
    BookBuilder b;
    b.damage(2, std::string(10000, 'X') + record(2) + "\r\n");
    books.push_back(b.build("as much junk as is deleted", true));
  }
  DamagedBook junk{"junk only", "", std::vector<Want>(kRecordCount + 1, Want::kEmpty), false};
  junk.file = std::string(5000, 'X') + "\r\n\r\n" + std::string(3000, '-');
  books.push_back(junk);
  junk.name = "320000 letters";
  junk.file = std::string(320000, 'X');
  books.push_back(junk);
  junk.name = "more junk than is deleted, then dockets";
  junk.file = std::string(10001, 'X') + testing::sound_book();
  // Nothing can be promised of where the dockets land: the copy is not offered.
  books.push_back(junk);
  return books;
}

DamagedBook random_book(std::mt19937& random, int round) {
  BookBuilder b;
  // A few faults, two records apart at least, often at the two ends.
  long last = -10;
  for (int k = static_cast<int>(random() % 6); k > 0; --k) {
    long n = random() % 3 == 0 ? 1 + static_cast<long>(random() % 12)
                               : last + 2 + static_cast<long>(random() % 6000);
    if (random() % 5 == 0) n = kRecordCount - static_cast<long>(random() % 12);
    if (n <= last + 1 || n > kRecordCount) continue;
    b.damage(n, damaged_record(n, random));
    last = n;
  }
  std::size_t length = std::string::npos;
  switch (random() % 4) {
    case 0: length = 320000 - random() % 25000; break;
    case 1: b.texts[kRecordCount] += std::string(1 + random() % 30, non_digit(random)); break;
    default: break;
  }
  return b.build("round " + std::to_string(round), true, length);
}

class RepairRule : public testing::RepairFixture {
 protected:
  void check(const DamagedBook& book) {
    SCOPED_TRACE(book.name);
    std::remove("AB00001.txt");
    std::remove("AB00002.txt");
    std::remove("AB32707.txt");
    write_file("AB00001.txt", book.file);
    box_log.boxes.clear();
    // "Run non-stop" at a line-end alert, "Yes" at the summary, "Ok"
    // anywhere else: in each box the keys that it does not take are dropped.
    std::string keys;
    for (int k = 0; k < 200; ++k) keys += "RY\r";
    term.type(keys);
    auto result = repair();
    ASSERT_FALSE(result.script_ended) << "more boxes than keys";
    ASSERT_FALSE(box_log.boxes.empty());
    const std::string& last = box_log.boxes.back().text;
    if (last == "No errors detected.") {
      std::string trimmed = book.file.substr(0, book.file.find_last_not_of(' ') + 1);
      EXPECT_TRUE(testing::whole_book(trimmed)) << "a fault went unseen";
      EXPECT_EQ(difference(read_file("AB00001.txt"), book.file), "");
      return;
    }
    if (last.rfind("Repair complete.", 0) != 0) {
      EXPECT_FALSE(book.must_complete) << "not mended: " << last;
      EXPECT_EQ(difference(read_file("AB00001.txt"), book.file), "") << "the book stays as it was";
      EXPECT_FALSE(file_exists("AB32707.txt"));
      return;
    }
    EXPECT_EQ(read_file("AB32707.txt"), book.file) << "the old book is the backup";
    std::string now = read_file("AB00001.txt");
    ASSERT_TRUE(testing::whole_book(now)) << "sizes " << now.size();
    for (long n = 1; n <= kRecordCount; ++n) {
      std::string got = now.substr(static_cast<std::size_t>(n - 1) * 10, 8);
      switch (book.want[static_cast<std::size_t>(n)]) {
        case Want::kDocket: ASSERT_EQ(got, record(n)) << "record " << n; break;
        case Want::kEmpty: ASSERT_EQ(got, kEmptyRecord) << "record " << n << " invented"; break;
        case Want::kDigits: break;
      }
    }
  }
};

TEST_F(RepairRule, CraftedBooks) {
  for (const auto& book : crafted_books()) check(book);
}

TEST_F(RepairRule, BooksDrawnAtRandom) {
  std::mt19937 random(11);
  for (int round = 0; round < 120 && !HasFailure(); ++round) check(random_book(random, round));
}

}  // namespace
}  // namespace qv
