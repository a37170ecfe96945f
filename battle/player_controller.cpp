#include "battle/player_controller.h"

#include <cmath>

#include "battle/stage_controller.h"
#include "board/circle_property.h"
#include "core/character_data.h"
#include "core/save_data_object.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(PlayerController)

void PlayerController::VisitFields(platform::FieldVisitor& v) { v.Field("myChar", myChar); }

void PlayerController::OnCreate() {
  if (!myChar) myChar = object()->GetComponent<CharController>();
}

void PlayerController::OnStart() { InitCharacter(); }

void PlayerController::InitCharacter() {
  selectedChar = SaveDataObject::GetSelectedChar();
  ResetCharacter();
}

void PlayerController::ResetCharacter() {
  CharController* hero = myChar.get();
  if (!hero) return;
  float levelsUp = static_cast<float>(SaveDataObject::GetCharUpgrade(selectedChar)) - 1.0f;
  std::int32_t power = CharacterData::GetBasicPwr(selectedChar) +
                       static_cast<std::int32_t>(std::trunc(CharacterData::GetUpgradePwr(selectedChar) * levelsUp));
  std::int32_t hp = CharacterData::GetBasicHp(selectedChar) +
                    static_cast<std::int32_t>(std::trunc(CharacterData::GetUpgradeHp(selectedChar) * levelsUp));
  hero->InitChar(power, hp, PropColor::none);
  hero->StopAllRoutines();
  hero->ResetAnim();
  // A revive cut short by the reset must not swallow the next stage's first end of hit.
  hero->revive = false;
}

void PlayerController::ChangeInstance(std::int32_t) {}

void PlayerController::SetAttack(std::int32_t count, PropColor color) {
  attackCnt = count;
  PropColor foe = myChar ? myChar->GetEnemyColor() : PropColor::none;
  attackColor = CircleProperty::IsDual(color) && CircleProperty::IsContainedColor(color, foe) ? foe : color;
}

void PlayerController::StartTurn() {
  if (StageController::IsGameOver()) return;
  if (StageController::IsBeforeGame()) {
    InitCharacter();
    return;
  }
  if (StageController::IsPlayerAction() && myChar) myChar->AttackEnemy(attackCnt, attackColor);
}

void PlayerController::RecoverHP(std::int32_t per) {
  CharController* hero = myChar.get();
  if (!hero) return;
  hero->SetHP(hero->HP() + per * hero->MaxHP() / 100);
  hero->ShowRecover();
}

void PlayerController::IncreaseMaxHP(std::int32_t per) { RecoverHP(per); }
