// The enemy side of the battle: the stage's queue of enemies (one a wave), the next enemy when
// the current one has died, and the enemy's share of a turn. For now the enemies have no
// models and take the stage's main colour; the models, colours, grades' looks and the wave row
// come with the enemy waves.
#pragma once

#include <cstdint>
#include <deque>

#include "battle/char_controller.h"
#include "battle/char_info.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class EnemyController : public platform::Component {
  PLATFORM_COMPONENT(EnemyController)

 public:
  platform::Handle<CharController> myChar;  // the enemy's battle character, on the same object
  std::deque<CharInfo> charInfos;           // enemies still to come
  std::int32_t stageNum = 0;                // stage the queue was built for
  std::int32_t waveCnt = 0;                 // waves of the stage
  std::int32_t MaxStrongNumThisStage = 0;   // highest grade of the stage
  std::int32_t BossGradeMaskThisStage = 0;  // bit (grade - 1) per boss of the stage

  // Builds the stage's queue and puts the first enemy in.
  void InitEnemys();
  // The enemy's share of a turn, by the battle state.
  void StartTurn();
  // No enemy left to come and the current one below 1 HP.
  bool IsAllEnemyDead() const;
  // Clears the enemy side for a stage reset.
  void ResetCharacters();

  // Power and HP of an enemy of wave w at grade g on stage s, in single precision.
  static std::int32_t EnemyPower(std::int32_t s, std::int32_t w, std::int32_t g);
  static std::int32_t EnemyHp(std::int32_t s, std::int32_t w, std::int32_t g);

 protected:
  void OnCreate() override;

 private:
  void NextEnemyChar();
  platform::Routine DelayedInit(CharInfo info);
};
