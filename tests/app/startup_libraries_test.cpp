// What a headless run has loaded once its first frame is done: the start-up scene plays no clip,
// so neither the video decoder nor the drawing libraries it links are there; the battle scene
// reads its skill previews as it loads, and the decoder with them.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/temp_folder.h"

using testsupport::GameProcess;

namespace {

// The memory map of a running process, as text.
std::string MapsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The maps of a headless run of `scene` ("" for the game's own first scene) after its first frame.
std::string MapsAfterFirstFrame(const std::string& scene) {
  testsupport::TempFolder data("lb_startup_maps");
  // Bounded, so that a game that never reports its first frame ends the wait by quitting.
  std::vector<std::string> args = {"--headless",   "--frames", "20000", "--data-dir", data.path().string(),
                                   "--ntp-servers", "127.0.0.1:9"};
  if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
  GameProcess::Options options;
  options.reportFirstFrame = true;
  GameProcess game(testsupport::GameExecutable(), args, options);
  EXPECT_TRUE(game.started());
  EXPECT_TRUE(game.WaitForFirstFrame()) << game.output();
  const std::string maps = MapsOf(game.pid());
  game.Signal(SIGKILL);
  game.Wait();
  return maps;
}

TEST(StartUpLibraries, TheFirstSceneLoadsNoDecoderNorAnyDrawingLibrary) {
  const std::string maps = MapsAfterFirstFrame("");
  ASSERT_NE(maps.find("libsqlite3"), std::string::npos) << maps;  // the map was read
  for (const char* library : {"libtheoradec", "libcairo", "libX11", "libxcb", "libfontconfig", "libfreetype", "libSDL2"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
}

TEST(StartUpLibraries, TheBattleSceneLoadsTheDecoderForItsPreviews) {
  const std::string maps = MapsAfterFirstFrame("Stage01");
  EXPECT_NE(maps.find("libtheoradec.so.1"), std::string::npos);
  EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
}

}  // namespace
