// From process start to the end of the first frame: the game run headless for one frame (and
// its exit), as a new player (no save: the new player is made and written) and with a save of a
// previous run. Each iteration starts a fresh process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/scratch_folder.h"

extern char** environ;

namespace {

// One run of the game; false when it could not start or failed.
bool RunOneFrame(const std::string& dataDir) {
  std::vector<std::string> args = {LINKBATTLE_EXE, "--headless", "--frames", "1", "--data-dir", dataDir,
                                   // a loopback port that answers nothing: no time server is asked
                                   "--ntp-servers", "127.0.0.1:9"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (started != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrameNewPlayer(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<ScratchFolder>();  // empty: no save yet
    state.ResumeTiming();
    const bool ran = RunOneFrame(folder->path.string());
    state.PauseTiming();
    folder.reset();
    state.ResumeTiming();
    if (!ran) return state.SkipWithError("the game did not run");
  }
}
BENCHMARK(BM_StartToFirstFrameNewPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrameWithSave(benchmark::State& state) {
  ScratchFolder folder;
  if (!RunOneFrame(folder.path.string())) return state.SkipWithError("the game did not run");  // writes the save
  for (auto _ : state)
    if (!RunOneFrame(folder.path.string())) return state.SkipWithError("the game did not run");
}
BENCHMARK(BM_StartToFirstFrameWithSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
