// The local time of day, as the DOS get-time service gives it.
#pragma once

namespace platform {

struct TimeOfDay {
    int hours;       // 0 to 23
    int minutes;     // 0 to 59
    int seconds;     // 0 to 59 (a leap second is taken as 59)
    int hundredths;  // 0 to 99
};

// The wall clock (CLOCK_REALTIME) in the local time zone.
TimeOfDay local_time_of_day();

}  // namespace platform
