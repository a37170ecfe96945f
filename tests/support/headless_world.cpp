/*
 * Builds the per-test world: SetUp resets state through Restart, then adds the log sink and a data
 * folder, and TearDown undoes these.
 */
#include "tests/support/headless_world.h"

#include <atomic>
#include <unistd.h>

#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"

namespace testsupport {

std::filesystem::path MakeTempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // A killed run with the same pid may have left this folder behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void HeadlessWorld::SetUp() {
  Restart();
  platform::Log::AddSink(log);
  dataDir_ = MakeTempDir("lb_data");
}

void HeadlessWorld::Restart() {
  platform::ResetHooks::ResetAll();
  auto clock = std::make_unique<platform::ManualClock>();
  // Taken before the move, since the engine owns the clock afterwards.
  realClock_ = clock.get();
  platform::Engine::Reset(std::move(clock));
  // The fixed seed makes each restart begin the same random sequence.
  platform::Random::InitState(12345);
}

void HeadlessWorld::TearDown() {
  // While the fixture's members still stand: destroy steps may reach them.
  platform::ResetHooks::ResetAll();
  platform::Log::RemoveSink(log);
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace testsupport
