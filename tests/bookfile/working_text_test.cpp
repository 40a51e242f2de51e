#include "bookfile/working_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bookfile/plain_text.h"

namespace qv {
namespace {

using testing::digit;
using testing::PlainText;

constexpr std::size_t kRecords = 6;
constexpr std::size_t kLength = kRecords * 10;

// Mostly digits with a few line ends and letters, or mostly junk, so that
// some texts run short of the records and the last ones are made of the
// fill that follows the text.
std::string random_book(std::mt19937& random) {
  static const std::string kinds[] = {"0123456789000000\r\n\r\nXX", "01\r\nXXXXXXXXXXXXXXXX"};
  const std::string& alphabet = kinds[random() % 2];
  std::size_t size = random() % 2 ? random() % (kLength + 16) : kLength + random() % 16;
  std::string book(size, ' ');
  for (char& ch : book) ch = alphabet[random() % alphabet.size()];
  return book;
}

// The same edits, drawn at random, on small books of every length around
// that of the records, short ones filled up to two characters past them as
// the integrity test does, and more "0" wherever a record reaches beyond
// the text: both texts must read the same at every step.
TEST(WorkingText, EditsAsOnAPlainText) {
  std::mt19937 random(1103);
  for (int round = 0; round < 10000; ++round) {
    std::string book = random_book(random);
    std::size_t fill = book.size() < kLength + 2 ? kLength + 2 - book.size() : 0;
    std::string trail = "book \"" + book + "\", edits:";
    WorkingText text(book, fill, kLength);
    PlainText plain(book, fill, kLength, 120);
    for (std::size_t n = 1; n <= kRecords; ++n) {
      text.begin_record((n - 1) * 10);
      plain.begin_record((n - 1) * 10);
      trail += " |" + std::to_string(n);
      // 100: more junk than any of these books holds.
      std::size_t limit = random() % 4 == 0 ? 100 : 1 + random() % 3;
      ASSERT_EQ(text.erase_junk(limit), plain.erase_junk(limit)) << trail;
      trail += " junk" + std::to_string(limit);
      // Edits of the shapes that the scan makes, in its order: non-digits
      // of the eight deleted or replaced from the second on, a "1" inserted
      // at the eighth, then the line end at the ninth.
      auto same = [&] {
        for (std::size_t q = 1; q <= 14; ++q)
          ASSERT_EQ(text.at(q), plain.at(q)) << trail << " at " << q;
        ASSERT_EQ(text.chars(8) != nullptr, plain.has(8)) << trail;
        if (text.chars(8)) {
          ASSERT_EQ(std::string(text.chars(8), 8), plain.first(8)) << trail;
        }
      };
      ASSERT_NO_FATAL_FAILURE(same());
      for (std::size_t p = 2; p <= 8; ++p) {
        if (digit(plain.at(p)) || random() % 3 == 0) continue;
        if (random() % 2) {
          text.erase(p);
          plain.erase(p);
          trail += " erase" + std::to_string(p);
        } else {
          text.replace(p, '1');
          plain.replace(p, '1');
          trail += " replace" + std::to_string(p);
        }
        ASSERT_NO_FATAL_FAILURE(same());
      }
      if (random() % 3 == 0) {
        text.insert(8, "1");
        plain.insert(8, "1");
        trail += " insert8";
        ASSERT_NO_FATAL_FAILURE(same());
      }
      switch (random() % 3) {
        case 0:
          text.end_record_with_line_end(n * 10);
          plain.insert(9, "\r\n");
          trail += " crlf9+end";
          break;
        case 1:
          text.insert(9, "\r\n");
          plain.insert(9, "\r\n");
          ASSERT_NO_FATAL_FAILURE(same());
          text.end_record(n * 10);
          trail += " crlf9 end";
          break;
        default: text.end_record(n * 10); trail += " end";
      }
    }
    ASSERT_EQ(text.book_left(), plain.book_left()) << trail;
    ASSERT_EQ(std::string(text.take()), plain.take()) << trail;
    ASSERT_EQ(text.book(), book) << trail << " (the book as given)";
  }
}

// Records in order counted together: each character of a group of eight
// records, made one below or one above what its place allows, ends the
// count at its record, wherever in the group and whatever group it is in.
TEST(WorkingText, CountsRecordsInOrderUpToTheFirstThatIsNot) {
  std::string records;
  for (int n = 0; n < 20; ++n) records += "01234567\r\n";
  EXPECT_EQ(WorkingText::count_in_order(records.data(), 20), 20u);
  EXPECT_EQ(WorkingText::count_in_order(records.data(), 13), 13u);
  EXPECT_EQ(WorkingText::count_in_order(records.data(), 0), 0u);
  for (std::size_t at = 0; at < records.size(); ++at) {
    const char least = at % 10 < 8 ? '0' : at % 10 == 8 ? '\r' : '\n';
    const char most = at % 10 < 8 ? '9' : least;
    for (char wrong : {static_cast<char>(least - 1), static_cast<char>(most + 1)}) {
      std::string text = records;
      text[at] = wrong;
      EXPECT_EQ(WorkingText::count_in_order(text.data(), 20), at / 10) << "character " << at;
    }
  }
}

}  // namespace
}  // namespace qv
