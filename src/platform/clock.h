#pragma once
// Today's local date and the seconds since midnight.

namespace qv {

struct Date {
  int day = 1;
  int month = 1;
  int year = 2000;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date today();
  virtual long seconds_since_midnight();
};

// A clock that stands still, for tests.
class FixedClock : public Clock {
 public:
  FixedClock(Date date, long seconds) : date_(date), seconds_(seconds) {}
  Date today() override { return date_; }
  long seconds_since_midnight() override { return seconds_; }
  void set(Date date, long seconds) {
    date_ = date;
    seconds_ = seconds;
  }

 private:
  Date date_;
  long seconds_;
};

}  // namespace qv
