/*
 * Reads the system's local time and a steady millisecond count, and derives today's date from
 * whichever clock is in use.
 */
#include "model/clock.h"

#include <chrono>
#include <ctime>

namespace kestrin {

Clock& SystemTime()
{
    static SystemClock clock;
    return clock;
}

DateVal Clock::Today() const
{
    // Goes through the virtual Now, so a FixedClock yields its own date.
    const ClockDateTime now = Now();
    DateVal today;
    today.Year = now.Year;
    today.Month = FitDateField(now.Month);
    today.Day = FitDateField(now.Day);
    return today;
}

ClockDateTime SystemClock::Now() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    ClockDateTime result;
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    result.Second = local.tm_sec;
    // Taken from the same reading as the seconds, not from a second call.
    result.Millisecond =
        static_cast<int32_t>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return result;
}

int64_t SystemClock::TickMs() const
{
    using namespace std::chrono;
    // The steady clock's starting point is arbitrary, so only differences between ticks mean
    // anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace kestrin
