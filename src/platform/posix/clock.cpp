/*
 * Reads the wall clock as local time of day; a failed call gives midnight.
 */
#include "platform/clock.h"

#include <time.h>

namespace platform {

TimeOfDay local_time_of_day() {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return {0, 0, 0, 0};
    tm local{};
    if (localtime_r(&now.tv_sec, &local) == nullptr) return {0, 0, 0, 0};
    // A leap second arrives as 60 and becomes 59.
    const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {local.tm_hour, local.tm_min, seconds, static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace platform
