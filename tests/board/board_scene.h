// The board's test scene, headless: the designers' circle, shadow and marker templates, walls,
// camera and selector, with the mouse driven through the window's input path. Buffs start
// empty; a test may load its own buff table with effect values of its choosing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/buff_manager.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "board/board_test_turns.h"
#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "board/circle_selector.h"
#include "core/buff_data.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/screen.h"
#include "platform/physics2d/body2d.h"
#include "platform/render/window_event.h"
#include "tests/support/battle_world.h"
#include "tests/support/board_finger.h"

namespace board_test {

using platform::Object;

class BoardScene : public testsupport::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::RegisterSceneFiles();
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("BoardTest"));
    if (auto* turns = Object::FindAnyOfType<BoardTestTurns>()) turns->buffs.clear();
    board = StageController::GetCircleManager();
    selector = Object::FindAnyOfType<CircleSelector>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(selector, nullptr);
    Step();
  }

  // Buff table rows "number,EffectNum" (effects per level, "/" between), held at `levels`.
  void HoldBuffs(const std::vector<std::pair<std::string, std::string>>& rows,
                 const std::vector<std::pair<int, int>>& levels) {
    auto root = dataDir() / "tables";
    std::filesystem::create_directories(root / "Datas");
    std::ofstream csv(root / "Datas" / "BuffData.csv");
    csv << "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n";
    for (const auto& [num, effects] : rows) csv << num << ",10,B,D," << effects << ",1, \n";
    csv.close();
    platform::Resources::SetRoot(root);
    BuffData::ResetStatics();
    ASSERT_TRUE(BuffData::InitStaticData().ok());
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    auto held = BuffManager::GetCollectedBuffs();
    held->clear();
    for (auto [num, level] : levels) held->Set(num, level);
  }

  // Steps until the board is full and every circle has rested for a while.
  void Settle(int maxFrames = 1500) {
    int resting = 0;
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      const bool full = static_cast<int>(board->circles.size()) >= board->maxCount() - 1;
      resting = full && AllResting() ? resting + 1 : 0;
      if (resting >= 30) return;
    }
    FAIL() << "the board never settled";
  }
  bool AllResting() const {
    for (const auto& c : board->circles) {
      auto* body = c ? c->GetComponent<platform::Body2D>() : nullptr;
      if (body && body->bodyType() == platform::BodyType2D::Dynamic && body->velocity().Length() > 0.02f) return false;
    }
    return true;
  }

  Object* At(std::size_t i) const { return board->circles.at(i).get(); }
  CircleProperty* Prop(Object* o) const { return o->GetComponent<CircleProperty>(); }
  // Gives board circle i a colour and a number, as the board would have drawn them.
  Object* Paint(std::size_t i, PropColor color, int value = 1) {
    Object* o = At(i);
    Prop(o)->colorValue = color;
    Prop(o)->value = value;
    Prop(o)->ResetCircleColor();
    return o;
  }
  // Paints the first circles of the board in order and returns them.
  std::vector<Object*> PaintAll(const std::vector<std::pair<PropColor, int>>& looks) {
    // Everything else gets a colour no link here uses, so no stray circle matches.
    for (std::size_t i = looks.size(); i < board->circles.size(); ++i) Paint(i, PropColor::Yel, 1);
    std::vector<Object*> out;
    for (std::size_t i = 0; i < looks.size(); ++i) out.push_back(Paint(i, looks[i].first, looks[i].second));
    return out;
  }

  // --- the mouse, through the window's events (tests/support/board_finger.h)
  testsupport::BoardFinger Finger() const { return testsupport::BoardFinger(board->cam.get()); }
  platform::Vec2 WindowPixel(platform::Vec3 world) const { return Finger().WindowPixel(world); }
  void Mouse(platform::WindowEvent::Kind kind, platform::Vec2 pixel) { testsupport::BoardFinger::Mouse(kind, pixel); }
  void Press(Object* o) { Finger().Press(o); }
  void MoveTo(Object* o) { Finger().MoveTo(o); }
  void Release(Object* o) { Finger().Release(o); }
  void Drag(const std::vector<Object*>& path, bool release = true) { Finger().Drag(path, release); }

  // A hero side without a body: it only keeps the attack the board hands over.
  PlayerController* AddHero() {
    auto* hero = Object::Create("Hero")->AddComponent<PlayerController>();
    StageController::sc->player = hero;
    return hero;
  }

  std::vector<Object*> Linked() const {
    std::vector<Object*> out;
    for (const auto& c : selector->selectedCircle) out.push_back(c.get());
    return out;
  }
  bool OnBoard(Object* o) const {
    return std::find(board->circles.begin(), board->circles.end(), o) != board->circles.end();
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  CircleManager* board = nullptr;
  CircleSelector* selector = nullptr;
};

}  // namespace board_test
