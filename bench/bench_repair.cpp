// The integrity test over a whole book, beside the least that a test of
// that book must do, taken in the same iterations: for a sound book,
// reading the book file and copying its text once; for a book that needs a
// repaired copy, reading the book file and creating and writing a
// 320000-byte copy in the same folder. The repair's time is reported as a
// multiple of its baseline ("x_baseline"), beside its goal ("goal").
//
// The repair waits for its copy to reach the disk; that wait is the disk's,
// the same for any program that keeps its copy, and it would drown the
// work of the test itself. So these cases run over a file layer whose wait
// returns at once, and the baseline does not wait either. What the wait
// costs is measured on its own, per captured docket ("write_docket").
//
// Every buffer of the baselines is made once, before the timed loop, so
// that neither side pays for memory that the other does not; the repair
// keeps its own memory from one test to the next likewise. The two sides
// take turns at going first ("baseline_beside_itself" shows that the turns
// favour neither).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bookfile/book_file.h"
#include "bookfile/repair.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/script_terminal.h"

namespace qv {
namespace {

void write_book(const std::string& prefix, const std::string& bytes) {
  bench_folder();
  std::ofstream out(book_file_name(prefix), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string book_of(const std::string& record) {
  std::string book;
  for (int n = 0; n < kRecordCount; ++n) book += record;
  return book;
}

// Files as they are, but a wait for the disk returns at once.
class NoWaitFiles : public Files {
  class NoWaitFile : public File {
   public:
    explicit NoWaitFile(std::unique_ptr<File> real) : real_(std::move(real)) {}
    bool seek(long offset) override { return real_->seek(offset); }
    long read(char* buffer, std::size_t size) override { return real_->read(buffer, size); }
    long write(const char* data, std::size_t size) override { return real_->write(data, size); }
    bool sync() override { return true; }

   private:
    std::unique_ptr<File> real_;
  };

 public:
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override {
    return wrap(Files::open(name, mode));
  }
  std::unique_ptr<File> create(std::string_view name, bool exclusive) override {
    return wrap(Files::create(name, exclusive));
  }
  bool sync_folder() override { return true; }

 private:
  static std::unique_ptr<File> wrap(std::unique_ptr<File> file) {
    return file ? std::make_unique<NoWaitFile>(std::move(file)) : nullptr;
  }
};

struct Case {
  const char* prefix;
  const char* answers;  // to the boxes: alerts and the summary
  bool writes_copy;     // the baseline then writes a copy as well
  double goal;          // at most this many times the baseline
};

const Case kSound{"SB", "\r", false, 3};  // "No errors detected."
// The whole working text is fill: a line end inserted in every record.
// "Run non-stop" at the first alert, "No" at the summary.
const Case kEmpty{"EB", "RN", true, 2};
// A stray character before every record. It stands in place of the LF of the
// record before, so that the book keeps its 320000 bytes: each record then
// gets its line end inserted and loses the lone CR and the stray character
// as leading junk.
const Case kJunk{"JB", "RN", true, 2};

void set_up() {
  static bool done = false;
  if (done) return;
  write_book(kSound.prefix, book_of("00000000\r\n"));
  write_book(kEmpty.prefix, "");
  write_book(kJunk.prefix, book_of("a00000000\r"));
  done = true;
}

// The least the test of a book must do: read the book file whole, then
// copy its text, or write a copy of a whole book into a new file.
class Baseline {
 public:
  explicit Baseline(const Case& c, const char* copy = "00003.txt")
      : c_(c), book_(book_file_name(c.prefix)), copy_(std::string(c.prefix) + copy) {
    text_.resize(static_cast<std::size_t>(kBookSize) + 10000);
    copied_.resize(static_cast<std::size_t>(kBookSize));
  }
  void run() {
    int fd = ::open(book_.c_str(), O_RDONLY | O_CLOEXEC);
    long size = 0;
    // A read that gives less than it was asked for has met the end of the
    // file, as the repair takes it: no further request to learn that.
    for (;;) {
      const std::size_t asked = text_.size() - static_cast<std::size_t>(size);
      long n = ::read(fd, text_.data() + size, asked);
      if (n <= 0) break;
      size += n;
      if (static_cast<std::size_t>(n) < asked) break;
    }
    ::close(fd);
    benchmark::DoNotOptimize(text_.data());
    if (!c_.writes_copy) {
      std::copy(text_.begin(), text_.begin() + size, copied_.begin());
      benchmark::DoNotOptimize(copied_.data());
      benchmark::ClobberMemory();
      return;
    }
    int out = ::open(copy_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0 ||
        ::write(out, copied_.data(), copied_.size()) != static_cast<ssize_t>(copied_.size()))
      std::abort();
    ::close(out);
  }
  // The copy goes, as the repair's own goes, so that each pass makes a new file.
  void clean() { std::remove(copy_.c_str()); }

 private:
  const Case& c_;
  std::string book_, copy_;
  std::vector<char> text_, copied_;
};

using Clock = std::chrono::steady_clock;

// The baseline alone, for reference.
void baseline(benchmark::State& state, const Case& c) {
  set_up();
  Baseline base(c);
  for (auto _ : state) {
    base.run();
    state.PauseTiming();
    base.clean();
    state.ResumeTiming();
  }
}

// `measured` and the baseline taken turn about in the same iterations, so
// that a busy machine slows both alike, and in turns: the one that goes
// first in one iteration goes second in the next. Of two writes of a copy
// in a row the second costs more (the first one's pages are still held
// for writing back), so a fixed order would charge that to one side.
// Before each iteration the copies of the one before go (`clean`), as
// after the operator took them: the usual case, where the copy is a new
// file. Gives the measured time as a multiple of the baseline's.
template <class Run, class Clean>
void turn_about(benchmark::State& state, const Case& c, Run measured, Clean clean) {
  Baseline base(c);
  Clock::duration measured_time{}, baseline_time{};
  bool baseline_first = true;
  for (auto _ : state) {
    state.PauseTiming();
    clean();
    base.clean();
    state.ResumeTiming();
    for (int turn = 0; turn < 2; ++turn) {
      auto start = Clock::now();
      if ((turn == 0) == baseline_first) {
        base.run();
        baseline_time += Clock::now() - start;
      } else {
        measured();
        measured_time += Clock::now() - start;
      }
    }
    baseline_first = !baseline_first;
  }
  if (baseline_time.count() > 0)
    state.counters["x_baseline"] =
        static_cast<double>(measured_time.count()) / static_cast<double>(baseline_time.count());
}

// The repair beside its baseline; the time per iteration is both.
void repair(benchmark::State& state, const Case& c) {
  set_up();
  NoWaitFiles files;
  FixedClock clock({28, 12, 2016}, 32707);
  FixedHostName host("BENCH");
  RecordingShell shell;
  const std::string copy = std::string(c.prefix) + "00002.txt";
  turn_about(
      state, c,
      [&] {
        ScriptTerminal term;
        term.keep_waits = false;
        term.type(c.answers);
        Console console(term, files, clock, host, shell);
        REPAIR(console, c.prefix);
        if (!term.script_done()) state.SkipWithError("the boxes were not the expected ones");
      },
      [&] { std::remove(copy.c_str()); });
  state.counters["goal"] = c.goal;
}

// The baseline beside itself, taken as the repair is: the check that the
// order of the turns favours neither side (a multiple near 1).
void baseline_beside_itself(benchmark::State& state, const Case& c) {
  set_up();
  Baseline other(c, "00004.txt");
  turn_about(
      state, c, [&] { other.run(); }, [&] { other.clean(); });
}

// The 32000 key polls of a test and nothing else, beside the baseline of a
// sound book: the least share of the test that its own code cannot cut,
// given that the keyboard is polled once per record. The polls are made
// one key_poll() a record, or as the test makes them: those that find no
// key in a tight loop up to each dot.
void polls_of_a_book(benchmark::State& state, bool as_the_test_polls) {
  set_up();
  Files files;
  FixedClock clock({28, 12, 2016}, 32707);
  FixedHostName host("BENCH");
  RecordingShell shell;
  ScriptTerminal term;
  term.keep_waits = false;
  Console console(term, files, clock, host, shell);
  turn_about(
      state, kSound,
      [&] {
        long keys = 0;
        if (as_the_test_polls) {
          keys = kRecordCount;
          for (long n = 1; n <= kRecordCount; n += 2500)
            keys -= console.idle_polls(std::min(2500L, kRecordCount - n + 1));
        } else {
          for (long n = 1; n <= kRecordCount; ++n) keys += console.key_poll() != kNoKey;
        }
        benchmark::DoNotOptimize(keys);
        if (keys != 0) state.SkipWithError("a poll found a key");
      },
      [] {});
}

// One captured docket written as the capture writes it, waiting until it
// is on the disk, beside the same write without the wait, taken turn about
// in the same iterations. The goal is the time per docket: far below the
// pace of a keystroke, at most 10 ms (a tenth of the 100 ms between two
// keys of a fast typist).
void write_docket(benchmark::State& state) {
  set_up();
  static const bool written = [] {
    write_book("DB", book_of("00000000\r\n"));
    return true;
  }();
  (void)written;
  Files files;
  NoWaitFiles no_wait;
  const std::string book = book_file_name("DB");
  long n = 0;
  Clock::duration wait_time{}, baseline_time{};
  for (auto _ : state) {
    n = n % kRecordCount + 1;
    auto start = Clock::now();
    if (!WRITERECORD(no_wait, book, n, "07710125")) state.SkipWithError("write failed");
    baseline_time += Clock::now() - start;
    start = Clock::now();
    if (!WRITERECORD(files, book, n, "07730050")) state.SkipWithError("write failed");
    wait_time += Clock::now() - start;
  }
  auto iterations = static_cast<double>(state.iterations());
  if (iterations > 0 && baseline_time.count() > 0) {
    state.counters["docket_ms"] =
        std::chrono::duration<double, std::milli>(wait_time).count() / iterations;
    state.counters["x_baseline"] =
        static_cast<double>(wait_time.count()) / static_cast<double>(baseline_time.count());
  }
  state.counters["goal_ms"] = 10;
}

BENCHMARK(write_docket)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polls_of_a_book, one_by_one, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(polls_of_a_book, as_the_test_polls, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, sound_book, kSound)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repair, sound_book, kSound)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, empty_book, kEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repair, empty_book, kEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline, junk_before_every_record, kJunk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline_beside_itself, sound_book, kSound)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(baseline_beside_itself, empty_book, kEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repair, junk_before_every_record, kJunk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
