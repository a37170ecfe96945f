// The battle's conductor: owns the battle state, which every battle part asks before it acts,
// and takes every accepted link from the board (CircleSelectAttack).
//
// Queries and writers are static and read the scene's one instance; with no instance every
// query answers false (so nothing reacts to touches) and the writers do nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/game_state.h"
#include "core/prop_color.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class CircleManager;

class StageController : public platform::Component {
  PLATFORM_COMPONENT(StageController)

 public:
  // Starts before the board and the enemy side: the board takes over the buff state made here.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  static platform::Handle<StageController> sc;  // the scene's one instance
  static std::int32_t CurrentPlayingStageId;   // the stage being played
  static float tmpTimeScale;                   // time scale remembered by the pause

  GameState gameState = GameState::Before;
  GameState tmpState = GameState::Before;  // state remembered by the pause
  platform::Handle<CircleManager> circleManager;
  std::int32_t waveCount = 1;
  // The current opponent's colour, until the enemy side owns it.
  PropColor enemyColor = PropColor::Red;

  void VisitFields(platform::FieldVisitor& v) override;

  // --- state queries
  static bool IsBeforeGame();
  static bool IsPlayerInput();
  static bool IsPlayerAction();
  static bool IsEnemyTurn();
  static bool IsPaused();
  static bool IsGameOver();
  static std::int32_t GetWaveNow();
  // (current stage - 1) mod 3 as Red 0, Blu 1, Yel 2.
  static std::int32_t GetMainColorIdx();
  static PropColor GetEnemyColorNow();
  static CircleManager* GetCircleManager();
  // A new list of the board's circles of the main colour.
  static std::vector<platform::Handle<platform::Object>> GetMainCircles();

  // --- state writers
  static void SetPlayerInput();
  static void SetPlayerAction();  // the board, when it starts removing an accepted link
  static void SetEnemyTurn();
  static void SetGameOver();

  // --- operations
  // The board's hand-over of an accepted link, once its circles are gone. Until the hero
  // exists to attack, the turn comes straight back to the player.
  void CircleSelectAttack(std::int32_t count, PropColor color);
  // One more circle on the board at once.
  static void GetExtraCircle();

  static void ResetStatics();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void InitOnce();
  static void SetState(GameState state);
};
