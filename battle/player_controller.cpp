/*
 * Keeps the hero's model, stats and stored attack in step with the saved selection. OnCreate fills
 * the template map that OnStart needs, since InitCharacter picks the hero, swaps the model where
 * necessary and ends in ResetCharacter. Every exchange of models goes through SwapModel, for the
 * battle and for previews alike. Here selectedChar is written in InitCharacter alone, which is why
 * a preview through ChangeInstance leaves the stats as they are. SetAttack has to come before
 * StartTurn, which hands the stored count and colour to the character.
 */
#include "battle/player_controller.h"

#include <algorithm>
#include <string>

#include "battle/char_anim_event.h"
#include "battle/stage_controller.h"
#include "board/circle_property.h"
#include "core/character_data.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/shape_renderer.h"

using platform::Object;

PLATFORM_REGISTER_COMPONENT(PlayerController)

namespace {
constexpr const char* kHeroFolder = "Prefabs/Characters/Heroes/";
}

void PlayerController::VisitFields(platform::FieldVisitor& v) { v.Field("myChar", myChar); }

void PlayerController::OnCreate() {
  if (!myChar) myChar = object()->GetComponent<CharController>();
  charPrefabs.clear();
  // A hero whose template does not load gets no entry, and SwapModel takes that gap as its sign to
  // fall back.
  for (std::int32_t num : CharacterData::GetAllNum()) {
    auto prefab = platform::Resources::Load<platform::Template>(kHeroFolder + std::to_string(num));
    if (prefab) charPrefabs[num] = prefab;
    else platform::Log::Warning("PlayerController: no model \"{}{}\"", kHeroFolder, num);
  }
}

void PlayerController::OnStart() { InitCharacter(); }

std::int32_t PlayerController::SelectedInTable() {
  std::int32_t saved = SaveDataObject::GetSelectedChar();
  const auto& all = CharacterData::GetAllNum();
  // An empty table keeps the saved number, because there is no front() to fall back on.
  if (all.empty() || std::find(all.begin(), all.end(), saved) != all.end()) return saved;
  platform::Log::Warning("PlayerController: hero {} is not in the character table; using {}", saved, all.front());
  return all.front();
}

CharAnimEvent* PlayerController::ShownModel() const { return object()->GetComponentInChildren<CharAnimEvent>(); }

bool PlayerController::IsRightChar(const CharAnimEvent* model) const {
  return model && model->object()->name().find(std::to_string(selectedChar)) != std::string::npos;
}

CharAnimEvent* PlayerController::SwapModel(CharAnimEvent* shown, std::int32_t num) {
  auto it = charPrefabs.find(num);
  if (it == charPrefabs.end()) {
    // A hero without a model fights in the one on screen, or the first one there is: without
    // a model no clip would ever end its attack.
    platform::Log::Warning("PlayerController: hero {} has no model to show", num);
    if (shown || charPrefabs.empty()) return shown;
    // The map is sorted by number, so this is the lowest-numbered hero that has a template.
    it = charPrefabs.begin();
  }
  Object* holder = object()->Find("PosAnim");
  // Checked before the old model is given back, so a hero without "PosAnim" keeps the model it
  // shows.
  if (!holder) return shown;
  if (shown) ObjectPoolController::ReturnInstance(shown->object());
  Object* model = ObjectPoolController::GetInstance(it->second, holder->transform().position(),
                                                    holder->transform().rotation(), holder);
  return model ? model->GetComponent<CharAnimEvent>() : nullptr;
}

void PlayerController::SetPlayerLayer() {
  int layer = platform::Layers::NameToLayer("Player");
  if (layer < 0) return;
  for (auto* r : object()->GetComponentsInChildren<platform::MeshRenderer>(true)) r->object()->SetLayer(layer);
}

void PlayerController::InitCharacter() {
  selectedChar = SelectedInTable();
  CharAnimEvent* model = ShownModel();
  // The layer pass has to follow the swap, or the renderers of a fresh copy would miss it.
  // InitCharAnimEvent runs for a kept model too.
  if (!IsRightChar(model)) model = SwapModel(model, selectedChar);
  SetPlayerLayer();
  if (model) model->InitCharAnimEvent();
  ResetCharacter();
}

void PlayerController::ResetCharacter() {
  CharController* hero = myChar.get();
  if (!hero) return;
  std::int32_t level = SaveDataObject::GetCharUpgrade(selectedChar);
  if (level < 1) {
    // A hero below level 1 would fight with less than its base stats, even negative ones.
    platform::Log::Warning("PlayerController: hero {} saved at level {}; read as level 1", selectedChar, level);
    level = 1;
  }
  // Level 1 adds nothing. At level 4 an upgrade of 2.5 gives 2.5 * 3 = 7.5, cut to 7, so a base of
  // 20 becomes 27.
  float levelsUp = static_cast<float>(level) - 1.0f;
  std::int32_t power = Saturating::Add(CharacterData::GetBasicPwr(selectedChar),
                                       Saturating::Trunc(CharacterData::GetUpgradePwr(selectedChar) * levelsUp));
  std::int32_t hp = Saturating::Add(CharacterData::GetBasicHp(selectedChar),
                                    Saturating::Trunc(CharacterData::GetUpgradeHp(selectedChar) * levelsUp));
  hero->InitChar(power, hp, PropColor::none);
  hero->StopAllRoutines();
  hero->ResetAnim();
  // A revive cut short by the reset must not swallow the next stage's first end of hit.
  hero->revive = false;
  // The model is looked up again because this method can also be called without InitCharacter.
  if (CharAnimEvent* model = ShownModel()) model->ResetSummonAttack();
}

void PlayerController::ChangeInstance(std::int32_t num) {
  CharAnimEvent* model = ShownModel();
  // With no model on screen there is nothing to replace, and only the layer pass below runs.
  if (model && model->object()->name() != std::to_string(num)) {
    CharAnimEvent* shown = SwapModel(model, num);
    // The same pointer means SwapModel kept the old model, so the character needs no new set-up.
    if (shown != model) {
      if (myChar) myChar->SetTmpChar();
      if (shown) shown->InitCharAnimEvent();
    }
  }
  SetPlayerLayer();
}

void PlayerController::SetAttack(std::int32_t count, PropColor color) {
  attackCnt = count;
  PropColor foe = myChar ? myChar->GetEnemyColor() : PropColor::none;
  // A two-colour link without the enemy's colour, or a single colour, is stored unchanged. Without
  // myChar the foe is none.
  attackColor = CircleProperty::IsDual(color) && CircleProperty::IsContainedColor(color, foe) ? foe : color;
}

void PlayerController::StartTurn() {
  if (StageController::IsGameOver()) return;
  if (StageController::IsBeforeGame()) {
    InitCharacter();
    return;
  }
  // The stored attack is not cleared afterwards; it stays until the next SetAttack.
  if (StageController::IsPlayerAction() && myChar) myChar->AttackEnemy(attackCnt, attackColor);
}

void PlayerController::RecoverHP(std::int32_t per) {
  CharController* hero = myChar.get();
  if (!hero) return;
  // The sum is not capped here: at 220 of 250 HP, 20 percent adds 50 and SetHP receives 270.
  hero->SetHP(Saturating::Add(hero->HP(), Saturating::MulDiv(per, hero->MaxHP(), 100)));
  hero->ShowRecover();
}

void PlayerController::IncreaseMaxHP(std::int32_t per) { RecoverHP(per); }
