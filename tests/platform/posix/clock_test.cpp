#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

// The local second of the day now, read from the same wall clock as the
// program's: std::time may lag it by a tick, since the host keeps a coarse
// copy of the seconds for it.
int seconds_of_day_now() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::tm* local = std::localtime(&t);
    return (local->tm_hour * 60 + local->tm_min) * 60 + (local->tm_sec > 59 ? 59 : local->tm_sec);
}

// The clock is the local wall clock: its whole seconds lie between those
// read just before and just after, which a loaded machine may set more than
// a second apart (or either side of midnight).
TEST(Clock, GivesTheLocalTimeOfDayWithHundredths) {
    const int before = seconds_of_day_now();
    const platform::TimeOfDay now = platform::local_time_of_day();
    const int after = seconds_of_day_now();

    EXPECT_GE(now.hours, 0);
    EXPECT_LE(now.hours, 23);
    EXPECT_GE(now.minutes, 0);
    EXPECT_LE(now.minutes, 59);
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
    const int seconds = (now.hours * 60 + now.minutes) * 60 + now.seconds;
    const bool between =
        before <= after ? before <= seconds && seconds <= after : seconds >= before || seconds <= after;
    EXPECT_TRUE(between) << seconds << " is not from " << before << " to " << after;
}

}  // namespace
