// The enemy side of the battle: the stage's queue of enemies (one a wave) with their grades,
// colours, stats and models, the next enemy when the current one has died, and the enemy's
// share of a turn. One battle character serves every enemy; only the model under it changes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "battle/char_controller.h"
#include "battle/char_info.h"
#include "battle/enemy_wave_show.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class EnemyController : public platform::Component {
  PLATFORM_COMPONENT(EnemyController)

 public:
  platform::Handle<CharController> myChar;  // the enemy's battle character, on the same object
  platform::Handle<platform::Object> charObjNow;  // the current enemy's model
  platform::Handle<EnemyWaveShow> enemyWaveShow;
  std::deque<CharInfo> charInfos;  // enemies still to come
  std::map<std::string, std::shared_ptr<platform::Template>> charPrefabs;  // model templates by name
  std::int32_t stageNum = 0;                // stage the queue was built for
  std::int32_t waveCnt = 0;                 // waves of the stage
  std::int32_t MaxStrongNumThisStage = 0;   // highest grade of the stage
  std::int32_t BossGradeMaskThisStage = 0;  // bit (grade - 1) per boss of the stage

  void VisitFields(platform::FieldVisitor& v) override;

  // Builds the stage's queue from empty and puts the first enemy in.
  void InitEnemys();
  // The enemy's share of a turn, by the battle state.
  void StartTurn();
  // No enemy left to come and the current one below 1 HP.
  bool IsAllEnemyDead() const;
  // Clears the enemy side for a stage reset.
  void ResetCharacters();

  // "EnemyR001": the colour's letter and the number in three digits.
  static std::string GetPrefabName(PropColor colour, std::int32_t num);
  static std::int32_t GetWaveCount(std::int32_t stage);
  static std::int32_t GetGrade(std::int32_t stage, std::int32_t wave, std::int32_t waves);
  // Power and HP of an enemy of wave w at grade g on stage s, in single precision; beyond the
  // int range they hold at its top.
  static std::int32_t EnemyPower(std::int32_t s, std::int32_t w, std::int32_t g);
  static std::int32_t EnemyHp(std::int32_t s, std::int32_t w, std::int32_t g);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void InitCharPrefabs();
  CharInfo InitCharSingleInfo(std::int32_t wave, std::int32_t grade);
  std::int32_t GetColorNum(std::int32_t wave, std::int32_t grade) const;
  void GetNextInst(const CharInfo& info);
  // Every model of the current build back to the pool, the queue empty.
  void ReturnModels();
  void NextEnemyChar();
  platform::Routine DelayedInit(CharInfo info);
};
