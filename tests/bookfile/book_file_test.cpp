/*
 * Checks the fixed layout of a book: records of eight characters, ten bytes apart and counted from
 * 1, each made of a three-digit day code, a type digit and four digits of tens of cents. The plain
 * tests drive BUILDDATA, which packs these fields, BURSTDATA, which spreads them into a display
 * line, and record_of, which cuts one record out of a text. The fixture tests lay out files and go
 * through a Files layer, so that missing, short, cut and failing files are covered too.
 */
#include "bookfile/book_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bookfile/faulty_files.h"
#include "support/app_test.h"

namespace qv {
namespace {

struct BuildCase {
  long day, month, type, cents;
  const char* record;
};

// The day code is 31 * (month - 1) + day, so 15/6 gives 5 * 31 + 15 = 170. Cents are rounded to
// tens with a half going up: 1255 becomes 0126, 4 becomes 0000 and 5 becomes 0001. The limits
// apply after the sum: 99995 would round to 10000 and is held at 9999, and day 31 of month 40
// would give 1240 and is held at 999.
TEST(BuildData, FieldsAndRounding) {
  const BuildCase cases[] = {
      {1, 1, 1, 0, "00110000"},
      {15, 6, 2, 1255, "17020126"},
      {31, 12, 9, 99994, "37299999"},
      {1, 2, 2, 12550, "03221255"},
      {1, 1, 0, 4, "00100000"},
      {1, 1, 0, 5, "00100001"},
      {1, 1, 0, 15, "00100002"},
      {1, 1, 0, 125, "00100013"},
      {1, 1, 0, -5, "00100000"},
      {1, 1, 0, 1254, "00100125"},
      // Outside the ranges every field is held to its digits.
      {1, 1, 0, 99995, "00109999"},
      {1, 1, 0, -500, "00100000"},
      {31, 40, 12, 0, "99990000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BUILDDATA(c.day, c.month, c.type, c.cents), c.record)
        << c.day << "/" << c.month << " type " << c.type << " cents " << c.cents;
}

TEST(BurstData, WholeLines) {
  EXPECT_EQ(BURSTDATA("AB", 7, "03221255"), "AB00007       1 FEB   R  125.50    LAU");
  // Day code 000 shows day 31 and a month of two dashes, not three, which is why this line has 37
  // characters and the others 38.
  EXPECT_EQ(BURSTDATA("AB", 7, "00000000"), "AB00007      31 --   R    0.00    ---");
  EXPECT_EQ(BURSTDATA("AB", 7, ""), BURSTDATA("AB", 7, "00000000"));
  EXPECT_EQ(BURSTDATA("AB", 7, "03221255").size(), 38u);
  EXPECT_EQ(BURSTDATA("AB", 7, "").size(), 37u);
  EXPECT_EQ(BURSTDATA("AB", 0, "03221255").substr(0, 7), "AB00000");
  EXPECT_EQ(BURSTDATA("AB", 32000, "03221255").substr(0, 7), "AB32000");
}

struct DayCase {
  const char* day_code;
  const char* day;
  const char* month;
};

// The way back from a day code: code - 1 divided by 31 gives the month, counted from 0, and the
// remainder plus 1 the day. 999 gives 998 = 32 * 31 + 6, so day 7 of a month beyond December,
// shown as three dashes.
TEST(BurstData, DayCodes) {
  const DayCase cases[] = {{"001", "       1", "JAN"}, {"031", "      31", "JAN"},
                           {"032", "       1", "FEB"}, {"062", "      31", "FEB"},
                           {"372", "      31", "DEC"}, {"373", "       1", "---"},
                           {"403", "      31", "---"}, {"999", "       7", "---"}};
  for (const auto& c : cases) {
    std::string line = BURSTDATA("AB", 1, std::string(c.day_code) + "10000");
    // The day is right-aligned in columns 7 to 14, straight after AB00001; one blank follows, and
    // the month starts at column 16.
    EXPECT_EQ(line.substr(7, 8), c.day) << c.day_code;
    EXPECT_EQ(line.substr(16, 3), c.month) << c.day_code;
  }
}

TEST(BurstData, FieldsThatHoldNoNumber) {
  EXPECT_EQ(BURSTDATA("AB", 1, "001X0000").substr(35), "---");
  EXPECT_EQ(BURSTDATA("AB", 1, "0019****").substr(23, 8), "    0.00");
  // A leading blank does not spoil the amount: " 999" counts as 999 tens of cents, 99.90, while
  // the stars above count as 0.
  EXPECT_EQ(BURSTDATA("AB", 1, "0019 999").substr(23, 8), "   99.90");
  EXPECT_EQ(BURSTDATA("AB", 1, "0019 999").substr(35), "CAN");
  // A short record reads the characters of each field that are there.
  EXPECT_EQ(BURSTDATA("AB", 1, "0322"), "AB00001       1 FEB   R    0.00    LAU");
}

using BookFileTest = testing::AppTest;

TEST_F(BookFileTest, ReadRecordOfMissingAndShortFiles) {
  Files files;
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 1), "");
  // Record 2 has four characters and no line end, and comes back as far as it goes; record 3 would
  // start at byte 20, beyond the end.
  write_file("AB00001.txt", "00110000\r\n1234");
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 1), "00110000");
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 2), "1234");
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 3), "");
  // Names are taken exactly as given.
  EXPECT_EQ(READRECORD(files, "ab00001.txt", 1), "");
  EXPECT_EQ(READRECORD(files, "AB00001.txt ", 1), "");
}

// The first zero byte ends the text, whatever follows it. Byte 3 lies in record 1, so three
// characters remain; once it is mended, byte 100 decides, which is the first of record 11, so
// record 10 is still whole and record 11 is empty.
TEST_F(BookFileTest, ZeroByteCutsTheText) {
  Files files;
  std::string book = empty_book();
  book[100] = '\0';
  book[3] = '\0';
  write_file("AB00001.txt", book);
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 1), "000");
  EXPECT_EQ(READFILE(files, "AB00001.txt").size(), 3u);
  book[3] = '0';
  write_file("AB00001.txt", book);
  std::string text = READFILE(files, "AB00001.txt");
  EXPECT_EQ(text.size(), 100u);
  EXPECT_EQ(record_of(text, 10), "00000000");
  EXPECT_EQ(record_of(text, 11), "");
}

// The file first holds 320002 bytes. Without a length the read stops at the 320000 of a book;
// asked for 320001, it brings one of the two blanks along. The length is only an upper bound: a
// file of 320000 bytes is not padded to reach it.
TEST_F(BookFileTest, ReadFileLengths) {
  Files files;
  EXPECT_EQ(READFILE(files, "AB00001.txt"), "");
  std::string book = empty_book();
  write_file("AB00001.txt", book + "  ");
  EXPECT_EQ(READFILE(files, "AB00001.txt"), book);
  EXPECT_EQ(READFILE(files, "AB00001.txt", 320001), book + " ");
  EXPECT_EQ(READFILE(files, "AB00001.txt", 12), book.substr(0, 12));
  write_file("AB00001.txt", book);
  EXPECT_EQ(READFILE(files, "AB00001.txt", 320001), book);
}

TEST_F(BookFileTest, BookTextTellsAMissingOrUnreadableFileFromAnEmptyOne) {
  Files files;
  EXPECT_FALSE(read_book_text(files, "AB00001.txt").has_value());
  // A folder under the book's name is something that exists but cannot be read as a file.
  std::filesystem::create_directory("AB00001.txt");
  EXPECT_FALSE(read_book_text(files, "AB00001.txt").has_value());
  std::filesystem::remove("AB00001.txt");
  write_file("AB00001.txt", "");
  EXPECT_EQ(read_book_text(files, "AB00001.txt"), std::optional<std::string>(""));
  std::string book = empty_book();
  book[25] = '\0';
  write_file("AB00001.txt", book + "  ");
  EXPECT_EQ(read_book_text(files, "AB00001.txt"), std::optional<std::string>(book.substr(0, 25)));
}

// Takes the first record, the last, which starts at byte 319990, and one between them. Comparing
// the whole file shows that the line ends and neighbouring records stay as they were.
TEST_F(BookFileTest, WriteRecordChangesOnlyItsEightBytes) {
  Files files;
  std::string book = empty_book();
  write_file("AB00001.txt", book);
  ASSERT_TRUE(WRITERECORD(files, "AB00001.txt", 1, "03221255"));
  ASSERT_TRUE(WRITERECORD(files, "AB00001.txt", 32000, "37299999"));
  ASSERT_TRUE(WRITERECORD(files, "AB00001.txt", 17, "11111111"));
  set_record(book, 1, "03221255");
  set_record(book, 17, "11111111");
  set_record(book, 32000, "37299999");
  EXPECT_EQ(read_file("AB00001.txt"), book);
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 17), "11111111");
}

TEST_F(BookFileTest, WriteRecordThatCannotLand) {
  Files files;
  EXPECT_FALSE(WRITERECORD(files, "AB00001.txt", 1, "00110000"));
  EXPECT_FALSE(file_exists("AB00001.txt"));
  // A short book is never grown: record 3 lies past its end, record 2 only
  // partly inside it.
  write_file("AB00001.txt", "00000000\r\n0000");
  EXPECT_FALSE(WRITERECORD(files, "AB00001.txt", 3, "00110000"));
  EXPECT_FALSE(WRITERECORD(files, "AB00001.txt", 2, "00110000"));
  // Records count from 1, and the text to write must have all eight characters.
  EXPECT_FALSE(WRITERECORD(files, "AB00001.txt", 0, "00110000"));
  EXPECT_FALSE(WRITERECORD(files, "AB00001.txt", 1, "0011000"));
  EXPECT_EQ(read_file("AB00001.txt"), "00000000\r\n0000");
  EXPECT_TRUE(WRITERECORD(files, "AB00001.txt", 1, "00110000"));
  EXPECT_EQ(read_file("AB00001.txt"), "00110000\r\n0000");
}

// Seven of the eight bytes get through, so a write that got somewhere must still be reported as
// failed.
TEST_F(BookFileTest, ShortWriteIsNoSuccess) {
  testing::ShortWriteFiles files(7);
  write_file("AB00001.txt", empty_book());
  EXPECT_FALSE(WRITERECORD(files, "AB00001.txt", 1, "00110000"));
}

// The bytes as they stand for the integrity test: zero bytes kept, a file
// far longer than a book read whole, the limit kept to.
TEST_F(BookFileTest, BookBytesAsTheyStand) {
  Files files;
  EXPECT_FALSE(read_book_bytes(files, "AB00001.txt", 1000).has_value()) << "no file";
  ASSERT_TRUE(std::filesystem::create_directory("AB00001.txt"));
  EXPECT_FALSE(read_book_bytes(files, "AB00001.txt", 1000).has_value()) << "a folder";
  std::filesystem::remove("AB00001.txt");
  // The literal is split because "\0" followed by digits would be read as one longer octal escape.
  // The length 11 is given because the string would otherwise end at the first zero byte.
  const std::string zeros(
      "00\0"
      "00000\r\n\0",
      11);
  std::string longer;
  for (int k = 0; k < 120000; ++k) longer += zeros;  // 1320000 bytes
  write_file("AB00001.txt", longer);
  EXPECT_EQ(read_book_bytes(files, "AB00001.txt", 10000000), longer);
  // The limit falls inside a piece: 63636 pieces of 11 make 699996 bytes, and five more follow.
  EXPECT_EQ(read_book_bytes(files, "AB00001.txt", 700001), longer.substr(0, 700001));
  write_file("AB00001.txt", "");
  // An empty file gives a value that is an empty string, which does not compare equal to the
  // missing value of the first two cases.
  EXPECT_EQ(read_book_bytes(files, "AB00001.txt", 1000), "");
}

// Record n starts at byte 10 * (n - 1), so record 2 starts at 10. Numbers before the first record
// or past the text give an empty string.
TEST(RecordOf, PositionsOfABookText) {
  std::string text = "00110000\r\n03221255\r\n1234";
  EXPECT_EQ(record_of(text, 1), "00110000");
  EXPECT_EQ(record_of(text, 2), "03221255");
  EXPECT_EQ(record_of(text, 3), "1234");
  EXPECT_EQ(record_of(text, 4), "");
  EXPECT_EQ(record_of(text, 0), "");
}

}  // namespace
}  // namespace qv
