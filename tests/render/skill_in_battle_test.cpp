// The battle scene as shipped, drawn: the hero's special attack summons its skill object, whose
// beam is drawn inside the battle camera's part of the screen. With LINKBATTLE_SHOT_DIR set, the
// frame is also written there as a picture, for a look.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "battle/att_obj_anim_event.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/surface_painter.h"
#include "tests/support/ui_driver.h"

using platform::Object;
using platform::RenderSystem;

namespace {

class SkillInBattle : public stagetest::StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    RenderSystem::Install();
    RenderSystem::SetScreenSize({1080, 1920});
  }
};

TEST_F(SkillInBattle, TheSpecialAttacksBeamIsDrawnInTheBattleView) {
  Load(7);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 2));
  // A link of three red circles, handed over as the board hands it over: the hero's red skill
  // is the laser of "Skill01".
  StageController::SetPlayerAction();
  stage_->CircleSelectAttack(3, PropColor::Red);

  AttObjAnimEvent* laser = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    for (auto* s : Object::FindAllOfType<AttObjAnimEvent>())
      if (s->character && !s->lines.empty() && s->lines.front()->GetPosition(1) != s->lines.front()->GetPosition(0))
        laser = s;
    return laser != nullptr;
  }, 6)) << "no beam grew";
  Step(3);

  auto* cam = Object::FindInScenes<platform::Camera>("CameraRig/BattleCamera");
  ASSERT_TRUE(cam);
  const platform::RenderView view = RenderSystem::ViewOf(*cam);
  int beams = 0;
  for (const auto& item : RenderSystem::lastFrame().items) {
    if (item.source != "Beam" || item.kind != platform::DrawKind::Polyline) continue;
    ++beams;
    ASSERT_FALSE(item.points.empty());
    const platform::Vec2 from = item.points.front();
    EXPECT_GE(from.x, view.viewportMin.x);
    EXPECT_LE(from.x, view.viewportMax.x);
    EXPECT_GE(from.y, view.viewportMin.y);
    EXPECT_LE(from.y, view.viewportMax.y);
    EXPECT_GT(item.points.back().x, from.x) << "toward the enemy on the right";
  }
  EXPECT_EQ(beams, 1);

  if (const char* dir = std::getenv("LINKBATTLE_SHOT_DIR")) {
    SurfacePainter painter(1080, 1920);
    painter.Draw(RenderSystem::lastFrame());
    EXPECT_EQ(IMG_SavePNG(painter.surface(), (std::string(dir) + "/skill_in_battle.png").c_str()), 0);
  }
}

}  // namespace
