/*
 * Reads the system time as local calendar fields for both calls.
 */
#include "platform/clock.h"

#include <ctime>

namespace qv {

namespace {
std::tm local_now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}
}  // namespace

Date Clock::today() {
  std::tm tm = local_now();
  // tm counts months from 0 and years from 1900: 11 and 99 give 12 and 1999.
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

long Clock::seconds_since_midnight() {
  std::tm tm = local_now();
  return tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec;
}

}  // namespace qv
