/*
 * Keeps the buffs collected in a stage and decides when an offer may add to them. GetReady builds
 * the pool, OpenOffer draws candidates from it, and a button pick or an ad reward ends in
 * GrantBuffEffects, which raises levels in the shared map. offerOpen_, isSelecting and
 * offerSerial_ together decide whether a take still counts. Init has to run before the first
 * offer, because the pool is empty until then.
 */
#include "battle/buff_manager.h"

#include <algorithm>

#include "ads/adcove_ads_manager.h"
#include "battle/stage_controller.h"
#include "core/buff_data.h"
#include "core/buff_numbers.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/util.h"
#include "platform/anim/animator.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

PLATFORM_REGISTER_COMPONENT(BuffManager)

platform::Handle<BuffManager> BuffManager::bf;

void BuffManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("candidateBuffs", candidateBuffs);
  v.Field("adcoveAdsManager", adcoveAdsManager);
  v.Field("selectBuffUI", selectBuffUI);
  v.Field("selectBuffShow", selectBuffShow);
  v.Field("buttonGetAllBuff", buttonGetAllBuff);
  v.Field("collectedBuffUI", collectedBuffUI);
  v.Field("buffIconShow", buffIconShow);
}

void BuffManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("SelectBuff", &BuffManager::SelectBuff);
  m.Method("RequestGrantAllBuffsViaRewardedAd", &BuffManager::RequestGrantAllBuffsViaRewardedAd);
}

// ---------------------------------------------------------------- lifecycle

void BuffManager::OnCreate() {
  // A component that does not win the claim on bf stops here and does not go on to look up the ads
  // manager.
  if (!platform::ClaimKeptInstance(bf, this, {.removeComponentOnly = true})) return;
  Ads();
}

void BuffManager::OnStart() {
  // Each icon sits at its number's place, so a table with a gap still finds the right ones.
  buffSprites.clear();
  for (std::int32_t number : BuffData::GetAllNum()) {
    // Turns a buff number into a list place: 13001 becomes 0 and 13012 becomes 11, whose file
    // number is 12 again. Numbers below the first are skipped, since a negative index cast to
    // size_t would ask for a huge list. Places that the table leaves out stay null.
    const std::int32_t index = number - BuffNum::First;
    if (index < 0) continue;
    if (buffSprites.size() <= static_cast<std::size_t>(index)) buffSprites.resize(static_cast<std::size_t>(index) + 1);
    buffSprites[static_cast<std::size_t>(index)] =
        platform::Resources::Load<platform::Sprite>("Sprites/Buffs/Buff" + Util::GetTwoDigits(index + 1));
  }
  if (selectBuffUI) {
    if (auto* icon = selectBuffUI->Find<platform::RectTransform>("ButtonBuff02/LvIcon02")) midlePos = icon->anchoredPosition();
  }
}

AdcoveAdsManager* BuffManager::Ads() {
  // Looked up again on each call while the handle is empty, so an ads manager that appears later
  // is still found. The result may be null, and the callers test for it.
  if (!adcoveAdsManager) adcoveAdsManager = AdcoveAdsManager::Instance;
  return adcoveAdsManager.get();
}

std::shared_ptr<platform::Sprite> BuffManager::IconOf(std::int32_t n) const {
  const std::int32_t index = n - BuffNum::First;
  if (index < 0 || static_cast<std::size_t>(index) >= buffSprites.size()) return nullptr;
  return buffSprites[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- lookups

std::int32_t BuffManager::GetBuffLevel(std::int32_t n) {
  if (!bf || !bf->collectedBuffs) return 0;
  return bf->collectedBuffs->Get(n, 0);
}

float BuffManager::GetBuffEffectNum(std::int32_t n) {
  std::int32_t level = GetBuffLevel(n);
  // Level 0 is answered here, so the effect table is not asked for a level that was not collected.
  return level > 0 ? BuffData::GetEffectNum(n, level) : 0.0f;
}

std::shared_ptr<BuffManager::BuffMap> BuffManager::GetCollectedBuffs() {
  if (!bf) return std::make_shared<BuffMap>();
  if (!bf->collectedBuffs) bf->collectedBuffs = std::make_shared<BuffMap>();
  return bf->collectedBuffs;
}

std::int32_t BuffManager::GetSingleWaveBuffEffect(std::int32_t waveNow) {
  if (!bf || GetBuffLevel(BuffNum::WaveAttack) < 1) return 0;
  const std::int32_t* wave = bf->singleWaveBuff.Find(BuffNum::WaveAttack);
  // The bonus counts only in the wave noted when it was granted: taken in wave 5, it reads its
  // effect for 5 and 0 for 6, although the level stays collected. Taking it again notes the newer
  // wave.
  if (!wave || *wave != waveNow) return 0;
  return Saturating::Trunc(GetBuffEffectNum(BuffNum::WaveAttack));
}

void BuffManager::SetBuffUsed(std::int32_t n) {
  if (!bf || !bf->collectedBuffs) return;
  // Find is used instead of operator[] so that an uncollected buff is not added by mistake. The
  // raise has no upper limit; GetSelectableBuffs stops offering a buff at or past its maximum.
  if (std::int32_t* level = bf->collectedBuffs->Find(n)) *level += 1;
}

// ---------------------------------------------------------------- the stage controller's calls

void BuffManager::Init() {
  if (!bf) return;
  // Emptied in place: the board may already hold the map.
  GetCollectedBuffs()->clear();
  bf->singleWaveBuff.clear();
  bf->buffSets.clear();
  // The slot refresh waits one frame and is skipped while the object is inactive; the pool below
  // is built either way.
  if (bf->object()->activeInHierarchy()) bf->StartRoutine(bf->RefreshSlotsNextFrame());
  GetReady();
}

platform::Routine BuffManager::RefreshSlotsNextFrame() {
  co_await platform::NextFrame{};
  SetSelectedBuff();
}

void BuffManager::GetReady() {
  if (!bf) return;
  // Up to stage 30 the pool takes types up to 29, from stage 31 on types up to 39. Clearing the
  // pool first keeps a repeated call from listing a buff twice.
  const std::int32_t maxType = SaveDataObject::GetStageToPlay() <= 30 ? 29 : 39;
  bf->buffSets.clear();
  for (std::int32_t number : BuffData::GetAllNum())
    if (BuffData::GetTypeNum(number) <= maxType) bf->buffSets.push_back(number);
}

void BuffManager::BuffSelectStart() {
  if (bf) bf->OpenOffer();
}

void BuffManager::OpenOffer() {
  const std::int32_t stage = SaveDataObject::GetStageToPlay();
  // The take-all allowance belongs to a stage number: once used it stays used for later offers
  // with that number, and the first offer with another number restores it.
  if (stage != _allBuffOfferStage) {
    _allBuffOfferStage = stage;
    _allBuffOfferConsumedThisStage = false;
  }
  // The offer holds exactly what was drawn: an earlier offer's buffs never linger in it.
  candidateBuffs = GetThreeBuffs(GetSelectableBuffs());
  // Counted up before the offer opens, so a reward requested for an earlier offer no longer
  // matches.
  ++offerSerial_;
  offerOpen_ = true;
  SetAllBuffOfferVisible();
  ShowCollectedBuffs(true);
  for (int i = 0; i < kOfferSize; ++i) SetCandidateBuff(i);
  TriggerOffer("show");
  isSelecting = false;
  PreloadRewardedForBuffOffer();
}

void BuffManager::SetAllBuffOfferVisible() {
  // The random value is drawn last and only when the stage and allowance tests pass, so a refused
  // offer does not advance the engine random here.
  const bool visible = SaveDataObject::GetStageToPlay() >= 1 && !_allBuffOfferConsumedThisStage &&
                       platform::Random::Value() < AllBuffOfferChancePerWave;
  SetAllBuffButtonVisible(visible);
  if (buttonGetAllBuff) {
    AdcoveAdsManager* ads = Ads();
    // Showing and enabling are separate: the button can be visible yet not respond while no
    // rewarded ad is ready.
    buttonGetAllBuff->SetInteractable(visible && ads && ads->IsRewardedReady());
  }
}

void BuffManager::PreloadRewardedForBuffOffer() {
  AdcoveAdsManager* ads = Ads();
  if (!ads) return;
  ads->CreateRewardedAdIfNeeded();
  ads->LoadRewarded();
}

void BuffManager::SetBuffClear() {
  if (!bf) return;
  // singleWaveBuff is left as it is, because GetSingleWaveBuffEffect tests the collected level
  // first and so reads 0 despite a leftover wave.
  if (bf->collectedBuffs) bf->collectedBuffs->clear();
  // The stage is over: nothing more is taken from its offer, not even by a late ad reward.
  bf->offerOpen_ = false;
}

void BuffManager::ResetBuffs() {
  if (!bf) return;
  SetBuffClear();
  bf->singleWaveBuff.clear();
  bf->SetSelectedBuff();
}

void BuffManager::HideSelectionUI() {
  if (!bf) return;
  bf->offerOpen_ = false;
  bf->TriggerOffer("idle");
  ShowCollectedBuffs(false);
}

// ---------------------------------------------------------------- taking buffs

void BuffManager::SelectBuff(std::int32_t n) {
  if (!offerOpen()) return;
  // A button past what the draw filled has nothing to give.
  if (n < 1 || n > static_cast<std::int32_t>(candidateBuffs.size())) return;
  // Buttons count from 1 and candidates from 0, so button 2 takes candidateBuffs[1].
  GrantBuffEffects(candidateBuffs[static_cast<std::size_t>(n - 1)]);
  ShowCollectedBuffs(false);
  TriggerOffer(std::to_string(n));
  SetSelectedBuff();
  isSelecting = true;
}

void BuffManager::GrantBuffEffects(std::int32_t n) {
  // A buff new to the map starts from 0 and becomes 1; one held at 2 becomes 3. The level is
  // raised before an immediate skill fires, so code that reads it from there sees the new value.
  std::int32_t& level = (*GetCollectedBuffs())[n];
  level += 1;
  const auto& immediate = BuffData::immediateNum;
  if (std::find(immediate.begin(), immediate.end(), n) != immediate.end()) {
    ShowActiveBuffUI(n);
    StageController::ActiveImmediateSkill(n);
  }
  if (n == BuffNum::WaveAttack) singleWaveBuff.Set(n, StageController::GetWaveNow());
}

void BuffManager::RequestGrantAllBuffsViaRewardedAd() {
  if (isSelecting) return;
  // Take-all needs a full offer. The draw can run out of weighted buffs and return fewer than
  // three, and then no ad is requested.
  if (candidateBuffs.size() < kOfferSize) {
    platform::Log::Warning("[BuffManager] candidateBuffs가 준비되지 않았습니다.");
    return;
  }
  AdcoveAdsManager* ads = Ads();
  if (!ads) {
    platform::Log::Warning("[BuffManager] AdcoveAdsManager가 연결되지 않았습니다.");
    return;
  }
  // The answer belongs to this offer: a late one, a repeated one or one that comes after the
  // next offer opened grants nothing.
  ads->TryShowRewarded([self = platform::Handle<BuffManager>(this), offer = offerSerial_] {
    // The handle is tested because the answer can arrive after this component is gone.
    if (self) self->OnAllBuffsRewardEarned(offer);
  }, [] { platform::Log::Info("[BuffManager] 리워드 미완료 또는 광고 미준비."); });
}

void BuffManager::OnAllBuffsRewardEarned(std::uint32_t offer) {
  // The two tests cover different cases. A reward asked for in offer 4 fails the first once offer
  // 5 is open; the second refuses one whose own offer was closed or already taken from.
  if (offer != offerSerial_ || !offerOpen()) {
    platform::Log::Info("[BuffManager] The reward came after its offer closed; nothing granted.");
    return;
  }
  ApplyAllThreeBuffsAfterReward();
}

void BuffManager::ApplyAllThreeBuffsAfterReward() {
  // Tested again because this method is public and can be reached without the serial check above.
  if (!offerOpen() || candidateBuffs.size() < kOfferSize) return;
  _allBuffOfferConsumedThisStage = true;
  SetAllBuffButtonVisible(false);
  // Goes in draw order, so immediate skills among the three fire in that order too.
  for (std::size_t i = 0; i < kOfferSize; ++i) GrantBuffEffects(candidateBuffs[i]);
  ShowCollectedBuffs(false);
  TriggerOffer("all");
  SetSelectedBuff();
  isSelecting = true;
}

void BuffManager::ResetStatics() { bf.Reset(); }

PLATFORM_RESET_HOOK(BuffManager::ResetStatics);
