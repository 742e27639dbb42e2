/*
 * Hands each request straight to the platform clock and keeps no state.
 */
#include "services/time_of_day.h"

namespace klordeck {

TimeOfDay time_of_day() { return platform::local_time_of_day(); }

}  // namespace klordeck
