/*
 * Checks how a book is created and the two tests that tell whether a file can serve as one.
 * CREATEBOOK is held to its return value, the number of bytes written or -1 when the name cannot
 * be created, and to what it leaves on the disk. TESTOPEN and TESTSIZE are then asked about new,
 * damaged, missing and forbidden files.
 */
#include "bookfile/book_size.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bookfile/book_file.h"
#include "bookfile/faulty_files.h"
#include "support/app_test.h"

namespace qv {
namespace {

using BookSizeTest = testing::AppTest;

TEST_F(BookSizeTest, NewBookIsWholeAndPassesTheTests) {
  Files files;
  EXPECT_EQ(CREATEBOOK(files, "AB00001.txt"), 320000);
  EXPECT_EQ(read_file("AB00001.txt"), empty_book());
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 1), "00000000");
  EXPECT_EQ(READRECORD(files, "AB00001.txt", 32000), "00000000");
  EXPECT_TRUE(TESTOPEN(files, "AB00001.txt"));
  EXPECT_TRUE(TESTSIZE(files, "AB00001.txt"));
}

// The count returned is what was written before the failure, and the unfinished file is removed. A
// failed write counts as 0, not as -1, because the file itself could be created.
TEST_F(BookSizeTest, ShortWriteLeavesNoFile) {
  for (long limit : {1000L, 0L, -1L}) {
    testing::ShortWriteFiles files(limit);
    EXPECT_EQ(CREATEBOOK(files, "AB00001.txt"), limit < 0 ? 0 : limit) << limit;
    EXPECT_FALSE(file_exists("AB00001.txt")) << limit;
  }
}

TEST_F(BookSizeTest, NameThatCannotBeCreated) {
  Files files;
  ASSERT_EQ(::mkdir("AB00001.txt", 0777), 0);
  EXPECT_EQ(CREATEBOOK(files, "AB00001.txt"), -1);
  EXPECT_EQ(CREATEBOOK(files, "no/such/folder.txt"), -1);
  EXPECT_EQ(CREATEBOOK(files, ""), -1);
  // A file that appeared after the caller's existence test is never emptied,
  // nor a link followed.
  write_file("CD00001.txt", "keep");
  EXPECT_EQ(CREATEBOOK(files, "CD00001.txt"), -1);
  EXPECT_EQ(read_file("CD00001.txt"), "keep");
  // The link points to a name that does not exist, so following it would create target.txt.
  ASSERT_EQ(::symlink("target.txt", "EF00001.txt"), 0);
  EXPECT_EQ(CREATEBOOK(files, "EF00001.txt"), -1);
  EXPECT_FALSE(file_exists("target.txt"));
}

// The open test must not create a missing file or change one that is there. It asks for write
// access as well, and a single byte is enough to pass: the size is left to TESTSIZE.
TEST_F(BookSizeTest, OpenTest) {
  Files files;
  EXPECT_FALSE(TESTOPEN(files, "AB00001.txt"));
  EXPECT_FALSE(file_exists("AB00001.txt"));
  write_file("AB00001.txt", "x");
  EXPECT_TRUE(TESTOPEN(files, "AB00001.txt"));
  EXPECT_EQ(read_file("AB00001.txt"), "x");
  if (::geteuid() != 0) {  // root may open a read-only file for writing
    ::chmod("AB00001.txt", 0444);
    EXPECT_FALSE(TESTOPEN(files, "AB00001.txt"));
  }
}

struct SizeCase {
  const char* name;
  std::string bytes;
  bool passes;
};

// The rows agree with one rule: of the first 320001 bytes, cut at the first zero byte and with
// blanks at the end dropped, exactly 320000 must remain. So a blank after the book hides the junk
// behind it, while a blank as the book's own last byte leaves 319999 and fails. What the records
// contain plays no part, as the row of letters shows.
TEST_F(BookSizeTest, SizeTestTable) {
  const std::string book = empty_book();
  std::string blank_end = book;
  blank_end.back() = ' ';
  std::string zero_in_first = book;
  zero_in_first[4] = '\0';
  std::string zero_at_end = book;
  zero_at_end.back() = '\0';
  const SizeCase cases[] = {
      {"a new book", book, true},
      {"320000 bytes ending in a blank", blank_end, false},
      {"320000 letters", std::string(320000, 'X'), true},
      {"one blank too many", book + " ", true},
      {"a zero byte after the book", book + std::string(1, '\0') + "junk", true},
      {"a blank and more after the book", book + " junk", true},
      {"one CR LF too many", book + "\r\n", false},
      {"one letter too many", book + "X", false},
      {"lacks its last LF", book.substr(0, book.size() - 1), false},
      {"one record short", book.substr(0, book.size() - 10), false},
      {"zero bytes long", "", false},
      {"a zero byte in the first record", zero_in_first, false},
      {"a zero byte as its last byte", zero_at_end, false},
  };
  Files files;
  for (const auto& c : cases) {
    write_file("AB00001.txt", c.bytes);
    EXPECT_EQ(TESTSIZE(files, "AB00001.txt"), c.passes) << c.name;
  }
  EXPECT_FALSE(TESTSIZE(files, "XY00001.txt")) << "a missing file";
  if (::geteuid() != 0) {
    // A whole book is put back first, so that only the missing permission can make the test fail.
    // Root is left out because permissions do not stop it from reading.
    write_file("AB00001.txt", book);
    ::chmod("AB00001.txt", 0);
    EXPECT_FALSE(TESTSIZE(files, "AB00001.txt")) << "a file that cannot be read";
  }
}

}  // namespace
}  // namespace qv
