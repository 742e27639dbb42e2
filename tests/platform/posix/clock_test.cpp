#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

int seconds_of_day(std::time_t t) {
    const std::tm* local = std::localtime(&t);
    return (local->tm_hour * 60 + local->tm_min) * 60 + (local->tm_sec > 59 ? 59 : local->tm_sec);
}

// The clock is the local wall clock: its whole seconds are those of
// std::time in the local zone, read just before or just after.
TEST(Clock, GivesTheLocalTimeOfDayWithHundredths) {
    const int before = seconds_of_day(std::time(nullptr));
    const platform::TimeOfDay now = platform::local_time_of_day();
    const int after = seconds_of_day(std::time(nullptr));

    EXPECT_GE(now.hours, 0);
    EXPECT_LE(now.hours, 23);
    EXPECT_GE(now.minutes, 0);
    EXPECT_LE(now.minutes, 59);
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
    const int seconds = (now.hours * 60 + now.minutes) * 60 + now.seconds;
    EXPECT_TRUE(seconds == before || seconds == after) << seconds << " is neither " << before << " nor " << after;
}

}  // namespace
