// The steps the services add to start-up and to the ending steps: the
// screen's set-up, the closing of every open file, the cursor put back.
#pragma once

namespace klordeck {

void add_service_steps();

}  // namespace klordeck
