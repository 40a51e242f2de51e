// The integrity test over a whole book, beside the cost of reading the book
// file and copying its text once: the repair must stay a small multiple of
// that, whatever it has to mend.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "bookfile/book_file.h"
#include "bookfile/repair.h"
#include "platform/console.h"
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

struct Case {
  const char* prefix;
  const char* answers;  // to the boxes: alerts and the summary
  // The book file that the baseline reads: the case's own, but for the empty
  // file a whole book, as long as the working text made from it.
  const char* baseline_prefix;
};

const Case kSound{"SB", "\r", "SB"};  // "No errors detected."
// The whole working text is fill: a line end inserted in every record.
// "Run non-stop" at the first alert, "No" at the summary.
const Case kEmpty{"EB", "RN", "SB"};
// A stray character before every record. It stands in place of the LF of the
// record before, so that the book keeps its 320000 bytes (a longer one would
// be cut by the read): each record then gets its line end inserted and loses
// the lone CR and the stray character as leading junk.
const Case kJunk{"JB", "RN", "JB"};

void set_up() {
  static bool done = false;
  if (done) return;
  write_book(kSound.prefix, book_of("00000000\r\n"));
  write_book(kEmpty.prefix, "");
  write_book(kJunk.prefix, book_of("a00000000\r"));
  done = true;
}

void read_and_copy_once(const Case& c, Files& files) {
  std::string text = READFILE(files, book_file_name(c.baseline_prefix), 330000);
  std::string copy = text;
  benchmark::DoNotOptimize(copy.data());
}

void read_and_copy(benchmark::State& state, const Case& c) {
  set_up();
  Files files;
  for (auto _ : state) read_and_copy_once(c, files);
}

using Clock = std::chrono::steady_clock;

// Besides its own time, the repair reports "x_baseline": its time as a
// multiple of the baseline's, the two taken turn about in the same
// iterations so that a busy machine slows both alike.
void repair(benchmark::State& state, const Case& c) {
  set_up();
  Files files;
  FixedClock clock({28, 12, 2016}, 32707);
  FixedHostName host("BENCH");
  RecordingShell shell;
  Clock::duration repair_time{}, baseline_time{};
  for (auto _ : state) {
    // The copy of the run before goes, as after the operator took it: the
    // usual case, where the copy is a new file.
    state.PauseTiming();
    std::remove((std::string(c.prefix) + "00002.txt").c_str());
    auto start = Clock::now();
    read_and_copy_once(c, files);
    baseline_time += Clock::now() - start;
    state.ResumeTiming();

    start = Clock::now();
    ScriptTerminal term;
    term.keep_waits = false;
    term.type(c.answers);
    Console console(term, files, clock, host, shell);
    REPAIR(console, c.prefix);
    repair_time += Clock::now() - start;
    if (!term.script_done()) state.SkipWithError("the boxes were not the expected ones");
  }
  if (baseline_time.count() > 0)
    state.counters["x_baseline"] =
        static_cast<double>(repair_time.count()) / static_cast<double>(baseline_time.count());
}

BENCHMARK_CAPTURE(read_and_copy, sound_book, kSound)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repair, sound_book, kSound)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_and_copy, empty_book, kEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repair, empty_book, kEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_and_copy, junk_before_every_record, kJunk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repair, junk_before_every_record, kJunk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
