// The battle as the board and the link input see it: its state, the hand-over of an accepted
// link, the buffs held and the score popup. The battle above fills it in
// (battle/board_battle_answers.cpp) with the stage controller's, the buff manager's and the
// popups' static operations; the defaults are a scene without a battle: every state query
// answers false, nothing is held, and the writers and popups do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ordered_map.h"
#include "core/prop_color.h"
#include "core/upcall.h"

class CircleManager;

class BoardBattle : public Upcall<BoardBattle> {
 public:
  // Buff number -> level held (1 upward), in the order first taken.
  using BuffMap = OrderedMap<std::int32_t, std::int32_t>;

  // --- the battle state (StageController)
  virtual bool IsBeforeGame() const { return false; }
  virtual bool IsPlayerInput() const { return false; }
  virtual bool IsPlayerAction() const { return false; }
  virtual bool IsGameOver() const { return false; }
  virtual void SetPlayerInput() {}
  // The board, when it starts removing an accepted link.
  virtual void SetPlayerAction() {}
  // (current stage - 1) mod 3 as Red 0, Blu 1, Yel 2.
  virtual std::int32_t GetMainColorIdx() const { return 0; }
  virtual PropColor GetEnemyColorNow() const { return PropColor::Red; }
  virtual CircleManager* GetCircleManager() const { return nullptr; }
  // The hand-over of an accepted link once its circles are gone: the hero attacks.
  virtual void CircleSelectAttack(std::int32_t, PropColor) {}

  // --- the buffs held (BuffManager)
  virtual std::int32_t GetBuffLevel(std::int32_t) const { return 0; }
  virtual float GetBuffEffectNum(std::int32_t) const { return 0; }
  // The live map the board keeps (a map of its own while there is none).
  virtual std::shared_ptr<BuffMap> GetCollectedBuffs() const { return std::make_shared<BuffMap>(); }
  virtual void ShowActiveBuffUI(std::int32_t) {}

  // --- the score popup (UIAnimController)
  virtual void ShowEstScore(const std::string&) {}
};
