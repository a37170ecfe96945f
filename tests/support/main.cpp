#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Keep test output short: warnings and errors still reach stderr, tests capture the rest.
  platform::Log::SetStderrMinimum(platform::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
