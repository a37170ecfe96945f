// The battle character: one on the hero's object and one on the enemy's (reused for every enemy
// of the stage). It holds the combatant's stats and HP, runs to the attack point and home,
// plays the combo and special attacks, deals and takes hits, and reports the end of its action
// to the stage controller, which flips the turn once both combatants have reported.
//
// The model lies under the child "PosAnim"; its root carries the model animator `anim` and the
// children "DmgTxtLoc" (damage numbers, turn marker) and "OnTarget" (where hits aim). The
// position animator `posAnim` sits on this component's own object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/char_info.h"
#include "core/prop_color.h"
#include "platform/anim/animator.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

class HealthBarController;

class CharController : public platform::Component {
  PLATFORM_COMPONENT(CharController)

 public:
  // --- fields, in the order designers and the battle know them
  platform::Handle<platform::Animator> anim;      // the model's animator (first under "PosAnim")
  platform::Handle<platform::Animator> posAnim;   // the animator on this object: whole-body moves
  platform::Vec3 charInitPos{};                   // home: the world position at creation
  std::shared_ptr<platform::Template> dmgText;    // floating damage number (designer)
  std::shared_ptr<platform::Template> turnArrow;  // turn marker with the trigger "blink" (designer)
  platform::Handle<CharController> enemy;         // the opponent (designer)
  platform::Vec3 attackPoint{};                   // where attacks are made: the world origin
  platform::Handle<HealthBarController> hpBar;    // this combatant's HP bar (designer)
  std::int32_t maxHP = 0;                         // maximum HP before buffs
  std::int32_t hpNow = 0;                         // current HP, 0 to MaxHP()
  std::int32_t attPower = 0;                      // attack power
  PropColor color = PropColor::none;              // hero none; an enemy Red, Blu or Yel
  platform::Handle<platform::Object> dmgTextLoc;  // the model's child "DmgTxtLoc"
  float moveSpeed = 10;                           // a run lasts 1 / moveSpeed s of game time
  bool onMoving = false;                          // a run to the attack point or home is under way
  std::int32_t skillNum = -1;                     // 1-based skill index of the special attack; -1 otherwise
  PropColor attColor = PropColor::Red;            // colour of the hero's current attack
  bool showHitCombo = false;                      // landed hits go to the combo counter
  std::int32_t hitCnt = 0;                        // landed hits for the combo counter
  bool revive = false;                            // a revive started; its end of hit is still due
  std::vector<std::string> normalHitList;         // mid-combo hit types; all others finish
  bool killReported = false;                      // this enemy's death was counted already

  // --- stats
  // maxHP raised by the maximum-HP buffs, in integers on the truncated buff sum.
  std::int32_t MaxHP() const;
  std::int32_t HP() const { return hpNow; }
  // Stores hp clamped to 0 … MaxHP().
  void SetHP(std::int32_t hp);

  // --- set-up
  void InitChar(std::int32_t pwr, std::int32_t hp, PropColor atb);
  // The first enemy of a stage: its stats, and its model put at the local origin.
  void InitChar(const CharInfo& charInfo);
  // Re-binds the model animator after a model swap without new stats.
  void SetTmpChar();
  // Idle on both animators, not moving, at home. Callers stop this component's routines first.
  void ResetAnim();
  void EnterNewCharacter();

  // --- actions
  // The enemy's attack: run in, and a down-attack 0.3 s later.
  void AttackEnemy();
  // The hero's attack: run in, `count` normal attacks, then the special attack of the skill
  // equipped for `color`.
  void AttackEnemy(std::int32_t count, PropColor color);
  // Reports both combatants to the turn hand-over at once, self first.
  void ForceEndTurnNow();
  PropColor GetEnemyColor() const;
  bool IsPlayer() const;

  // --- end of an action
  // End of an attack: the opponent goes home 0.4 s later, this combatant 0.28 s after that.
  // The first call on the hero after a revive started is absorbed.
  void HitEnd();
  // Idle (while alive) and run home; reports when home.
  void BackToPosition();
  void GetLastHit();

  // --- animation vocabulary
  void SetHitAnim(const std::string& hitType);
  void SetAnim(const std::string& action);
  // The world position of the model's "OnTarget", where hits aim; the combatant's own without one.
  platform::Vec3 MidlePos() const;
  // That child, or the combatant's own object.
  platform::Object* MidlePosObj() const;

  // --- clip events of the position clips
  void ForceEndTurn();
  void SetEnemyLastHit();
  void ShowMyTurn();
  void ShowCombo(std::int32_t cnt);

  // --- damage (char_damage.cpp)
  // One hit on the opponent at world position pos; dmgPartial is the hit's share in percent.
  void HitEnemy(platform::Vec3 pos, float dmgPartial, const std::string& hitType);
  // Applies a hit to this combatant; true when it was dodged.
  bool GetHit(std::int32_t getDmg, const std::string& hitType, PropColor atbColor, bool isCritical);
  std::int32_t GetAttPer() const;
  bool IsCri() const;
  void ShowDamage(std::int32_t dmg, PropColor atr, bool isCritical);
  bool IsEnemyEnd() const;
  bool IsNormalHit(std::string_view hitType) const;
  void RecoverHP(std::int32_t per);
  void ShowRecover();

  // --- the rules as numbers
  // The wait after normal attack i of a combo: 0.3 s shrinking to 0.09 s from the ninth on.
  static float ComboWait(std::int32_t i);
  // A hit's damage: m × the attack share of the power, rounded half to even.
  static std::int32_t HitDamage(float m, std::int32_t attPer, bool isCritical, std::int32_t attPower,
                                float dmgPartial);
  // True for the skill indices whose special attack also moves the whole combatant.
  static bool IsAttackPosMove(std::int32_t type);

  // The kill's reports: quest 14001, the "enemy_killed" event and the kill counter.
  void ReportKill();

  void VisitFields(platform::FieldVisitor& v) override;
  // The clip events that reach it.
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnCreate() override;

 private:
  std::int32_t GetRandNum(std::string_view paramName, std::int32_t maxIdxNum) const;
  static std::int32_t GetRandomInt(std::int32_t min, std::int32_t max, std::int32_t exclusiveNum);
  std::int32_t GetActIdx(std::int32_t count, PropColor color) const;
  void StartApproach();

  platform::Routine RunToAttackPoint();
  platform::Routine RunHome();
  platform::Routine ComboAttack(std::int32_t count);
  platform::Routine DelayedDownAttack();
  platform::Routine DelayedHitEnd();
  platform::Routine DelayedEndTurn();
  platform::Routine ReviveRoutine();

  void ModelTrigger(std::string_view name);
  void ModelInt(std::string_view name, std::int32_t value);
  void PosTrigger(std::string_view name);
  void PosInt(std::string_view name, std::int32_t value);
};
