// Soak: 200 stages of the battle scene in a row, headless, played through the mouse from the
// start button to the end screen and on through its next-stage or retry button. Every fourth
// stage is one the level-1 hero cannot win (stage 60), the others are stages 7 to 10 in turn.
// It fails when a stage does not end within 15 minutes of game time, when the object pool
// grows by more than a quarter after the first 20 stages, or when the process's memory grows
// by more than 16 MB; it reports the wall time, the simulated seconds per wall second and the
// pool's size. Every frame records its draw list, as the headless game does; the variant
// named so builds none. The game's info lines are held back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "battle/stage_controller.h"
#include "core/save_data_object.h"
#include "fx/pooled_instance.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"
#include "platform/system/data_folder.h"
#include "scratch_folder.h"
#include "tests/battle/stage_player.h"

using namespace platform;

namespace {

constexpr int kStages = 200;
constexpr int kWarmStages = 20;             // the pool and the caches fill during these
constexpr double kStageLimitSeconds = 900;  // game time one stage may take
constexpr std::int32_t kLosingStage = 60;

// Resident memory of this process, in kB (Linux).
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

// The stage a run plays as its n-th (0-based): 7, 7, 7, 60, 8, 8, 8, 60, ... up to 10.
std::int32_t PlannedStage(int n) { return n % 4 == 3 ? kLosingStage : 7 + (n / 4) % 4; }

// Copies made by the object pool that still exist, parked or in use.
std::int64_t PooledCopies() {
  return static_cast<std::int64_t>(Object::FindAllOfType<PooledInstance>(true).size());
}

void TwoHundredStages(benchmark::State& state, bool drawList) {
  if (drawList) RenderSystem::Install();
  else RenderSystem::Uninstall();
  for (auto _ : state) {
    ScratchFolder data;
    ResetHooks::ResetAll();
    Random::InitState(5);
    Resources::SetRoot(LINKBATTLE_ASSETS_DIR);
    DataFolder::Set(data.path);
    RegisterSceneFiles();
    // The game's own lines would flood the run; what goes wrong still shows.
    Log::SetStderrMinimum(LogLevel::Warning);
    if (!SceneManager::LoadSceneNow("Stage01") || !SaveDataObject::data) {
      state.SkipWithError("the battle scene did not load");
      return;
    }
    for (std::int32_t lesson = 1; lesson <= 30; ++lesson) SaveDataObject::SetFinishTutorial(lesson);
    SaveDataObject::data->stageNow = PlannedStage(0);
    stagetest::StagePlayer player;
    player.Step();
    // The first stage was set up with the scene; set it up again on the planned stage.
    StageController::sc->ResetStage();
    for (int i = 0; i < 120; ++i) player.Step();

    const auto wallStart = std::chrono::steady_clock::now();
    const double simStart = Time::timeAsDouble();
    long rssWarm = 0;
    std::int64_t pooledWarm = 0, pooledMid = 0;
    int wins = 0, losses = 0;
    for (int n = 0; n < kStages; ++n) {
      if (!StageController::IsBeforeGame() || StageController::CurrentPlayingStageId != PlannedStage(n)) {
        state.SkipWithError(("stage " + std::to_string(n) + " was not set up on its planned number").c_str());
        return;
      }
      if (!testsupport::PressButton("Canvas/Menu/StartButton")) {
        state.SkipWithError("the start button could not be pressed");
        return;
      }
      if (!player.PlayToEnd(kStageLimitSeconds)) {
        state.SkipWithError(("stage " + std::to_string(n) + " did not end: a soft-lock").c_str());
        return;
      }
      const bool won = StageController::sc->isWin;
      (won ? wins : losses) += 1;
      for (int i = 0; i < 120; ++i) player.Step();  // the end screen pops in
      // The next planned stage, as a player who chose it would reach it.
      SaveDataObject::data->stageNow = PlannedStage(n + 1);
      const char* button = won ? "Canvas/StagePanel/Reward/NextButton" : "Canvas/StagePanel/Reward/RetryButton";
      if (!testsupport::PressButton(button)) {
        state.SkipWithError("the end screen's button could not be pressed");
        return;
      }
      for (int i = 0; i < 120 && !StageController::IsBeforeGame(); ++i) player.Step();
      for (int i = 0; i < 30; ++i) player.Step();
      if (Time::timeScale() != 1.0f) {
        state.SkipWithError("a stage was set up under a slowed time scale");
        return;
      }
      if (n + 1 == kStages / 2) pooledMid = PooledCopies();
      if (n + 1 == kWarmStages) {
        rssWarm = ResidentKb();
        pooledWarm = PooledCopies();
      }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double sim = Time::timeAsDouble() - simStart;
    const long rssEnd = ResidentKb();
    const std::int64_t pooledEnd = PooledCopies();
    state.counters["wall_s"] = wall;
    state.counters["sim_s"] = sim;
    state.counters["sim_s_per_wall_s"] = sim / wall;
    state.counters["wins"] = wins;
    state.counters["losses"] = losses;
    state.counters["links"] = player.links;
    state.counters["pooled_after_20"] = static_cast<double>(pooledWarm);
    state.counters["pooled_after_100"] = static_cast<double>(pooledMid);
    state.counters["pooled_after_200"] = static_cast<double>(pooledEnd);
    state.counters["rss_growth_kb"] = static_cast<double>(rssEnd - rssWarm);
    std::fprintf(stderr,
                 "soak: %d stages (%d won, %d lost) in %.1f s wall, %.0f s simulated (%.1f per wall second); "
                 "pooled copies %lld after 20 stages, %lld after 100, %lld after 200; resident memory %+ld kB\n",
                 kStages, wins, losses, wall, sim, sim / wall, static_cast<long long>(pooledWarm),
                 static_cast<long long>(pooledMid), static_cast<long long>(pooledEnd), rssEnd - rssWarm);
    if (wins == 0 || losses == 0) state.SkipWithError("the run did not both win and lose");
    // The pool grows to the busiest moment it has met (the same enemy model five times in a
    // stage, many numbers at once); a leak would grow with every stage.
    else if (pooledEnd > pooledWarm + pooledWarm / 4) state.SkipWithError("the object pool kept growing");
    else if (rssEnd - rssWarm > 16 * 1024) state.SkipWithError("memory grew by more than 16 MB after the first stages");
    ResetHooks::ResetAll();
  }
}

void BM_TwoHundredStages(benchmark::State& state) { TwoHundredStages(state, true); }
BENCHMARK(BM_TwoHundredStages)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TwoHundredStagesWithoutDrawList(benchmark::State& state) { TwoHundredStages(state, false); }
BENCHMARK(BM_TwoHundredStagesWithoutDrawList)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
