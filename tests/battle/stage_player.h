// Plays the battle scene as a finger would: the largest group of one colour on the board is
// linked through the window's mouse events whenever the stage waits for the player, buff
// offers are answered by pressing their first button, and the stage is played until it ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "core/prop_color.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/window_event.h"
#include "tests/support/ui_driver.h"

namespace stagetest {

class StagePlayer {
 public:
  // Called once a frame while a stage is played (a test counts what it watches there).
  std::function<void()> eachFrame;
  // The button that answers a buff offer, pressed whenever it is shown and clickable.
  const char* offerButton = "Canvas/BuffSelect/Panel/ButtonBuff01";
  std::int32_t links = 0;  // links released so far

  // One frame of the world.
  void Step() {
    platform::Engine::Get().StepFrames(1, step);
    if (eachFrame) eachFrame();
  }

  // Plays until the stage ends, at most `seconds` of game time; false when it never ended.
  bool PlayToEnd(double seconds) {
    const double end = platform::Time::timeAsDouble() + seconds;
    while (!StageController::IsGameOver()) {
      if (platform::Time::timeAsDouble() > end) return false;
      if (BuffManager::bf && BuffManager::bf->offerOpen()) testsupport::PressButton(offerButton);
      if (StageController::IsPlayerInput() && !LinkOnce()) Step();
      Step();
    }
    return true;
  }

  // Drags across the largest group of one colour; false when the board holds no three.
  bool LinkOnce() {
    CircleManager* board = StageController::GetCircleManager();
    if (!board || !board->cam) return false;
    const std::vector<platform::Object*> best = LinkPath(*board);
    if (best.size() < 3) return false;
    Mouse(platform::WindowEvent::Kind::MouseDown, best.front(), *board->cam);
    for (std::size_t i = 1; i < best.size(); ++i) Mouse(platform::WindowEvent::Kind::MouseMove, best[i], *board->cam);
    Mouse(platform::WindowEvent::Kind::MouseUp, best.back(), *board->cam);
    ++links;
    return true;
  }

  // The largest group of one colour on the board in the order a finger links it: from the
  // lowest circle on, each the nearest of the rest, so that it slides between circles that touch.
  static std::vector<platform::Object*> LinkPath(const CircleManager& board) {
    std::vector<platform::Object*> best;
    for (PropColor c : {PropColor::Red, PropColor::Blu, PropColor::Yel}) {
      std::vector<platform::Object*> group;
      for (const auto& h : board.circles) {
        platform::Object* o = h.get();
        auto* p = o ? o->GetComponent<CircleProperty>() : nullptr;
        if (p && p->colorValue == c) group.push_back(o);
      }
      if (group.size() > best.size()) best = std::move(group);
    }
    std::sort(best.begin(), best.end(), [](auto* a, auto* b) {
      return a->transform().position().y < b->transform().position().y;
    });
    for (std::size_t i = 1; i < best.size(); ++i) {
      const platform::Vec3 from = best[i - 1]->transform().position();
      std::nth_element(best.begin() + i, best.begin() + i, best.end(), [&](auto* a, auto* b) {
        return (a->transform().position() - from).Length() < (b->transform().position() - from).Length();
      });
    }
    return best;
  }

  double step = 1.0 / 60.0;

 private:
  void Mouse(platform::WindowEvent::Kind kind, platform::Object* circle, const platform::Camera& cam) {
    platform::Vec3 s = cam.WorldToScreenPoint(circle->transform().position());
    platform::ApplyWindowEvent({kind, {s.x, static_cast<float>(platform::Screen::height()) - s.y}});
    Step();
  }
};

}  // namespace stagetest
