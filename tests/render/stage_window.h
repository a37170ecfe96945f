// The battle scene in the game's real window, for tests run by with_xvfb.sh (skipped
// elsewhere): the render system installed and the window `window_` open to take screenshots with.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/render_system.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/game_window.h"
#include "tests/render/surface_painter.h"
#include "tests/render/window_shot.h"

class StageWindow : public stagetest::StageScene {
 protected:
  void SetUp() override {
    if (!std::getenv("LINKBATTLE_WINDOW_TESTS")) GTEST_SKIP() << "run by tests/render/with_xvfb.sh";
    StageScene::SetUp();
    platform::RenderSystem::Install();
    std::string error;
    ASSERT_TRUE(window_.Open(error)) << error;
  }
  void TearDown() override {
    window_.Close();
    StageScene::TearDown();
  }
  // Takes the next frame from the open window into build/<file> and paints the same frame with
  // the software painter: each part named in `parts` is drawn `perPart` times, alike in both.
  void ExpectPartsDrawnAlike(const std::string& file, const std::vector<std::string>& parts, std::size_t perPart) {
    const auto frame = window_.Capture(file, [this] { Step(); });
    ASSERT_TRUE(frame);
    for (const std::string& part : parts) {
      const auto items = platform::RenderSystem::lastFrame().From(part);
      ASSERT_EQ(items.size(), perPart) << part;
      for (const platform::DrawItem* item : items) frame->shot.ExpectDrawnAlike(frame->reference, *item, 100, part);
    }
  }

  GameWindow window_;
};
