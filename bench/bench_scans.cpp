// The whole-book scans, each beside the least that any whole-book operation
// must do: read the book file once and copy its text once. Each scan runs
// whole on the scripted terminal: its forms, its one read (the stock take's
// list works on the copy read when the stock take began), the scan with its
// key poll of every docket, the summary and the closing key.
//
// Every scan reports "x_baseline": its time as a multiple of the baseline's,
// the two taken turn about in the same iterations, so that a busy machine
// slows both alike. The label gives the goal. The baseline keeps its two
// buffers from pass to pass: a buffer freed and allocated again every pass
// would fault its pages in anew each time and make the baseline, not the
// scan, the slow part.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "bench_folder.h"
#include "bookfile/book_file.h"
#include "console/menu.h"
#include "console/missing_report.h"
#include "console/report_ranges.h"
#include "platform/console.h"
#include "platform/script_terminal.h"

namespace qv {
namespace {

const std::string kPrefix = "AB";
constexpr const char* kGoal = "goal: x_baseline at most 3";

// A book as a shop has it after a season: most dockets captured over the
// year with the everyday types, a few prepaid or cancelled, the rest never
// captured.
std::string realistic_book() {
  std::mt19937 random(2016);
  std::string book;
  book.reserve(kBookSize);
  for (int n = 1; n <= kRecordCount; ++n) {
    int roll = static_cast<int>(random() % 100);
    long type = roll < 80   ? 1 + static_cast<long>(random() % 7)
                : roll < 86 ? 8
                : roll < 88 ? 9
                            : -1;
    if (type < 0) {
      book += kEmptyRecord;
    } else {
      long day = 1 + static_cast<long>(random() % 28);
      long month = 1 + static_cast<long>(random() % 12);
      book += BUILDDATA(day, month, type, static_cast<long>(random() % 60000));
    }
    book += "\r\n";
  }
  return book;
}

// The same book as a stock take holds it once the staff have keyed in what
// they found: every docket that belongs in the shop carries the cleared
// mark but for a few, fewer than fill a screen list before its pause.
std::string stock_take_copy() {
  std::string copy = realistic_book();
  int left_missing = 0;
  for (long n = 1; n <= kRecordCount; ++n) {
    const std::string_view record = record_of(copy, n);
    if (!is_missing_docket(record)) continue;
    if (n % 2000 == 0 && left_missing < 12) {
      ++left_missing;
      continue;
    }
    copy.replace(static_cast<std::size_t>((n - 1) * kRecordSize), 3, kClearedMark);
  }
  return copy;
}

// The run's folder, holding the book, made on first use.
void folder() {
  static const bool written = [] {
    bench_folder();
    std::ofstream(book_file_name(kPrefix), std::ios::binary) << realistic_book();
    return true;
  }();
  (void)written;
}

// The baseline: one read of the whole book file into a buffer, one copy of
// it into another; both buffers live as long as the benchmark.
class ReadAndCopy {
 public:
  ReadAndCopy() : text_(kBookSize, '\0'), copy_(kBookSize, '\0') {}
  void once(Files& files) {
    auto file = files.open(book_file_name(kPrefix), OpenMode::kRead);
    if (!file || file->read(text_.data(), text_.size()) != kBookSize) std::abort();
    file.reset();
    std::memcpy(copy_.data(), text_.data(), text_.size());
    benchmark::DoNotOptimize(copy_.data());
    benchmark::ClobberMemory();
  }

 private:
  std::string text_;
  std::string copy_;
};

// One console over the scripted terminal for every pass; no copies of the
// screen at key waits, as in a long run.
struct Bench {
  Bench() { term.keep_waits = false; }
  RunState state_with_book() const {
    RunState state;
    state.cPrefix = kPrefix;
    state.book_file = book_file_name(kPrefix);
    return state;
  }
  ScriptTerminal term;  // its draws: the key poll of each docket draws nothing
  Files files;
  FixedClock clock{{28, 12, 2016}, 32707};
  FixedHostName host{"FRONTDESK2"};
  RecordingShell shell;
  Console console{term, files, clock, host, shell};
};

using Clock = std::chrono::steady_clock;

void BM_ReadAndCopyBook(benchmark::State& run) {
  folder();
  Files files;
  ReadAndCopy baseline;
  for (auto _ : run) baseline.once(files);
}
BENCHMARK(BM_ReadAndCopyBook)->Unit(benchmark::kMicrosecond);

// Times `scan` and the baseline turn about; `scan` gives false when the
// keys did not take it where they should. `prepare` (the keys of the
// script, the run state) is left out of the scan's time: the program does
// none of it.
template <typename Prepare, typename Scan>
void against_baseline(benchmark::State& run, Bench& bench, Prepare&& prepare, Scan&& scan) {
  ReadAndCopy baseline;
  Clock::duration scan_time{}, baseline_time{};
  for (auto _ : run) {
    auto start = Clock::now();
    baseline.once(bench.files);
    baseline_time += Clock::now() - start;

    prepare();
    start = Clock::now();
    const bool as_scripted = scan();
    scan_time += Clock::now() - start;
    if (!as_scripted) {
      run.SkipWithError("the scan left keys of the script unread");
      break;
    }
  }
  if (baseline_time.count() > 0)
    run.counters["x_baseline"] =
        static_cast<double>(scan_time.count()) / static_cast<double>(baseline_time.count());
  run.counters["draws_per_pass"] =
      benchmark::Counter(static_cast<double>(bench.term.draws), benchmark::Counter::kAvgIterations);
  run.SetLabel(kGoal);
}

// Runs one option per pass: `keys` answer its forms and its last key wait.
template <void (*Option)(Console&, RunState&)>
void run_option(benchmark::State& run, const char* keys) {
  folder();
  Bench bench;
  RunState state;
  against_baseline(
      run, bench,
      [&] {
        state = bench.state_with_book();
        bench.term.type(keys);
      },
      [&] {
        Option(bench.console, state);
        return bench.term.script_done();
      });
}

void BM_AnalyseSalesWholeBook(benchmark::State& run) {
  run_option<analyse_sales>(run, "\r\r\r\r\r\rx");
}
BENCHMARK(BM_AnalyseSalesWholeBook)->Unit(benchmark::kMicrosecond);

void BM_ListStockWholeBook(benchmark::State& run) {
  run_option<list_stock>(run, "N\r\rNx");
}
BENCHMARK(BM_ListStockWholeBook)->Unit(benchmark::kMicrosecond);

// The stock take's list of missing dockets over the whole book: the range
// form (1 to 32000, so no further range is asked), the scan, the few lines
// of missing dockets, the count and "N" to the print question.
void BM_MissingDocketsWholeBook(benchmark::State& run) {
  folder();
  Bench bench;
  const std::string copy = stock_take_copy();
  RunState state;
  int list_row = 0;
  long nRec = 0;
  MissingList list;
  against_baseline(
      run, bench,
      [&] {
        state = bench.state_with_book();
        list_row = 5;
        nRec = 0;
        bench.term.type("0000132000N");
      },
      [&] {
        const RangesOutcome outcome =
            report_ranges_and_list(bench.console, state, copy, list_row, nRec, list);
        return bench.term.script_done() && outcome == RangesOutcome::kMissingDockets &&
               list.missing > 0;
      });
}
BENCHMARK(BM_MissingDocketsWholeBook)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
