// Every in-process test runs on the test machine (support/test_machine.h).
#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace {

class TestMachine : public testing::Environment {
public:
    void SetUp() override { klordeck::testing_support::use_test_machine(); }
};

[[maybe_unused]] testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new TestMachine);

}  // namespace
