// The outside services behind the platform: the real clock and host name,
// and the call chain that the program's ends write out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/call_chain.h"
#include "platform/clock.h"
#include "platform/host_name.h"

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

}  // namespace
}  // namespace qv
