// linkbattle: the game in a window, or headless for a fixed number of frames.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "analytics/cloud_services.h"
#include "app/app_options.h"
#include "app/desktop_module.h"
#include "app/first_frame_notice.h"
#include "core/net_time_checker.h"
#include "perf/perf_development_start.h"
#include "perf/perf_runtime_bootstrap.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/quit_signals.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/system/data_folder.h"

namespace {

constexpr const char* kFirstScene = "Boot";

int RunHeadless(const AppOptions& options) {
  auto& engine = platform::Engine::Get();
  const double step = 1.0 / 60.0;
  for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (engine.quitRequested()) break;
    engine.StepFrames(1, step);
    if (frame == 0) TellFirstFrameEnded();
  }
  engine.Quit();
  return 0;
}

int Run(const AppOptions& options, const std::function<bool()>& loadFirstScene) {
  if (!options.headless) return RunDesktop(options, loadFirstScene);
  if (!options.screenshot.empty()) platform::Log::Warning("--screenshot needs the window; headless none is written");
  platform::Engine::Reset();
  platform::RenderSystem::Install();  // records what would be drawn
  if (!loadFirstScene()) return 1;
  return RunHeadless(options);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseAppOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "linkbattle: %s\n%s", error.c_str(), AppUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(AppUsage().c_str(), stdout);
    return 0;
  }

  // Without the flag the data folder comes from $LINKBATTLE_DATA_DIR or the user's data folder.
  if (!options->dataDir.empty()) platform::DataFolder::Set(options->dataDir);
  NetTimeChecker::SetServerOverride(options->ntpServers);
  const std::string first = options->scene.empty() ? kFirstScene : options->scene;
  auto loadFirstScene = [&] {
    platform::RegisterSceneFiles();
    if (!platform::SceneManager::LoadSceneNow(first)) return false;
    Velmora::Perf::PerfRuntimeBootstrap::Boot();
    Velmora::Perf::PerfDevelopmentStart::Start(first);  // a release build starts nothing
    return true;
  };
  // Before the window opens, so that the display library leaves them to us.
  platform::QuitSignals::Catch();
  const int code = Run(*options, loadFirstScene);
  // Whichever way the run ended, what is queued reaches the store and the store is closed whole.
  Velmora::Analytics::CloudServices::Close();
  return code;
}
