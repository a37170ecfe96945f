#include "tests/support/headless_world.h"

#include <atomic>
#include <unistd.h>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_capture.h"
#include "platform/input/screen.h"
#include "platform/physics2d/physics2d.h"
#include "platform/services/ad_network.h"

namespace testsupport {

std::filesystem::path MakeTempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {

// Every platform holder back to its first state.
void ResetPlatform() {
  platform::Engine::Reset();
  platform::Physics2D::Reset();
  platform::Input::Reset();
  platform::InputCapture::Reset();
  platform::AdNetwork::Reset();
  platform::Screen::Reset();
}

}  // namespace

void HeadlessWorld::SetUp() {
  ResetPlatform();
  platform::Random::InitState(12345);
  platform::Log::AddSink(log);
  dataDir_ = MakeTempDir("lb_data");
}

void HeadlessWorld::TearDown() {
  ResetPlatform();
  platform::Log::RemoveSink(log);
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace testsupport
