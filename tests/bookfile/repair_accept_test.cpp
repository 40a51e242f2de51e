// What stands between "Yes" at the summary and a repaired book under the
// book's name: the copy and the names on the disk, a book that another
// counter wrote to meanwhile, a signal between the two renames, and a disk
// that fills up under the copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bookfile/book_file.h"
#include "bookfile/repair.h"
#include "bookfile/repair_fixture.h"

namespace qv {
namespace {

using testing::difference;
using testing::sound_book;
using testing::spliced;
using testing::summary;
using RepairAccept = testing::RepairFixture;

// A file layer that writes down, in order, each write, each wait for the
// disk and each rename; `sync_works` false makes every wait fail.
class LoggingFiles : public Files {
 public:
  class LoggingFile : public File {
   public:
    LoggingFile(std::unique_ptr<File> real, LoggingFiles& files, std::string name)
        : real_(std::move(real)), files_(files), name_(std::move(name)) {}
    bool seek(long offset) override { return real_->seek(offset); }
    long read(char* buffer, std::size_t size) override { return real_->read(buffer, size); }
    long write(const char* data, std::size_t size) override {
      files_.log.push_back("write " + name_);
      return real_->write(data, size);
    }
    bool sync() override {
      files_.log.push_back("sync " + name_);
      return files_.sync_works && real_->sync();
    }

   private:
    std::unique_ptr<File> real_;
    LoggingFiles& files_;
    std::string name_;
  };

  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    return wrap(Files::open(name, mode), name);
  }
  std::unique_ptr<File> create(std::string_view name, bool exclusive) override {
    return wrap(Files::create(name, exclusive), name);
  }
  bool rename(std::string_view from, std::string_view to) override {
    log.push_back("rename " + std::string(from) + " " + std::string(to));
    return Files::rename(from, to);
  }
  bool sync_folder() override {
    log.push_back("sync folder");
    return Files::sync_folder();
  }

  std::vector<std::string> log;
  bool sync_works = true;

 private:
  std::unique_ptr<File> wrap(std::unique_ptr<File> file, std::string_view name) {
    return file ? std::make_unique<LoggingFile>(std::move(file), *this, std::string(name))
                : nullptr;
  }
};

const std::string kDamaged = spliced(sound_book(), {{4, "00000004"}});

TEST_F(RepairAccept, CopyAndNamesReachTheDiskBeforeTheyCount) {
  auto files = std::make_unique<LoggingFiles>();
  LoggingFiles& log = *files;
  set_files(std::move(files));
  write_file("AB00001.txt", kDamaged);
  term.type("\rY\r");
  repair();
  EXPECT_EQ(box_heads().back(), "Repair complete.  Old file saved as AB32707.txt");
  EXPECT_EQ(log.log, (std::vector<std::string>{"write AB00002.txt", "sync AB00002.txt",
                                               "rename AB00001.txt AB32707.txt",
                                               "rename AB00002.txt AB00001.txt", "sync folder"}));
}

TEST_F(RepairAccept, CopyThatTheDiskDidNotTakeIsNotOffered) {
  auto files = std::make_unique<LoggingFiles>();
  files->sync_works = false;
  set_files(std::move(files));
  write_file("AB00001.txt", kDamaged);
  term.type("\r\r");
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(box_log.boxes.back().text, summary(1, 1, testing::kIncomplete));
  EXPECT_EQ(box_log.boxes.back().buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(difference(read_file("AB00001.txt"), kDamaged), "");
}

TEST_F(RepairAccept, WrittenRecordReachesTheDiskBeforeItCounts) {
  auto files = std::make_unique<LoggingFiles>();
  LoggingFiles& log = *files;
  set_files(std::move(files));
  write_file("AB00001.txt", sound_book());
  EXPECT_TRUE(WRITERECORD(console().files(), "AB00001.txt", 7, "12345678"));
  EXPECT_EQ(log.log, (std::vector<std::string>{"write AB00001.txt", "sync AB00001.txt"}));
  log.sync_works = false;
  EXPECT_FALSE(WRITERECORD(console().files(), "AB00001.txt", 8, "12345678"))
      << "a record that the disk did not take is not written";
}

// Another counter captures a docket into the book while this one waits at
// the summary: the copy, made from the book before it, must not replace it.
class SecondCounterFiles : public Files {
 public:
  std::unique_ptr<File> create(std::string_view name, bool exclusive) override {
    auto file = Files::create(name, exclusive);
    if (name == "AB00002.txt") {
      Files other;
      WRITERECORD(other, "AB00001.txt", 9, "36125990");
    }
    return file;
  }
};

TEST_F(RepairAccept, BookWrittenDuringTheCheckIsKept) {
  set_files(std::make_unique<SecondCounterFiles>());
  write_file("AB00001.txt", kDamaged);
  term.type("\rY\r");
  auto result = repair();
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(box_log.boxes.back().text,
            "ERROR: AB00001.txt changed during the check.;It must be checked again.");
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
  std::string book = kDamaged;
  book.replace(80, 8, "36125990");
  EXPECT_EQ(difference(read_file("AB00001.txt"), book), "") << "the new docket stays";
  EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book()), "") << "the copy stays";
  EXPECT_FALSE(file_exists("AB32707.txt"));
}

// Whether the book's name held a file when the signal came.
volatile sig_atomic_t g_book_there = -1;
void note_book(int) {
  g_book_there = ::access("AB00001.txt", F_OK) == 0;
}

// The signal arrives right after the book was moved to its backup name.
class SignalAfterFirstRename : public Files {
 public:
  explicit SignalAfterFirstRename(int sig) : sig_(sig) {}
  bool rename(std::string_view from, std::string_view to) override {
    bool done = Files::rename(from, to);
    if (from == "AB00001.txt") ::raise(sig_);
    return done;
  }

 private:
  int sig_;
};

class RepairSignals : public testing::RepairFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RepairSignals, SignalBetweenTheRenamesWaitsForTheSecond) {
  const int sig = GetParam();
  set_files(std::make_unique<SignalAfterFirstRename>(sig));
  struct sigaction action {
  }, previous{};
  action.sa_handler = note_book;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, &previous);
  g_book_there = -1;
  write_file("AB00001.txt", kDamaged);
  term.type("\rY\r");
  repair();
  ::sigaction(sig, &previous, nullptr);
  EXPECT_EQ(g_book_there, 1) << "the book's name must never stand empty";
  EXPECT_EQ(box_heads().back(), "Repair complete.  Old file saved as AB32707.txt");
  EXPECT_EQ(difference(read_file("AB00001.txt"), sound_book()), "");
}

INSTANTIATE_TEST_SUITE_P(HangupTerminateInterrupt, RepairSignals,
                         ::testing::Values(SIGHUP, SIGTERM, SIGINT));

// The copy cannot take the book's name, and the book cannot be given its
// name back either: the message says where the book now is.
class NamesStuckFiles : public Files {
 public:
  bool rename(std::string_view from, std::string_view to) override {
    if (from != "AB00001.txt") return false;
    return Files::rename(from, to);
  }
};

TEST_F(RepairAccept, BookLeftUnderItsBackupNameIsNamed) {
  set_files(std::make_unique<NamesStuckFiles>());
  write_file("AB00001.txt", kDamaged);
  term.type("\rY\r");
  repair();
  EXPECT_EQ(box_log.boxes.back().text,
            "ERROR: Could not rename AB00002.txt;The book is now in AB32707.txt");
  EXPECT_EQ(term.tones, (std::vector<ToneRecord>{{600, 5}}));
  EXPECT_EQ(difference(read_file("AB32707.txt"), kDamaged), "");
  EXPECT_EQ(difference(read_file("AB00002.txt"), sound_book()), "");
}

// A disk that fills up while the copy is written: the system's own limit
// on the size of a file this program writes makes the write stop there,
// as a full disk does.
TEST_F(RepairAccept, FullDiskAtTheCopy) {
  write_file("AB00001.txt", kDamaged);
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit small = previous;
  small.rlim_cur = 100000;
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  term.type("\r\r\r");
  auto result = repair();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(result.script_ended);
  EXPECT_EQ(box_heads(), (std::vector<std::string>{"Corruption repaired in record     4",
                                                   "ERROR:     100000 bytes written.",
                                                   summary(1, 1).substr(0, 16)}));
  EXPECT_EQ(box_log.boxes.back().text, summary(1, 1, testing::kIncomplete));
  EXPECT_EQ(box_log.boxes.back().buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(read_file("AB00002.txt").size(), 100000u);
  EXPECT_EQ(difference(read_file("AB00001.txt"), kDamaged), "");
}

}  // namespace
}  // namespace qv
