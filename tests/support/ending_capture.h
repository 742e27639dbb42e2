// Runs a piece of the program up to its ending, as run_program() would, and
// gives what it wrote to standard output and its exit status; and keeps the
// steps added to the ending to the test that sets them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/ending.h"
#include "platform/console.h"

namespace klordeck::testing_support {

struct Ended {
    std::string output;
    int status;
};

inline Ended run_to_ending(const std::function<void()>& body) {
    ::testing::internal::CaptureStdout();
    try {
        body();
        end_program();
    } catch (const ProgramEnding&) {}
    const int status = carry_out_ending_steps();
    platform::stdout_flush();
    return {::testing::internal::GetCapturedStdout(), status};
}

// The added ending steps as they stand, put back when the object goes: what
// a test sets there, or start-up adds, reaches no later test.
class KeptEndingSteps {
public:
    KeptEndingSteps() = default;
    ~KeptEndingSteps() { added_steps() = saved_; }
    KeptEndingSteps(const KeptEndingSteps&) = delete;
    KeptEndingSteps& operator=(const KeptEndingSteps&) = delete;

private:
    AddedSteps saved_ = added_steps();
};

}  // namespace klordeck::testing_support
