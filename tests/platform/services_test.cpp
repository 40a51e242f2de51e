// The outside services behind the platform: the real clock, host name and
// shell, and the call chain that the program's ends write out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/call_chain.h"
#include "platform/clock.h"
#include "platform/host_name.h"
#include "platform/shell.h"

namespace qv {
namespace {

// The real clock under time zones of its own: the TZ of the run comes back
// after each test.
class RealClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    if (had_tz_) old_tz_ = tz;
  }
  void TearDown() override {
    if (had_tz_) {
      ::setenv("TZ", old_tz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  struct Reading {
    Date date;
    long seconds;
  };

  // The date and the seconds of one day under the zone `tz`; read again when
  // that zone's midnight fell between them.
  static Reading read_in(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    Clock clock;
    for (;;) {
      long before = clock.seconds_since_midnight();
      Date date = clock.today();
      long after = clock.seconds_since_midnight();
      if (before <= after) return {date, before};
    }
  }

  // How far apart two times of day are, either way round midnight.
  static long seconds_apart(long a, long b) {
    long d = std::labs(a - b) % 86400;
    return std::min(d, 86400 - d);
  }

  static std::chrono::sys_days day_of(const Date& d) {
    return std::chrono::year{d.year} / d.month / d.day;
  }

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(RealClock, GivesACalendarDateAndATimeOfDay) {
  Clock clock;
  Date d = clock.today();
  long s = clock.seconds_since_midnight();
  const std::chrono::year_month_day ymd{std::chrono::year{d.year},
                                        std::chrono::month{static_cast<unsigned>(d.month)},
                                        std::chrono::day{static_cast<unsigned>(d.day)}};
  EXPECT_TRUE(ymd.ok()) << d.day << "/" << d.month << "/" << d.year;
  EXPECT_GE(d.year, 2000);
  EXPECT_GE(s, 0);
  EXPECT_LT(s, 86400);
}

TEST_F(RealClock, ReadsLocalTime) {
  // Five hours east of UTC, its time of day is five hours on.
  Reading utc = read_in("UTC0");
  Reading east5 = read_in("<+05>-5");
  EXPECT_LE(seconds_apart(east5.seconds, utc.seconds + 5 * 3600), 2)
      << utc.seconds << " " << east5.seconds;

  // Twelve hours west and twelve east show one time of day a calendar day
  // apart. Read again when their common midnight fell between the two.
  Reading west12{}, east12{};
  do {
    west12 = read_in("<-12>12");
    east12 = read_in("<+12>-12");
  } while (east12.seconds < west12.seconds);
  EXPECT_LE(east12.seconds - west12.seconds, 2);
  EXPECT_EQ((day_of(east12.date) - day_of(west12.date)).count(), 1)
      << west12.date.day << "/" << west12.date.month << "/" << west12.date.year << " and "
      << east12.date.day << "/" << east12.date.month << "/" << east12.date.year;
}

TEST(RealHostName, IsTheSystemsNameCutTo15Characters) {
  char buffer[256] = {};
  ASSERT_EQ(::gethostname(buffer, sizeof buffer - 1), 0);
  std::string full(buffer);
  std::string name = HostName().name();
  EXPECT_LE(name.size(), 15u);
  EXPECT_EQ(name, full.substr(0, 15));
}

// A folder of its own for what the commands leave behind.
class RealShell : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qv-shell.XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* file) const { return dir_ + "/" + file; }
  static std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string dir_;
};

TEST_F(RealShell, RunsTheCommandThroughShAndWaitsForIt) {
  Shell().run("sleep 0.2; echo printed > '" + path("out") + "'");
  EXPECT_EQ(read(path("out")), "printed\n");
}

volatile std::sig_atomic_t interrupts = 0;
void count_interrupt(int) {
  interrupts = interrupts + 1;
}

// SIGINT or SIGQUIT sent to the program as well as to the print utility
// (with no terminal to hand to the utility, its keys reach both): the
// utility stops, the program waits on and carries on with its own handlers
// as before. On a terminal the keys reach the utility alone (tests/e2e).
TEST_F(RealShell, InterruptKeysDuringTheCommandStopTheCommandNotTheProgram) {
  struct sigaction mine {
  }, before_int{}, before_quit{};
  mine.sa_handler = count_interrupt;
  sigemptyset(&mine.sa_mask);
  ::sigaction(SIGINT, &mine, &before_int);
  ::sigaction(SIGQUIT, &mine, &before_quit);
  interrupts = 0;

  for (const char* sig : {"INT", "QUIT"}) {
    SCOPED_TRACE(sig);
    const std::string mark = path(sig);
    Shell().run(std::string("kill -") + sig + " $PPID; kill -" + sig + " $$; echo ran on > '" +
                mark + "'");
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the command was not stopped";
  }
  EXPECT_EQ(interrupts, 0) << "the program took the keys meant for the command";

  struct sigaction now_int {
  }, now_quit{};
  ::sigaction(SIGINT, &before_int, &now_int);
  ::sigaction(SIGQUIT, &before_quit, &now_quit);
  EXPECT_EQ(now_int.sa_handler, &count_interrupt);
  EXPECT_EQ(now_quit.sa_handler, &count_interrupt);
}

void inner() {
  QV_ROUTINE("INNER");
  CallChain::at(4242);
  auto frames = CallChain::frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_STREQ(frames[0].name, "INNER");
  EXPECT_EQ(frames[0].line, 4242);
  EXPECT_STREQ(frames[1].name, "OUTER");
}

TEST(CallChain, HoldsTheActiveRoutinesInnermostFirst) {
  {
    QV_ROUTINE("OUTER");
    const int line = __LINE__ - 1;
    inner();
    auto frames = CallChain::frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].line, line);
  }
  EXPECT_TRUE(CallChain::frames().empty());
}

TEST(CallChain, TextNamesEachRoutineWithItsLineInnermostFirst) {
  EXPECT_EQ(CallChain::text("at ", ", ", "."), "");
  QV_ROUTINE("OUTER");
  CallChain::at(7);
  {
    QV_ROUTINE("INNER");
    CallChain::at(42);
    EXPECT_EQ(CallChain::text("at ", ", from ", "!"), "at INNER(42)!, from OUTER(7)!");
  }
  EXPECT_EQ(CallChain::text("at ", ", from ", "!"), "at OUTER(7)!");
}

}  // namespace
}  // namespace qv
