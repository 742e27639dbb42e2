// The DOS get-time service: the local time of day, which the random source
// is seeded from.
#pragma once

#include "platform/clock.h"

namespace klordeck {

using platform::TimeOfDay;

TimeOfDay time_of_day();

}  // namespace klordeck
