// The damage rules of CharController: dealing and taking hits, death, revive, the stage end a
// hit brings and the kill reports.
#include <algorithm>
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/buff_manager.h"
#include "battle/char_controller.h"
#include "battle/enemy_controller.h"
#include "battle/health_bar_controller.h"
#include "battle/stage_controller.h"
#include "battle/text_anim_player.h"
#include "battle/ui_anim_controller.h"
#include "core/buff_numbers.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "fx/hit_sfx_player.h"
#include "fx/object_pool_controller.h"
#include "fx/particle_player.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

using platform::Object;
using platform::Routine;
using platform::Vec3;
using platform::WaitRealSeconds;
using Velmora::Analytics::AnalyticsManager;
using Velmora::Analytics::AnalyticsEventNames;
using Velmora::Analytics::AnalyticsParamNames;

namespace {
constexpr std::int32_t kRecoverParticle = 16;

bool Held(std::int32_t buff) { return BuffManager::GetBuffLevel(buff) >= 1; }
// Rolls 0 to 99, so a chance tested as chance > roll holds for exactly that many of 100 values: 30
// passes on 0 to 29, 0 cannot pass, 100 cannot fail.
std::int32_t RollPercent() { return platform::Random::Range(0, 100); }
}  // namespace

// attPer and dmgPartial are both percentages, and a critical hit doubles the attack share before
// the power is applied. With m 1.5, share 120, critical, power 50 and partial 40: 240 × 50 / 100 =
// 120, × 40 × 0.01 = 48, × 1.5 = 72. Rounding happens once, at the very end.
std::int32_t CharController::HitDamage(float m, std::int32_t attPer, bool isCritical, std::int32_t attPower,
                                       float dmgPartial) {
  float x = static_cast<float>(isCritical ? Saturating::Mul(attPer, 2) : attPer) * static_cast<float>(attPower);
  x = x / 100.0f;
  x = x * dmgPartial;
  x = x * 0.01f;
  float raw = m * x;
  return Saturating::RoundHalfEven(static_cast<double>(raw));
}

// The enemy stays at a flat 100. For the hero the buffs add up instead of multiplying, and each
// float effect is truncated by itself: 12.9 and 5.9 with no wave bonus give 100 + 12 + 5 = 117,
// not 118.
std::int32_t CharController::GetAttPer() const {
  if (!IsPlayer()) return 100;
  std::int32_t a = Saturating::Add(100, BuffManager::GetSingleWaveBuffEffect(StageController::GetWaveNow()));
  a = Saturating::Add(a, Saturating::Trunc(BuffManager::GetBuffEffectNum(BuffNum::Attack)));
  return Saturating::Add(a, Saturating::Trunc(BuffManager::GetBuffEffectNum(BuffNum::AttackExtra)));
}

bool CharController::IsCri() const {
  // With neither buff held no random number is drawn. Otherwise both effects form one summed
  // chance for a single roll, so 10 and 15 give 25 in 100.
  if (!Held(BuffNum::Critical) && !Held(BuffNum::CriticalExtra)) return false;
  std::int32_t r = RollPercent();
  return BuffManager::GetBuffEffectNum(BuffNum::Critical) + BuffManager::GetBuffEffectNum(BuffNum::CriticalExtra) >
         static_cast<float>(r);
}

bool CharController::IsNormalHit(std::string_view hitType) const {
  return std::find(normalHitList.begin(), normalHitList.end(), hitType) != normalHitList.end();
}

// Finds the EnemyController on this combatant's own object, so the answer is false where there is
// none. GetHit has to store the new HP before asking, because IsAllEnemyDead reads it.
bool CharController::IsEnemyEnd() const {
  auto* side = object()->GetComponent<EnemyController>();
  return side && side->IsAllEnemyDead();
}

void CharController::HitEnemy(Vec3 pos, float dmgPartial, const std::string& hitType) {
  CharController* target = enemy.get();
  if (!target) return;
  float m = 1;
  // Only a special attack has a skillNum of 0 or more; normal hits keep m at 1. Skill 3 looks up
  // id 11003; a power of 250 gives m 2.5, and a SkillPower effect of 20 raises that to 2.5 × 120 /
  // 100 = 3.
  if (skillNum >= 0) {
    std::int32_t n = Saturating::Add(11000, skillNum);
    m = static_cast<float>(SkillData::GetPower(SaveDataObject::GetSkillUpgrade(n), n)) / 100.0f;
    if (Held(BuffNum::SkillPower)) m = m * (BuffManager::GetBuffEffectNum(BuffNum::SkillPower) + 100.0f) / 100.0f;
  }
  std::int32_t a = GetAttPer();
  bool c = IsCri();
  std::int32_t dmg = HitDamage(m, a, c, attPower, dmgPartial);

  // GetHit settles the target's side completely, death and stage end included, before anything
  // below runs. A dodge leaves the combo count, the extra circle roll, the sound and the particles
  // untouched.
  if (target->GetHit(dmg, hitType, attColor, c)) return;  // dodged

  hitCnt += 1;
  if (hitCnt > 0 && showHitCombo) UIAnimController::ShowCombo(hitCnt);
  if (IsPlayer() && Held(BuffNum::ExtraCircle)) {
    std::int32_t r = RollPercent();
    if (BuffManager::GetBuffEffectNum(BuffNum::ExtraCircle) > static_cast<float>(r)) {
      StageController::GetExtraCircle();
      BuffManager::PopBuffIcon(BuffNum::ExtraCircle);
    }
  }
  platform::Quat rotation = transform().rotation();
  // A special attack's "NR" hits look and sound like normal ones and keep the combo count running.
  // Its other hits use effects indexed from 0, hence skillNum - 1, and restart the count after
  // this hit has been counted and shown.
  if (skillNum < 0 || hitType == "NR") {
    HitSfxPlayer::PlayBasicHit();
    ParticlePlayer::PlayBasicHitParticle(pos, rotation);
  } else {
    HitSfxPlayer::PlaySkillHit(skillNum - 1);
    ParticlePlayer::PlayHitParticle(skillNum - 1, pos, rotation);
    hitCnt = 0;
  }
}

// The order decides the number: colour doubling, then the hero's damage cut, then the dodge, which
// overrides both with 0. A cut of 10 on 33 damage gives 29.7, truncated to 29.
bool CharController::GetHit(std::int32_t getDmg, const std::string& hitType, PropColor atbColor, bool isCritical) {
  std::string type = hitType;
  bool dodged = false;
  if (color == atbColor) getDmg = Saturating::Mul(getDmg, 2);
  if (IsPlayer()) {
    if (Held(BuffNum::DamageCut))
      getDmg = Saturating::Trunc((100.0f - BuffManager::GetBuffEffectNum(BuffNum::DamageCut)) *
                                 static_cast<float>(getDmg) / 100.0f);
    if (Held(BuffNum::Dodge)) {
      std::int32_t r = RollPercent();
      if (BuffManager::GetBuffEffectNum(BuffNum::Dodge) > static_cast<float>(r)) {
        type = "dodge";
        getDmg = 0;
        dodged = true;
      }
    }
  }
  SetHitAnim(type);
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds cross. Only HP is clamped: a hit of 70 on 20 HP leaves 0, while the number and the
  // bar still receive 70.
  hpNow = std::clamp(Saturating::Sub(hpNow, getDmg), 0, std::max(0, MaxHP()));
  ShowDamage(getDmg, color == atbColor ? color : PropColor::none, isCritical);
  if (hpBar) hpBar->GetDamage(getDmg);

  // Judged on the type after the dodge check, so a dodged hit is looked up as "dodge" and not as
  // the type that was thrown.
  bool finishing = !IsNormalHit(type);
  CharController* attacker = enemy.get();
  // Taken before the stage end clears the buffs, which would lower MaxHP under a full bar.
  bool attackerUnhurt = attacker && attacker->hpNow == attacker->MaxHP();
  // Both are read back from the stage controller after the result is set. As the block below is
  // entered only while the game is not over, a later hit cannot raise either of them again.
  bool won = false, lost = false;
  // HP stays at 0 under further hits, so they come through here as well. That is how a last enemy
  // killed in mid-combo still wins the stage: the killing hit is not a finishing one, but the
  // combo's finishing hit arrives later and is.
  if (hpNow < 1 && !StageController::IsGameOver()) {
    if (IsPlayer()) {
      if (BuffManager::GetBuffLevel(BuffNum::Revive) == 1) {
        // Set before the routine starts, as the attack that brought HP to 0 still has its end of
        // hit to come. ReviveRoutine clears it about 2 real seconds later.
        revive = true;
        platform::Log::Info("CharController revive : True");
        BuffManager::SetBuffUsed(BuffNum::Revive);
        BuffManager::ShowActiveBuffUI(BuffNum::Revive);
        StartRoutine(ReviveRoutine());
      } else {
        AnalyticsManager::Log(AnalyticsEventNames::PlayerDeath, AnalyticsParamNames::StageId,
                              static_cast<std::int64_t>(StageController::CurrentPlayingStageId),
                              AnalyticsParamNames::WaveNum, static_cast<std::int64_t>(StageController::GetWaveNow()),
                              AnalyticsParamNames::DeathCause, "hp_zero");
        StageController::SetGameLoss();
        lost = StageController::IsGameOver();
      }
    } else if (IsEnemyEnd() && finishing) {
      StageController::SetGameWin();
      HitEnd();
      won = StageController::IsGameOver();
    }
  }
  // The hit that ended the stage, of whatever type, ends it on screen too; later hits do not.
  if (won || lost) StageController::ShowStageEnd(won, attackerUnhurt);
  // Separate from the win check, so enemies with others still queued behind them count too. A kill
  // in mid-combo is reported at the finishing hit, and killReported stops further hits on the body
  // from counting it twice.
  if (!IsPlayer() && hpNow <= 0 && finishing && !killReported) {
    killReported = true;
    ReportKill();
  }
  return dodged;
}

void CharController::ReportKill() {
  SaveDataObject::AddDailyQuestCount(DailyQuestId::DefeatEnemies, 1);
  AnalyticsManager::Log(AnalyticsEventNames::EnemyKilled, AnalyticsParamNames::StageId,
                        static_cast<std::int64_t>(StageController::CurrentPlayingStageId), AnalyticsParamNames::SkillNum,
                        static_cast<std::int64_t>(skillNum));
  AnalyticsManager::IncrementUserStat("enemies_killed", 1);
}

// A missing template, instance or player just drops the number; the hit itself stands. Damage 0
// reads "DODGE" and is not shown as critical.
void CharController::ShowDamage(std::int32_t dmg, PropColor atr, bool isCritical) {
  if (!dmgText) return;
  Object* number = ObjectPoolController::GetInstance(dmgText);
  if (!number) return;
  if (dmgTextLoc) number->transform().SetPosition(dmgTextLoc->transform().position());
  auto* player = number->GetComponent<TextAnimPlayer>();
  if (!player) return;
  bool critical = dmg > 0 && isCritical;
  player->SetDmgNumber(dmg != 0 ? std::to_string(dmg) : "DODGE");
  player->Rise(atr, critical);
}

// per is a share of the buffed maximum, not of the HP lost: 50 at a maximum of 230 adds 115, and
// from 200 HP the result stops at 230. The bar is not touched here, so ShowRecover has to follow.
void CharController::RecoverHP(std::int32_t per) {
  std::int32_t max = MaxHP();
  hpNow = std::clamp(Saturating::Add(hpNow, Saturating::MulDiv(per, max, 100)), 0, std::max(0, max));
}

void CharController::ShowRecover() {
  ParticlePlayer::PlayExtraParticle(kRecoverParticle, object());
  if (hpBar) hpBar->SetHP(hpNow);
}

// Real time, so that slow motion does not stretch it.
Routine CharController::ReviveRoutine() {
  co_await WaitRealSeconds(1.5f);
  // HP and bar are restored half a second before the revive clip is triggered, so the hero is
  // already above 0 HP when it gets up.
  RecoverHP(50);
  ShowRecover();
  co_await WaitRealSeconds(0.5f);
  ModelTrigger("revive");
  // Nothing later may be swallowed when the revive clip ends without an end of hit.
  revive = false;
}
