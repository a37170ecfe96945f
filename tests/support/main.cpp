#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace {

// Every test, with or without a headless world, starts and ends on a fresh process state.
class FreshProcessState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { platform::ResetHooks::ResetAll(); }
  void OnTestEnd(const testing::TestInfo&) override { platform::ResetHooks::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Keep test output short: warnings and errors still reach stderr, tests capture the rest.
  platform::Log::SetStderrMinimum(platform::LogLevel::Warning);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
