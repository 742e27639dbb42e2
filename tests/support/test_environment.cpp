// Every in-process test runs the program as with both standard handles
// redirected and no terminal, so no test waits at a console prompt or
// changes the mode of the terminal that started the tests.
#include <gtest/gtest.h>

#include "platform/console.h"

namespace {

class DetachedTerminal : public testing::Environment {
public:
    void SetUp() override { platform::detach_terminal_for_test(); }
};

[[maybe_unused]] testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new DetachedTerminal);

}  // namespace
