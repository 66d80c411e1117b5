#pragma once

// Where the program learns the date and time. The clock is handed in (the
// open database's, a run's), never looked up, so that tests can fix the date
// and two runs can keep their own time.

#include "model/gen_date.h"

#include <cstdint>

namespace kestrin {

// A local date and time of the day.
struct ClockDateTime
{
    int32_t Year = 0;
    int32_t Month = 0; // 1 to 12
    int32_t Day = 0;   // 1 to 31
    int32_t Hour = 0;  // 0 to 23
    int32_t Minute = 0;
    int32_t Second = 0;
    int32_t Millisecond = 0;

    friend bool operator==(const ClockDateTime&, const ClockDateTime&) = default;
};

class Clock
{
  public:
    virtual ~Clock() = default;

    // The local date and time now.
    virtual ClockDateTime Now() const = 0;
    // A millisecond count that only moves forward, for measuring intervals.
    virtual int64_t TickMs() const = 0;

    // Today's local date as an exact Gregorian date part.
    DateVal Today() const;
};

// The system's clock: local time and a monotonic tick.
class SystemClock : public Clock
{
  public:
    ClockDateTime Now() const override;
    int64_t TickMs() const override;
};

// A clock that stands still until told otherwise.
class FixedClock : public Clock
{
  public:
    explicit FixedClock(const ClockDateTime& now, int64_t tickMs = 0) : now_(now), tickMs_(tickMs)
    {
    }

    ClockDateTime Now() const override { return now_; }
    int64_t TickMs() const override { return tickMs_; }

    void SetNow(const ClockDateTime& now) { now_ = now; }
    void SetTickMs(int64_t tickMs) { tickMs_ = tickMs; }
    void AdvanceMs(int64_t ms) { tickMs_ += ms; }

  private:
    ClockDateTime now_;
    int64_t tickMs_;
};

// The system's clock; it keeps no state.
Clock& SystemTime();

} // namespace kestrin
