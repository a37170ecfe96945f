// The battle's answers to the board (board/board_battle.h).
#include "battle/buff_manager.h"
#include "battle/stage_controller.h"
#include "battle/ui_anim_controller.h"
#include "board/board_battle.h"

namespace {

// Holds no state of its own: the overrides forward to StageController, BuffManager or
// UIAnimController at the moment of the call, so no answer can go stale here.
struct Answers final : BoardBattle {
  bool IsBeforeGame() const override { return StageController::IsBeforeGame(); }
  bool IsPlayerInput() const override { return StageController::IsPlayerInput(); }
  bool IsPlayerAction() const override { return StageController::IsPlayerAction(); }
  bool IsGameOver() const override { return StageController::IsGameOver(); }
  void SetPlayerInput() override { StageController::SetPlayerInput(); }
  void SetPlayerAction() override { StageController::SetPlayerAction(); }
  std::int32_t GetMainColorIdx() const override { return StageController::GetMainColorIdx(); }
  PropColor GetEnemyColorNow() const override { return StageController::GetEnemyColorNow(); }
  CircleManager* GetCircleManager() const override { return StageController::GetCircleManager(); }
  void CircleSelectAttack(std::int32_t count, PropColor color) override {
    // This goes to the controller instance rather than a static, so it needs the guard: with no
    // stage controller the selection is dropped silently.
    if (StageController::sc) StageController::sc->CircleSelectAttack(count, color);
  }

  std::int32_t GetBuffLevel(std::int32_t n) const override { return BuffManager::GetBuffLevel(n); }
  float GetBuffEffectNum(std::int32_t n) const override { return BuffManager::GetBuffEffectNum(n); }
  // Hands on the shared pointer itself, so the caller shares ownership of the map.
  std::shared_ptr<BuffMap> GetCollectedBuffs() const override { return BuffManager::GetCollectedBuffs(); }
  void ShowActiveBuffUI(std::int32_t n) override { BuffManager::ShowActiveBuffUI(n); }

  void ShowEstScore(const std::string& score) override { UIAnimController::ShowEstScore(score); }
} answers;

// Runs during static initialization and exists for the call's effect. `answers` is defined above
// it in the same source file, so it is constructed before Fill receives it.
[[maybe_unused]] const bool filled = BoardBattle::Fill(answers);

}  // namespace
