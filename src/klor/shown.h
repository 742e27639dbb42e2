// The player prints names as the platform's notes do: control bytes as \xHH.
#pragma once

#include "platform/shown.h"

namespace klor {

using platform::shown;

}  // namespace klor
