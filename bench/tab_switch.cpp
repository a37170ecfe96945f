// Opening the menu's tabs: a returning player on stage 25 (every tab unlocked) clicks shop, heroes,
// skills and play in turn. With a display (tests/render/with_xvfb.sh) the game's window draws every
// frame, vertical sync off as the game sets it; without one the draw list is recorded as the
// headless game does. A tab's opening is its click (the panels' enable and disable calls run in
// it, between two frames, as the window's events do) and the frames after it until the screen is
// still, the save write that the switch queues among them. The time reported is the longest frame of the game's own work in them (the engine's main
// thread frame counter, pr_cpu_main_ns of the performance log); the counters give each tab's
// longest frame in ms, and "click_ms" the longest click. "First" times each tab's first opening
// after the scene loaded (its one-time set-up included), "Again" a later round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/net_time_checker.h"
#include "core/save_data_object.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/profiler.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_window.h"
#include "platform/system/data_folder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "scratch_folder.h"

using namespace platform;

namespace {

constexpr double kStep = 1.0 / 60.0;
// A panel's opening settles within these, and the save write that leaving the hero or skill
// screen queues (a quarter of a second later) falls in them.
constexpr int kFramesAfter = 20;
struct Tab {
  const char* path;
  const char* counter;
};
constexpr Tab kTabs[] = {{"Canvas/Menu/MenuBar/MenuShop", "shop_ms"},
                         {"Canvas/Menu/MenuBar/MenuHeroes", "heroes_ms"},
                         {"Canvas/Menu/MenuBar/MenuSkills", "skills_ms"},
                         {"Canvas/Menu/MenuBar/MenuPlay", "play_ms"}};

using Clock = std::chrono::steady_clock;

// The window when there is a display to open it on; none headless.
std::unique_ptr<SdlWindow> OpenWindowIfShown() {
  if (!std::getenv("DISPLAY")) return nullptr;
  std::string error;
  auto window = SdlWindow::Open(WindowOptions{}, error);
  if (!window) Log::Warning("bench: no window ({}); timing headless", error);
  return window;
}

// A click at the centre of the button, through the pointer path the window feeds.
bool Click(const char* path) {
  Object* o = Object::FindInScenes(path);
  auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!rt || !o->activeInHierarchy()) return false;
  const Vec2 centre = rt->ScreenRect().center();
  UiInput::PointerDown(centre);
  UiInput::PointerUp(centre);
  return true;
}

// The battle scene's menu for a player on stage 25 who has been through every lesson: the save
// is written by a first start, then the app starts again on it.
bool LoadMenu(const ScratchFolder& data, SdlWindow* window) {
  auto start = [&] {
    ResetHooks::ResetAll();
    Random::InitState(3);
    Resources::SetRoot(LINKBATTLE_ASSETS_DIR);
    DataFolder::Set(data.path);
    RegisterSceneFiles();
    RenderSystem::Install();
    if (window) {
      RenderSystem::SetScreenSize(window->drawableSize());
      RenderSystem::SetBackend(window);
      window->SetVSync(false);
    }
    NetTimeChecker::SetServerOverride({"127.0.0.1:9"});  // no time server is asked
    Log::SetStderrMinimum(LogLevel::Warning);
    return SceneManager::LoadSceneNow("Stage01") && SaveDataObject::data;
  };
  if (!start()) return false;
  SaveDataObject::data->stageNow = 25;
  for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
  SaveDataObject::SaveImmediate();
  if (!start() || SaveDataObject::GetStageNow() != 25) return false;
  Engine::Get().StepFrames(30, kStep);
  return true;
}

struct Opening {
  double longestFrameMs = -1;
  double clickMs = 0;
};

Opening OpenTab(const Tab& tab, const CounterRecorder& frameWork) {
  Opening o;
  const auto t0 = Clock::now();
  if (!Click(tab.path)) return o;
  o.clickMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  o.longestFrameMs = 0;
  for (int i = 0; i < kFramesAfter; ++i) {
    Engine::Get().StepFrames(1, kStep);
    o.longestFrameMs = std::max(o.longestFrameMs, static_cast<double>(frameWork.LastValue()) / 1e6);
  }
  return o;
}

void TimeOpenings(benchmark::State& state, bool again) {
  ScratchFolder data;
  const std::unique_ptr<SdlWindow> window = OpenWindowIfShown();
  state.SetLabel(window ? "window" : "headless");
  CounterRecorder frameWork =
      CounterRecorder::Start(CounterCategory::Render, counter_names::kCpuMainThreadFrameTime, 16);
  if (!frameWork.Valid()) return state.SkipWithError("the engine's frame counter is not there");
  double sum[4] = {}, click = 0;
  for (auto _ : state) {
    if (!LoadMenu(data, window.get())) return state.SkipWithError("the menu did not load on stage 25");
    if (again) {
      for (const Tab& tab : kTabs)
        if (OpenTab(tab, frameWork).longestFrameMs < 0) return state.SkipWithError("a tab button was not there to click");
    }
    double longest = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const Opening o = OpenTab(kTabs[i], frameWork);
      if (o.longestFrameMs < 0) return state.SkipWithError("a tab button was not there to click");
      sum[i] += o.longestFrameMs;
      click = std::max(click, o.clickMs);
      longest = std::max(longest, o.longestFrameMs);
    }
    state.SetIterationTime(longest / 1e3);
  }
  for (std::size_t i = 0; i < 4; ++i)
    state.counters[kTabs[i].counter] = sum[i] / static_cast<double>(state.iterations());
  state.counters["click_ms"] = click;
  frameWork.Dispose();
  RenderSystem::SetBackend(nullptr);
  ResetHooks::ResetAll();
}

void BM_TabOpeningFirst(benchmark::State& state) { TimeOpenings(state, false); }
BENCHMARK(BM_TabOpeningFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_TabOpeningAgain(benchmark::State& state) { TimeOpenings(state, true); }
BENCHMARK(BM_TabOpeningAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
