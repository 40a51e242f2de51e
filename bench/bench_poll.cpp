// The key poll of the real terminal, as a whole-book scan makes it once per
// docket: 32000 polls with no key waiting, through the console, of the
// curses terminal over a pseudo-terminal. Its figure "x_scan" is their time
// as a multiple of one whole-book sales analysis on the scripted terminal,
// the two taken turn about in the same iterations so that a busy machine
// slows both alike. Goal: at most 0.2.
//
// The polls are made as the scans make them, a block of dockets at a time
// through poll_dockets(); "x_scan_one_by_one" gives the same 32000 polls
// made one key_poll() at a time, as a scan with a list of dockets makes
// them, for comparison.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench_folder.h"
#include "bookfile/book_file.h"
#include "console/docket_scan.h"
#include "console/menu.h"
#include "platform/console.h"
#include "platform/curses/curses_terminal.h"
#include "platform/script_terminal.h"

namespace qv {
namespace {

constexpr int kPolls = kRecordCount;
const std::string kPrefix = "PL";

// A book with every docket captured, over the months and the everyday types.
void write_book() {
  std::string book;
  book.reserve(kBookSize);
  for (int n = 1; n <= kRecordCount; ++n) {
    book += BUILDDATA(1 + n % 28, 1 + n % 12, 1 + n % 7, n % 60000);
    book += "\r\n";
  }
  std::ofstream(book_file_name(kPrefix), std::ios::binary) << book;
}

// A pseudo-terminal of 80x24 whose output is read and thrown away, so that
// drawing never waits.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("cannot open the pseudo-terminal");
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ::ioctl(master_, TIOCSWINSZ, &size);
    drain_ = std::thread([this] {
      char buffer[4096];
      while (::read(master_, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~PseudoTerminal() {
    ::close(slave_);  // the drain then reads the end (EIO) and stops
    drain_.join();
    ::close(master_);
  }
  int slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::thread drain_;
};

using Clock = std::chrono::steady_clock;

void BM_KeyPollsOfTheCursesTerminal(benchmark::State& run) {
  bench_folder();
  write_book();
  ::setenv("TERM", "xterm-256color", 1);

  // The baseline: the sales analysis of the whole book, as the scans bench runs it.
  ScriptTerminal script;
  script.keep_waits = false;
  Files files;
  FixedClock clock{{28, 12, 2016}, 32707};
  FixedHostName host{"FRONTDESK2"};
  RecordingShell shell;
  Console scan_console{script, files, clock, host, shell};

  PseudoTerminal pty;
  CursesTerminal curses(pty.slave(), pty.slave());
  Console poll_console{curses, files, clock, host, shell};
  poll_console.key_poll();  // the first poll draws the (empty) screen

  Clock::duration poll_time{}, one_by_one_time{}, scan_time{};
  long keys_seen = 0;
  for (auto _ : run) {
    auto start = Clock::now();
    RunState state;
    state.cPrefix = kPrefix;
    state.book_file = book_file_name(kPrefix);
    script.type("\r\r\r\r\r\rx");
    analyse_sales(scan_console, state);
    scan_time += Clock::now() - start;
    if (!script.script_done()) {
      run.SkipWithError("the sales analysis left keys of the script unread");
      break;
    }

    start = Clock::now();
    for (long first = 1; first <= kPolls; first += kScanBlock) {
      const long last = std::min<long>(kPolls, first + kScanBlock - 1);
      const long esc_at = poll_dockets(poll_console, first, last);
      benchmark::DoNotOptimize(esc_at);
      keys_seen += esc_at;
    }
    poll_time += Clock::now() - start;

    start = Clock::now();
    for (int i = 0; i < kPolls; ++i) {
      int key = poll_console.key_poll();
      benchmark::DoNotOptimize(key);
      keys_seen += key;
    }
    one_by_one_time += Clock::now() - start;
  }
  if (keys_seen != 0) run.SkipWithError("a poll found a key that nobody typed");
  if (scan_time.count() > 0) {
    const auto scan = static_cast<double>(scan_time.count());
    run.counters["x_scan"] = static_cast<double>(poll_time.count()) / scan;
    run.counters["x_scan_one_by_one"] = static_cast<double>(one_by_one_time.count()) / scan;
  }
  run.SetLabel("x_scan: 32000 polls / one sales scan, goal at most 0.2");
  curses.restore();
}
BENCHMARK(BM_KeyPollsOfTheCursesTerminal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
