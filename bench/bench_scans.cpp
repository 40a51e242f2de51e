// The whole-book scans of the sales analysis and the stock list over a full
// book, beside reading the book and copying its text once. Each option runs
// whole on the scripted terminal: form, one read, the scan with its key poll
// of every docket, the summary and the closing key wait.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "bench_folder.h"
#include "bookfile/book_file.h"
#include "console/menu.h"
#include "platform/console.h"
#include "platform/script_terminal.h"

namespace qv {
namespace {

const std::string kPrefix = "AB";

// A book as a shop has it after a season: most dockets captured over the
// year with the everyday types, a few prepaid or cancelled, the rest never
// captured.
std::string realistic_book() {
  std::mt19937 random(2016);
  std::string book;
  book.reserve(kBookSize);
  for (int n = 1; n <= kRecordCount; ++n) {
    int roll = static_cast<int>(random() % 100);
    long type = roll < 80 ? 1 + static_cast<long>(random() % 7) : roll < 86 ? 8 : roll < 88 ? 9 : -1;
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

// The run's folder, holding the book, made on first use.
void folder() {
  static const bool written = [] {
    bench_folder();
    std::ofstream(book_file_name(kPrefix), std::ios::binary) << realistic_book();
    return true;
  }();
  (void)written;
}

// Counts the times the screen is drawn: the key poll of each docket must
// draw nothing while the screen stays as it is.
class CountingTerminal : public ScriptTerminal {
 public:
  void show(const Screen& screen) override {
    ++draws;
    ScriptTerminal::show(screen);
  }
  long draws = 0;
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
  CountingTerminal term;
  Files files;
  FixedClock clock{{28, 12, 2016}, 32707};
  FixedHostName host{"FRONTDESK2"};
  RecordingShell shell;
  Console console{term, files, clock, host, shell};
};

void BM_ReadAndCopyBook(benchmark::State& run) {
  folder();
  Files files;
  const std::string name = book_file_name(kPrefix);
  for (auto _ : run) {
    std::string text = READFILE(files, name);
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_ReadAndCopyBook)->Unit(benchmark::kMicrosecond);

// Runs one option per pass: `keys` answer its forms and its last key wait.
template <void (*Option)(Console&, RunState&)>
void run_option(benchmark::State& run, const char* keys) {
  folder();
  Bench bench;
  for (auto _ : run) {
    RunState state = bench.state_with_book();
    bench.term.type(keys);
    Option(bench.console, state);
    if (!bench.term.script_done()) {
      run.SkipWithError("the option left keys of the script unread");
      break;
    }
  }
  run.counters["draws_per_pass"] =
      benchmark::Counter(static_cast<double>(bench.term.draws), benchmark::Counter::kAvgIterations);
}

void BM_AnalyseSalesWholeBook(benchmark::State& run) { run_option<analyse_sales>(run, "\r\r\r\r\r\rx"); }
BENCHMARK(BM_AnalyseSalesWholeBook)->Unit(benchmark::kMicrosecond);

void BM_ListStockWholeBook(benchmark::State& run) { run_option<list_stock>(run, "N\r\rNx"); }
BENCHMARK(BM_ListStockWholeBook)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
