// File operations in the current directory, names used exactly as given.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "support/app_test.h"

namespace qv {
namespace {

using testing::AppTest;

// The tests use names relative to the current directory and count on finding there only what they
// wrote themselves: a leftover file could make "missing" exist or let a wildcard match.
class FilesTest : public AppTest {
 protected:
  // Reads on from the handle's current position in pieces of 64 bytes, so a caller that has just
  // written through the same handle must seek back first. A failed read ends the loop just as the
  // end of the file does.
  std::string read_all(File& f) {
    std::string out;
    char buffer[64];
    long n;
    while ((n = f.read(buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
  Files files;
};

TEST_F(FilesTest, ExistenceTest) {
  write_file("AB00001.txt", "x");
  write_file(".hidden", "x");
  write_file("a[1].txt", "x");
  write_file("two words", "x");
  ::mkdir("folder.txt", 0755);
  ::mkdir("sub", 0755);
  write_file("sub/inner.txt", "x");
  struct Case {
    const char* pattern;
    bool exists;
  };
  const Case cases[] = {
      {"AB00001.txt", true},    {"ab00001.txt", false},  // no change of case
      {"AB00001.txt ", false},                           // no trimming
      {" AB00001.txt", false},  {"missing.txt", false},
      {"folder.txt", false},  // a directory does not count
      {".hidden", false},       {"", false},
      {"*.txt", true},          {"AB*", true},
      {"AB?0001.txt", true},    {"AB?????.txt", true},
      {"AB????.txt", false},    {"?B00001.tx?", true},
      {"*.hidden", false},                           // only the hidden file would match
      {"folder*", false},                            // only a directory would match
      {"*inner*", false},                            // nothing outside the current folder
      {"sub/inner.txt", false}, {"a[1].txt", true},  // "[" is literal
      {"a[12].txt", false},     {"[a]*", false},
      {"a[?].txt", true},       {"two words", true},
      {"two*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files.exists(c.pattern), c.exists) << "pattern \"" << c.pattern << "\"";
}

// The link's own name is there in both cases; what decides is whether a plain file stands behind
// it. The wildcard must judge by the same rule, so "dang*" finds the name and still answers false.
TEST_F(FilesTest, ExistenceTestFollowsALinkToAPlainFile) {
  write_file("real", "x");
  ASSERT_EQ(::symlink("real", "link"), 0);
  ASSERT_EQ(::symlink("nowhere", "dangling"), 0);
  EXPECT_TRUE(files.exists("link"));
  EXPECT_FALSE(files.exists("dangling"));
  EXPECT_FALSE(files.exists("dang*"));
}

// Append is in the list because appending elsewhere, as with fopen's "a", creates a missing file.
// A mistyped name must give ENOENT and leave nothing behind.
TEST_F(FilesTest, OpenNeverCreates) {
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kAppend}) {
    EXPECT_EQ(files.open("missing", mode), nullptr);
    EXPECT_EQ(files.last_error(), ENOENT);
    EXPECT_FALSE(file_exists("missing"));
  }
}

TEST_F(FilesTest, OpenReadsAndWritesInPlaceAndIsShared) {
  write_file("book", "0123456789");
  auto writer = files.open("book", OpenMode::kReadWrite);
  auto reader = files.open("book", OpenMode::kRead);
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(writer->seek(3));
  EXPECT_EQ(writer->write("ab", 2), 2);
  // The writer is still open here, so its bytes must have reached the file without waiting for a
  // close. Only positions 3 and 4 change: "34" becomes "ab" and the length stays 10.
  EXPECT_EQ(read_all(*reader), "012ab56789");
  EXPECT_EQ(reader->write("x", 1), -1);  // opened for reading only
  writer.reset();
  reader.reset();
  EXPECT_EQ(read_file("book"), "012ab56789");
}

TEST_F(FilesTest, AppendWritesAtTheEnd) {
  write_file("LPT1", "old");
  auto f = files.open("LPT1", OpenMode::kAppend);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->write("new", 3), 3);
  f.reset();
  EXPECT_EQ(read_file("LPT1"), "oldnew");
}

// Opening the printer does not wait for a reader, but writing to it does:
// more than a pipe holds arrives whole at a slow reader.
TEST_F(FilesTest, AppendToAFifoOpensWithoutWaitingAndWritesWaitForTheReader) {
  ASSERT_EQ(::mkfifo("LPT1", 0600), 0);
  // With no reader, a non-blocking open of a FIFO for writing fails with ENXIO; a blocking one
  // would hang the test here.
  EXPECT_EQ(files.open("LPT1", OpenMode::kAppend), nullptr);
  EXPECT_EQ(files.last_error(), ENXIO);

  // O_NONBLOCK lets this open return although there is no writer yet. A plain open would wait
  // forever, since the same thread opens the writing end next.
  const int reader = ::open("LPT1", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto f = files.open("LPT1", OpenMode::kAppend);
  ASSERT_NE(f, nullptr);
  // Back to blocking reads before the thread starts: otherwise a read from an empty pipe would
  // return -1 and end the loop early. The writer is already open, so the first read cannot take
  // its absence for the end of the data.
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);  // the reader waits for data
  std::string received;
  std::thread slow_reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
      ::usleep(200);
    }
  });
  // More than the 65536 bytes a Linux pipe holds by default, so the write can finish only while
  // the reader drains it, and must still report the full count.
  const std::string bytes(300000, 'x');
  EXPECT_EQ(f->write(bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  // Closing the writing end is what makes the reader's read return 0. Joining first would wait
  // forever, and "received" may be looked at only after the join.
  f.reset();
  slow_reader.join();
  ::close(reader);
  EXPECT_EQ(received.size(), bytes.size());
}

TEST_F(FilesTest, CreateMakesANewEmptyFileOrEmptiesAnOldOne) {
  auto f = files.create("fresh");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_file("fresh"), "");
  EXPECT_EQ(f->write("abc", 3), 3);
  // The write left the position at 3, so without the seek read_all would find nothing.
  ASSERT_TRUE(f->seek(0));
  EXPECT_EQ(read_all(*f), "abc");  // created for reading and writing
  f.reset();
  write_file("old", "old contents");
  ASSERT_NE(files.create("old"), nullptr);
  EXPECT_EQ(read_file("old"), "");
}

TEST_F(FilesTest, CreateUsesTheNameExactly) {
  ASSERT_NE(files.create("Name With Blank "), nullptr);
  EXPECT_TRUE(file_exists("Name With Blank "));
  EXPECT_FALSE(file_exists("Name With Blank"));
}

TEST_F(FilesTest, ExclusiveCreateRefusesAnyExistingName) {
  write_file("taken", "keep me");
  EXPECT_EQ(files.create("taken", true), nullptr);
  EXPECT_EQ(files.last_error(), EEXIST);
  EXPECT_EQ(read_file("taken"), "keep me");

  write_file("target", "target contents");
  ASSERT_EQ(::symlink("target", "link"), 0);
  ASSERT_EQ(::symlink("nowhere", "dangling"), 0);
  EXPECT_EQ(files.create("link", true), nullptr);
  EXPECT_EQ(read_file("target"), "target contents");
  // A dangling link counts as a taken name, though exists() answers false for it. Creating through
  // it would make the file "nowhere".
  EXPECT_EQ(files.create("dangling", true), nullptr);
  EXPECT_FALSE(file_exists("nowhere"));

  auto f = files.create("new one", true);
  ASSERT_NE(f, nullptr);
  // The calls before this one failed, so a successful create must also clear the old error.
  EXPECT_EQ(files.last_error(), 0);
}

// A link planted under a name the program creates or empties must not let
// it empty or write the file the link points to, wherever that is.
TEST_F(FilesTest, CreateNeverGoesThroughALink) {
  ::mkdir("elsewhere", 0755);
  write_file("elsewhere/kept", "kept contents");
  write_file("beside", "beside contents");
  struct Case {
    const char* name;
    const char* link_to;
    const char* target;  // the file behind the link, or what it would create
    const char* before;  // its contents, nullptr when it does not exist
  } cases[] = {
      {"to a file outside the folder", "elsewhere/kept", "elsewhere/kept", "kept contents"},
      {"to a file in the folder", "beside", "beside", "beside contents"},
      {"dangling", "elsewhere/new", "elsewhere/new", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink("report.prn");
    // symlink fails on a name already in use, hence the unlink before it; on the first round there
    // is nothing to remove.
    ASSERT_EQ(::symlink(c.link_to, "report.prn"), 0);
    // Without the exclusive flag an existing plain file is emptied, so a link has to be refused in
    // that mode too, not just where any existing name is refused.
    for (bool exclusive : {false, true}) {
      EXPECT_EQ(files.create("report.prn", exclusive), nullptr);
      EXPECT_NE(files.last_error(), 0);
    }
    if (c.before != nullptr) {
      EXPECT_EQ(read_file(c.target), c.before);
    } else {
      EXPECT_FALSE(file_exists(c.target));
    }
  }
}

// A book kept elsewhere on purpose is reached through its link.
TEST_F(FilesTest, OpenGoesThroughALink) {
  ::mkdir("elsewhere", 0755);
  write_file("elsewhere/AB00001.txt", "0123456789");
  ASSERT_EQ(::symlink("elsewhere/AB00001.txt", "AB00001.txt"), 0);
  auto f = files.open("AB00001.txt", OpenMode::kReadWrite);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->seek(2));
  EXPECT_EQ(f->write("ab", 2), 2);
  f.reset();
  EXPECT_EQ(read_file("elsewhere/AB00001.txt"), "01ab456789");
}

TEST_F(FilesTest, RenameMovesToAFreeName) {
  write_file("from", "contents");
  EXPECT_TRUE(files.rename("from", "to"));
  EXPECT_FALSE(file_exists("from"));
  EXPECT_EQ(read_file("to"), "contents");
}

// The POSIX rename call silently replaces an existing target, so a plain call to it would lose
// "second" here.
TEST_F(FilesTest, RenameNeverReplaces) {
  write_file("from", "first");
  write_file("to", "second");
  EXPECT_FALSE(files.rename("from", "to"));
  EXPECT_NE(files.last_error(), 0);
  EXPECT_EQ(read_file("from"), "first");
  EXPECT_EQ(read_file("to"), "second");
}

// POSIX rename reports success when both names are the same; here the name counts as taken. The
// contents are checked because a move done as link and unlink could delete the only name.
TEST_F(FilesTest, RenameOntoItsOwnNameFailsAndKeepsTheFile) {
  write_file("same", "contents");
  EXPECT_FALSE(files.rename("same", "same"));
  EXPECT_EQ(read_file("same"), "contents");
}

TEST_F(FilesTest, RenameOfAMissingFileFails) {
  EXPECT_FALSE(files.rename("missing", "to"));
  EXPECT_EQ(files.last_error(), ENOENT);
  EXPECT_FALSE(file_exists("to"));
}

TEST_F(FilesTest, RemoveDeletesAndReportsAMissingFile) {
  write_file("gone", "x");
  EXPECT_TRUE(files.remove("gone"));
  EXPECT_FALSE(file_exists("gone"));
  EXPECT_FALSE(files.remove("gone"));
  EXPECT_EQ(files.last_error(), ENOENT);
}

TEST_F(FilesTest, ANameWithAZeroByteNamesNoFile) {
  // The system would read such a name only up to the zero byte, which is
  // another file's name.
  write_file("abc", "keep");
  // The length is given because a string built from the literal alone would stop at the zero byte
  // and be plain "abc", a file that exists.
  const std::string cut("abc\0def", 7);
  EXPECT_FALSE(files.exists(cut));
  EXPECT_EQ(files.open(cut, OpenMode::kRead), nullptr);
  EXPECT_EQ(files.create(cut), nullptr);
  EXPECT_FALSE(files.rename(cut, "moved"));
  // The old name is valid and present, so only the zero byte in the new name can make this fail.
  EXPECT_FALSE(files.rename("abc", std::string("new\0", 4)));
  EXPECT_FALSE(files.remove(cut));
  EXPECT_EQ(read_file("abc"), "keep");
  EXPECT_FALSE(file_exists("moved"));
  EXPECT_FALSE(file_exists("new"));
}

TEST(WildcardMatch, Cases) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // The pattern must cover the whole name: "a*b" fails on "axxbc" because of the last "c". In
  // "*a*a" against "banana" the final "a" must be the last letter, so a matcher that settles for
  // an earlier one has to go back and let the star take more.
  const Case cases[] = {
      {"*", "anything", true},  {"*", "", true},       {"?", "", false},
      {"a*b", "ab", true},      {"a*b", "axxb", true}, {"a*b", "axxbc", false},
      {"*a*a", "banana", true}, {"??", "abc", false},  {"abc", "ABC", false},
      {"a?c", "a.c", true},     {"[ab]", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match)
        << "\"" << c.pattern << "\" against \"" << c.name << "\"";
}

}  // namespace
}  // namespace qv
