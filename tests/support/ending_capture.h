// Runs a piece of the program up to its ending, as run_program() would, and
// gives what it wrote to standard output and its exit status.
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

}  // namespace klordeck::testing_support
