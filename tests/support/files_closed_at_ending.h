// The text files' step of the ending, as start-up adds it, for tests of the
// text files that run without start-up.
#pragma once

#include "services/text_file.h"
#include "support/ending_capture.h"

namespace klordeck::testing_support {

// Start-up's step of the text files, every open file closed at the ending,
// while the object lives.
class FilesClosedAtEnding : KeptEndingSteps {
public:
    FilesClosedAtEnding() {
        added_steps().close_all_files = [] { close_files_at_ending(); };
    }
};

}  // namespace klordeck::testing_support
