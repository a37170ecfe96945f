#include "battle/enemy_controller.h"

#include <cmath>

#include "battle/stage_controller.h"
#include "core/save_data_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

using platform::Routine;

PLATFORM_REGISTER_COMPONENT(EnemyController)

namespace {
std::int32_t WaveCount(std::int32_t stage) { return stage <= 10 ? 5 : stage <= 30 ? 8 : 10; }

// The grade of wave w of W on stage s: bosses from stage 11 in the last and middle waves.
std::int32_t Grade(std::int32_t s, std::int32_t w, std::int32_t W) {
  if (s <= 10) return 0;
  bool last = w == W, middle = 2 * w == W;
  if (s % 10 == 0) return last ? 3 : middle ? 2 : 0;
  if (s % 5 == 0) return last ? 2 : middle ? 1 : 0;
  return last ? 1 : 0;
}
}  // namespace

void EnemyController::OnCreate() { myChar = object()->GetComponent<CharController>(); }

std::int32_t EnemyController::EnemyPower(std::int32_t s, std::int32_t w, std::int32_t g) {
  float k = g <= 0 ? 1.0f : 1.0f + 0.2f * static_cast<float>(g);
  float x = 0.02f * static_cast<float>(w);
  x = x + 0.95f;
  x = x * (static_cast<float>(s) * 0.7f);
  x = x + 35.0f;
  return static_cast<std::int32_t>(std::trunc(k * x));
}

std::int32_t EnemyController::EnemyHp(std::int32_t s, std::int32_t w, std::int32_t g) {
  float k = g <= 0 ? 1.0f : 1.0f + 0.8f * static_cast<float>(g);
  float x = 0.2f * static_cast<float>(w);
  x = x + 0.8f;
  x = x * static_cast<float>(30 * s);
  x = x + 200.0f;
  return static_cast<std::int32_t>(std::trunc(k * x));
}

void EnemyController::InitEnemys() {
  stageNum = SaveDataObject::GetStageNow();
  MaxStrongNumThisStage = 0;
  BossGradeMaskThisStage = 0;
  waveCnt = WaveCount(stageNum);
  charInfos.clear();
  auto colour = static_cast<PropColor>(StageController::GetMainColorIdx());
  for (std::int32_t w = 1; w <= waveCnt; ++w) {
    std::int32_t g = Grade(stageNum, w, waveCnt);
    if (g > MaxStrongNumThisStage) MaxStrongNumThisStage = g;
    if (g > 0) BossGradeMaskThisStage |= 1 << (g - 1);
    charInfos.push_back(CharInfo{w, nullptr, EnemyPower(stageNum, w, g), EnemyHp(stageNum, w, g), colour, g});
  }
  CharInfo first = charInfos.front();
  charInfos.pop_front();
  if (myChar) myChar->InitChar(first);
}

void EnemyController::StartTurn() {
  CharController* foe = myChar.get();
  if (!foe || StageController::IsGameOver()) return;
  if (StageController::IsBeforeGame()) {
    InitEnemys();
    return;
  }
  if (foe->hpNow >= 1) {
    if (StageController::IsEnemyTurn()) foe->AttackEnemy();
    return;
  }
  NextEnemyChar();
}

void EnemyController::NextEnemyChar() {
  if (charInfos.empty()) return;
  CharInfo next = charInfos.front();
  charInfos.pop_front();
  StageController::CheckNextWave(next.wave);
  StartRoutine(DelayedInit(next));
}

Routine EnemyController::DelayedInit(CharInfo info) {
  co_await platform::NextFrame{};
  CharController* foe = myChar.get();
  if (!foe) co_return;
  foe->InitChar(info.pwr, info.hp, info.atrColor);
  foe->EnterNewCharacter();
  co_await platform::WaitSeconds(0.6f);
  if (StageController::IsEnemyTurn()) foe->ForceEndTurnNow();
}

bool EnemyController::IsAllEnemyDead() const { return charInfos.empty() && myChar && myChar->hpNow < 1; }

void EnemyController::ResetCharacters() {
  platform::Log::Info("EnemyController.ResetCharacters()");
  // A next enemy still on its way would land on the new stage.
  StopAllRoutines();
  if (CharController* foe = myChar.get()) {
    foe->StopAllRoutines();
    foe->ResetAnim();
  }
  charInfos.clear();
}
