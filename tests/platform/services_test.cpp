// The outside services behind the platform: the real clock, host name and
// shell, and the call chain that the program's ends write out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/call_chain.h"
#include "platform/clock.h"
#include "platform/host_name.h"
#include "platform/shell.h"

namespace qv {
namespace {

TEST(RealClock, GivesTodaysLocalDateAndTheSecondsSinceMidnight) {
  Clock clock;
  Date d = clock.today();
  long s = clock.seconds_since_midnight();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  EXPECT_EQ(d.day, tm.tm_mday);
  EXPECT_EQ(d.month, tm.tm_mon + 1);
  EXPECT_EQ(d.year, tm.tm_year + 1900);
  EXPECT_GE(s, 0);
  EXPECT_LT(s, 86400);
  EXPECT_LE(std::labs(s - (tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec)), 2);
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
void count_interrupt(int) { interrupts = interrupts + 1; }

// SIGINT or SIGQUIT sent to the program as well as to the print utility
// (with no terminal to hand to the utility, its keys reach both): the
// utility stops, the program waits on and carries on with its own handlers
// as before. On a terminal the keys reach the utility alone (tests/e2e).
TEST_F(RealShell, InterruptKeysDuringTheCommandStopTheCommandNotTheProgram) {
  struct sigaction mine {}, before_int {}, before_quit {};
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

  struct sigaction now_int {}, now_quit {};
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
