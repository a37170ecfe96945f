/*
 * Runs one combatant through its turns: health, the run to the opponent and back, the combo with
 * its closing special attack, and the report to StageController that the action is over. Two
 * animators work side by side, posAnim on this object and anim on the model below "PosAnim", and
 * InitChar has to find both before an attack can be seen. The runs share onMoving, which keeps a
 * second one from starting. Most steps are timed routines, so their waits set the order in which
 * the two sides act.
 */
#include "battle/char_controller.h"

#include <algorithm>

#include "battle/buff_manager.h"
#include "battle/char_pos_anim_event.h"
#include "battle/health_bar_controller.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "battle/ui_anim_controller.h"
#include "core/buff_numbers.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

using platform::Animator;
using platform::NextFrame;
using platform::Object;
using platform::Routine;
using platform::Time;
using platform::Vec3;
using platform::WaitSeconds;

PLATFORM_REGISTER_COMPONENT(CharController)

namespace {
}  // namespace

void CharController::VisitFields(platform::FieldVisitor& v) {
  v.Field("dmgText", dmgText);
  v.Field("turnArrow", turnArrow);
  v.Field("enemy", enemy);
  v.Field("hpBar", hpBar);
  v.Field("moveSpeed", moveSpeed);
}

void CharController::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("ForceEndTurn", &CharController::ForceEndTurn)
      .Method("SetEnemyLastHit", &CharController::SetEnemyLastHit)
      .Method("ShowMyTurn", &CharController::ShowMyTurn)
      .Method("ShowCombo", &CharController::ShowCombo);
}

void CharController::OnCreate() {
  // Taken at creation, before any run, because both runs, InitChar and ResetAnim use it as the
  // home position.
  charInitPos = transform().position();
  attackPoint = Vec3{0, 0, 0};
}

// ---------------------------------------------------------------- stats

std::int32_t CharController::MaxHP() const {
  float sum = BuffManager::GetBuffEffectNum(BuffNum::MaxHp) + BuffManager::GetBuffEffectNum(BuffNum::MaxHpExtra);
  // The two percentages are added before truncation, so their fractions count together: 7.5 and
  // 7.5 give 15, not 14. A base of 1000 then becomes 1000 * 115 / 100 = 1150.
  const std::int32_t p = Saturating::Trunc(sum);
  return Saturating::MulDiv(maxHP, Saturating::Add(p, 100), 100);
}

// The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow. With
// a maximum of 1150, 1300 is stored as 1150 and -20 as 0.
void CharController::SetHP(std::int32_t hp) { hpNow = std::clamp(hp, 0, std::max(0, MaxHP())); }

// ---------------------------------------------------------------- set-up

void CharController::InitChar(std::int32_t pwr, std::int32_t hp, PropColor atb) {
  attPower = pwr;
  color = atb;
  maxHP = hp;
  // Starts at the base value directly, not through SetHP, so buff percentages play no part here.
  hpNow = hp;
  killReported = false;
  if (hpBar) hpBar->InitHpBar(hp, hp < 10001 ? 100 : 1000);
  posAnim = object()->GetComponent<Animator>();
  SetTmpChar();
  transform().SetPosition(charInitPos);
  normalHitList = {"NR", "SN", "FT", "N1", "N2", "N3"};
}

void CharController::InitChar(const CharInfo& charInfo) {
  InitChar(charInfo.pwr, charInfo.hp, charInfo.atrColor);
  // Clears the model's own offset and turn so that it sits exactly on its parent; without an
  // instance only the stats are set.
  if (Object* model = charInfo.instObject.get()) {
    model->transform().SetLocalPosition(Vec3{0, 0, 0});
    model->transform().SetLocalRotation(platform::Quat{});
  }
}

// Has to run again whenever the model changes, since anim and dmgTextLoc point into it. The search
// starts at "PosAnim" and not at this object, whose own animator is posAnim. With no holder both
// become null, and the model helpers then do nothing.
void CharController::SetTmpChar() {
  if (auto* events = object()->GetComponent<CharPosAnimEvent>()) events->InitPosAnimEvent();
  Object* holder = object()->Find("PosAnim");
  anim = holder ? holder->GetComponentInChildren<Animator>() : nullptr;
  dmgTextLoc = anim ? anim->object()->Find("DmgTxtLoc") : nullptr;
}

void CharController::ResetAnim() {
  ModelTrigger("idle");
  PosTrigger("idle");
  onMoving = false;
  transform().SetPosition(charInitPos);
}

void CharController::EnterNewCharacter() { PosTrigger("enter"); }

// ---------------------------------------------------------------- runs

void CharController::StartApproach() {
  // Only x decides whether there is a way to go. The onMoving test keeps two routines from writing
  // the position in turn.
  if (transform().position().x != attackPoint.x && !onMoving) StartRoutine(RunToAttackPoint());
}

Routine CharController::RunToAttackPoint() {
  onMoving = true;
  float t = 0;
  for (;;) {
    if (transform().position().x == attackPoint.x) {
      transform().SetPosition(attackPoint);
      onMoving = false;
      co_return;
    }
    // The blend starts from charInitPos, so the first step places the combatant there wherever it
    // stood. t grows by moveSpeed per second and is capped at 1: at a speed of 4 the run takes
    // about a quarter of a second, whatever the distance.
    transform().SetPosition(Vec3::Lerp(charInitPos, attackPoint, std::min(t, 1.0f)));
    t += Time::deltaTime() * moveSpeed;
    co_await NextFrame{};
  }
}

Routine CharController::RunHome() {
  onMoving = true;
  float t = 0;
  for (;;) {
    if (transform().position().x == charInitPos.x) {
      // onMoving stays true through this pause, so no new approach can start during it. The flag
      // is cleared before the report, so a turn that begins in answer to it can run at once.
      co_await WaitSeconds(0.5f);
      transform().SetPosition(charInitPos);
      onMoving = false;
      StageController::SetEndAction(this);
      co_return;
    }
    transform().SetPosition(Vec3::Lerp(attackPoint, charInitPos, std::min(t, 1.0f)));
    t += Time::deltaTime() * moveSpeed;
    co_await NextFrame{};
  }
}

// ---------------------------------------------------------------- attacks

void CharController::AttackEnemy() {
  StartApproach();
  StartRoutine(DelayedDownAttack());
}

Routine CharController::DelayedDownAttack() {
  co_await WaitSeconds(0.3f);
  ModelTrigger("downAttack");
  // The upper bound is exclusive, so this draws 0 to 3.
  ModelInt("actIdx", platform::Random::Range(0, 4));
}

void CharController::AttackEnemy(std::int32_t count, PropColor attackColor) {
  skillNum = -1;
  attColor = attackColor;
  StartApproach();
  StartRoutine(ComboAttack(count));
  if (count > 15) SaveDataObject::AddDailyQuestCount(DailyQuestId::Combo15, 1);
}

float CharController::ComboWait(std::int32_t i) {
  // The pause shrinks in equal steps over the first eight attacks: 0.3 s at i = 0, 0.195 s at i =
  // 4, and 0.09 s from i = 8 on.
  float k = std::min(1.0f, static_cast<float>(i) * 0.125f);
  return 0.3f + (-0.21f) * k;
}

bool CharController::IsAttackPosMove(std::int32_t type) {
  // Tested before the shift, because shifting by a negative or too large amount is undefined.
  if (type < 0 || type > 16) return false;
  // Each bit stands for one type; the mask answers true for 3, 10 and 12 to 16.
  return ((0x1F408u >> type) & 1u) != 0;
}

Routine CharController::ComboAttack(std::int32_t count) {
  skillNum = -1;
  showHitCombo = true;
  co_await WaitSeconds(0.2f);
  // Drawn from 0 to 7 while the attacks use 0 to 5, so a 6 or 7 leaves the first attack free of
  // any exclusion.
  std::int32_t prev = platform::Random::Range(0, 8);
  // A count of 0 or less plays no normal attacks and goes on to the special attack after the
  // waits.
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t actIdx = GetRandomInt(0, 6, prev);
    prev = actIdx;
    ModelTrigger("normalAttack");
    ModelInt("actIdx", actIdx);
    co_await WaitSeconds(ComboWait(i));
  }
  co_await WaitSeconds(0.4f);
  showHitCombo = false;
  std::int32_t s = GetActIdx(0, attColor);
  // GetActIdx has already taken off 11000, so this catches only values that are still large. A
  // selected 11012 arrives as 12 and stays; 22012 arrives as 11012 and becomes 12 here.
  if (s > 1000) s = Saturating::Sub(s, 11000);
  // skillNum was -1 during the normal attacks and takes the real index before the special's
  // triggers, so it tells the two phases apart.
  skillNum = s;
  if (IsAttackPosMove(s)) {
    PosTrigger("attack");
    PosInt("posIdx", s);
  }
  ModelTrigger("specialAttack");
  ModelInt("actIdx", s);
}

std::int32_t CharController::GetActIdx(std::int32_t /*count*/, PropColor skillColor) const {
  return Saturating::Sub(SaveDataObject::GetSelectedSkills().Get(skillColor, 0), 11000);
}

std::int32_t CharController::GetRandNum(std::string_view paramName, std::int32_t maxIdxNum) const {
  std::int32_t current = anim ? anim->GetInteger(paramName) : 0;
  std::int32_t r;
  // Redraws until the value differs from the animator's current one, so a reaction does not
  // repeat. With a single choice the repeat is accepted, or the loop would not end. Without a
  // model the current value counts as 0.
  do {
    r = platform::Random::Range(0, maxIdxNum);
  } while (r == current && maxIdxNum > 1);
  return r;
}

std::int32_t CharController::GetRandomInt(std::int32_t min, std::int32_t max, std::int32_t exclusiveNum) {
  std::int32_t r;
  // With 0, 6 and an exclusion of 4 this yields 0 to 3 or 5. A range one wide returns its only
  // value even if that is the excluded one.
  do {
    r = platform::Random::Range(min, max);
  } while (r == exclusiveNum && max - min > 1);
  return r;
}

// Reports both sides as finished at once, with no waits, poses or run home, unlike ForceEndTurn.
void CharController::ForceEndTurnNow() {
  StageController::SetEndAction(this);
  StageController::SetEndAction(enemy.get());
}

PropColor CharController::GetEnemyColor() const { return enemy ? enemy->color : PropColor::none; }

bool CharController::IsPlayer() const { return object()->GetComponent<PlayerController>() != nullptr; }

// ---------------------------------------------------------------- end of an action

void CharController::HitEnd() {
  // A pending revive uses up one hit end: the flag is cleared and nobody is sent home by this
  // call. The next one goes through as usual.
  if (IsPlayer() && revive) {
    revive = false;
    return;
  }
  StartRoutine(DelayedHitEnd());
}

Routine CharController::DelayedHitEnd() {
  co_await WaitSeconds(0.4f);
  // The opponent starts back 0.4 s after the hit end and this combatant at 0.68 s. Each side's own
  // BackToPosition leads to its own report.
  if (enemy) enemy->BackToPosition();
  co_await WaitSeconds(0.28f);
  BackToPosition();
}

void CharController::BackToPosition() {
  // At 0 health the idle triggers are held back so the fallen pose stays, but the way home and the
  // report still follow, or the turn would wait for this side.
  if (hpNow > 0) {
    ModelTrigger("idle");
    PosTrigger("idle");
  }
  if (transform().position().x != charInitPos.x && !onMoving) {
    StartRoutine(RunHome());
  } else {
    // A combatant already at home starts no run, and so no RunHome would report for it; the report
    // is made here at once.
    onMoving = false;
    StageController::SetEndAction(this);
  }
}

void CharController::ForceEndTurn() { StartRoutine(DelayedEndTurn()); }

// Measured from the start: own return at 0.2 s, the opponent's last reaction at 0.3 s, the
// opponent's end of action at 1.2 s.
Routine CharController::DelayedEndTurn() {
  co_await WaitSeconds(0.2f);
  BackToPosition();
  co_await WaitSeconds(0.1f);
  if (enemy) enemy->GetLastHit();
  co_await WaitSeconds(0.9f);
  StageController::SetEndAction(enemy.get());
}

void CharController::SetEnemyLastHit() {
  if (enemy) enemy->GetLastHit();
}

void CharController::GetLastHit() {
  // "DS" goes through the model table in SetHitAnim, which sets actIdx to -1 and fires "down".
  if (hpNow <= 0) SetHitAnim("DS");
  else ModelTrigger("idle");
}

void CharController::ShowMyTurn() {
  if (!turnArrow) return;
  Object* arrow = ObjectPoolController::GetInstance(turnArrow);
  if (!arrow) return;
  // Without a text anchor the arrow still blinks, at the position it came with.
  if (dmgTextLoc) arrow->transform().SetPosition(dmgTextLoc->transform().position());
  if (auto* a = arrow->GetComponent<Animator>()) a->SetTrigger("blink");
}

void CharController::ShowCombo(std::int32_t cnt) { UIAnimController::ShowCombo(cnt); }

// ---------------------------------------------------------------- animation vocabulary

void CharController::ModelTrigger(std::string_view name) {
  if (anim) anim->SetTrigger(name);
}
void CharController::ModelInt(std::string_view name, std::int32_t value) {
  if (anim) anim->SetInteger(name, value);
}
void CharController::PosTrigger(std::string_view name) {
  if (posAnim) posAnim->SetTrigger(name);
}
void CharController::PosInt(std::string_view name, std::int32_t value) {
  if (posAnim) posAnim->SetInteger(name, value);
}

void CharController::SetHitAnim(const std::string& hitType) {
  struct PosReaction {
    const char* type;
    const char* trigger;
    std::int32_t posIdx;  // -1: no posIdx
  };
  static constexpr PosReaction kPos[] = {{"F1", "fly", 0},  {"F2", "fly", 1},   {"W1", "wall", 0},
                                         {"W2", "wall", 1}, {"FT", "float", -1}, {"FA", "fall", -1}};
  // Codes that move the body are tried first and return, so they leave the model animator alone.
  // "F2" fires "fly" with posIdx 1; "FT" fires "float" and leaves posIdx as it was.
  for (const auto& r : kPos)
    if (hitType == r.type) {
      PosTrigger(r.trigger);
      if (r.posIdx >= 0) PosInt("posIdx", r.posIdx);
      return;
    }

  struct ModelReaction {
    const char* type;
    std::int32_t actIdx;  // kRandomHit / kRandomDown: drawn
    const char* trigger;
  };
  // Markers that are replaced before anything reaches the animator, so they must differ from every
  // real actIdx in the table.
  constexpr std::int32_t kRandomHit = 100, kRandomDown = 101;
  static constexpr ModelReaction kModel[] = {
      {"NR", kRandomHit, "hit"}, {"SN", kRandomHit, "hit"}, {"N1", 1, "hit"},  {"N2", 2, "hit"},
      {"DF", 4, "down"},         {"DB", 5, "down"},         {"AF", 6, "down"}, {"AB", 7, "down"},
      {"DS", -1, "down"},        {"ND", kRandomDown, "down"}};
  for (const auto& r : kModel)
    if (hitType == r.type) {
      std::int32_t idx = r.actIdx;
      // "NR" and "SN" draw 0 to 3 but not the current index; "ND" draws from the same range and
      // may repeat.
      if (idx == kRandomHit) idx = GetRandNum("actIdx", 4);
      else if (idx == kRandomDown) idx = platform::Random::Range(0, 4);
      ModelInt("actIdx", idx);
      ModelTrigger(r.trigger);
      return;
    }
  // A code in neither table is used as the trigger name itself.
  ModelTrigger(hitType);
}

void CharController::SetAnim(const std::string& action) {
  if (action == "IDL") {
    PosTrigger("idle");
    ModelTrigger("idle");
    return;
  }
  if (action == "RUN") return ModelTrigger("dash");
  if (action == "NXT") return ModelTrigger("next");
  struct Code {
    const char* code;
    std::int32_t actIdx;  // -1: drawn from 0 … 3
    const char* trigger;
  };
  static constexpr Code kCodes[] = {{"FLY", 0, "special"}, {"FLT", 4, "hit"},  {"DWN", -1, "down"},
                                    {"DFC", 4, "down"},    {"DFB", 5, "down"}, {"DBD", 6, "down"},
                                    {"DBB", 7, "down"}};
  // Unlike SetHitAnim, a code that is not in the table changes nothing.
  for (const auto& c : kCodes)
    if (action == c.code) {
      ModelInt("actIdx", c.actIdx < 0 ? platform::Random::Range(0, 4) : c.actIdx);
      ModelTrigger(c.trigger);
      return;
    }
}

// Without a model (or its "OnTarget") the combatant itself is the centre: hits and aims still
// find a point.
Object* CharController::MidlePosObj() const {
  Object* target = anim ? anim->object()->Find("OnTarget") : nullptr;
  return target ? target : object();
}

// MidlePosObj falls back to this object when there is no target node, so its result is used
// without a null test.
Vec3 CharController::MidlePos() const { return MidlePosObj()->transform().position(); }
