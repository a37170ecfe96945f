// From exec to the end of the first frame: the game run headless, as a new player (no save: the
// new player is made and written) and with a save of a previous run. Each run is a fresh
// process; the clock stops when the game reports its first frame done (app/first_frame_notice.h),
// so its quit and exit are not counted, nor is making and removing the new player's folder.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/scratch_folder.h"
#include "tests/support/game_process.h"

namespace {

// Runs per repetition: enough for a stable mean of a few-millisecond run, whatever the first run
// took (a cold first start would otherwise make every repetition a single run).
constexpr int kRunsPerRepetition = 40;

std::vector<std::string> Args(const std::string& dataDir) {
  return {"--headless", "--frames", "1", "--data-dir", dataDir,
          // a loopback port that answers nothing: no time server is asked
          "--ntp-servers", "127.0.0.1:9"};
}

// One run: seconds from its start to the end of its first frame, or a negative number when it did
// not get there or did not end well.
double SecondsToFirstFrame(const std::string& dataDir) {
  testsupport::GameProcess::Options options;
  options.captureOutput = false;
  options.reportFirstFrame = true;
  const auto start = std::chrono::steady_clock::now();
  testsupport::GameProcess game(LINKBATTLE_EXE, Args(dataDir), options);
  const bool reported = game.started() && game.WaitForFirstFrame();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const int status = game.Wait();
  if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return took.count();
}

void BM_StartToFirstFrameNewPlayer(benchmark::State& state) {
  {
    ScratchFolder warm;  // the executable and the assets in the page cache
    if (SecondsToFirstFrame(warm.path.string()) < 0) return state.SkipWithError("the game did not run");
  }
  for (auto _ : state) {
    ScratchFolder folder;  // empty: no save yet
    const double seconds = SecondsToFirstFrame(folder.path.string());
    if (seconds < 0) return state.SkipWithError("the game did not reach its first frame");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToFirstFrameNewPlayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRunsPerRepetition);

void BM_StartToFirstFrameWithSave(benchmark::State& state) {
  ScratchFolder folder;
  if (SecondsToFirstFrame(folder.path.string()) < 0) return state.SkipWithError("the game did not run");  // the save
  for (auto _ : state) {
    const double seconds = SecondsToFirstFrame(folder.path.string());
    if (seconds < 0) return state.SkipWithError("the game did not reach its first frame");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToFirstFrameWithSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRunsPerRepetition);

}  // namespace
