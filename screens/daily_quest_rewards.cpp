// The panel's five milestone rewards: their buttons, the batch claim and its flights.
#include <algorithm>
#include <string>

#include "core/quest_reward_data.h"
#include "core/quest_reward_spec.h"
#include "core/save_data_object.h"
#include "fx/resource_fly_effect.h"
#include "platform/core/object.h"
#include "screens/daily_quest_manager.h"

using platform::Object;

namespace {

// The milestone rows: the reward table's rows in ascending grade.
std::vector<std::int32_t> MilestoneRows() {
  // The load is requested on each call, so callers can list rows without any setup of their own. A
  // row's position in the result is its milestone number.
  SaveDataObject::EnsureQuestRewardDataLoaded();
  return QuestRewardData::GetRowNumbersSortedByGrade();
}

// The reward text depends on both the table row and the reward type in today's record, with type 0
// standing in when there is no record. Text that cannot be parsed gives nullopt, and both callers
// then pass over that reward.
std::optional<QuestRewardSpec> RewardOf(std::int32_t row) {
  const DailyQuest* q = SaveDataObject::GetDailyQuest();
  return TryParseRewardSpec(QuestRewardData::GetRewardTypeString(row, q ? q->rewardType : 0));
}

// The button of a milestone object: its own, else the first among its children.
platform::Button* ButtonOf(Object* o) {
  if (auto* b = o->GetComponent<platform::Button>()) return b;
  return o->GetComponentInChildren<platform::Button>(true);
}

// The face of a milestone: its own image, else the one on its button.
platform::Image* FaceOf(Object* o, platform::Button* button) {
  if (auto* img = o->GetComponent<platform::Image>()) return img;
  return button ? button->object()->GetComponent<platform::Image>() : nullptr;
}

}  // namespace

void DailyQuestManager::WireQuestRewardButtons() {
  for (const auto& handle : questRewardButtons) {
    Object* o = handle.get();
    platform::Button* button = o ? ButtonOf(o) : nullptr;
    if (!button) continue;
    // Clearing first means that wiring the same button again leaves one listener, not two claims
    // per press.
    button->RemoveAllListeners();
    // Every milestone button runs the same batch claim; the pressed one only supplies the point
    // its icons fly from. It is held as a handle because the button may be gone by the time the
    // listener runs.
    platform::Handle<platform::RectTransform> rect(button->object()->GetComponent<platform::RectTransform>());
    button->AddListener(platform::Delegate<>::Guarded(this, [this, rect] { OnQuestRewardBatchClicked(rect.get()); }));
  }
}

void DailyQuestManager::RefreshQuestRewardButtons() {
  if (questRewardButtons.empty() || !SaveDataObject::data) return;
  const std::vector<std::int32_t> rows = MilestoneRows();
  const std::int32_t points = SaveDataObject::GetDailyQuestPointsTotal();
  // The index ties together the button, the table row and the save's tier, so the designer's
  // button order must match the ascending grades.
  for (std::size_t i = 0; i < questRewardButtons.size(); ++i) {
    Object* o = questRewardButtons[i].get();
    platform::Button* button = o ? ButtonOf(o) : nullptr;
    if (!button) continue;
    const auto tier = static_cast<std::int32_t>(i);
    const bool hasRow = i < rows.size();
    const bool claimed = SaveDataObject::IsQuestRewardTierClaimed(tier);
    // hasRow is tested before rows[i] is read, which keeps surplus buttons from indexing past the
    // table. A negative threshold counts as 0. With a threshold of 40, for example, 39 points
    // leave the button off and 40 turn it on.
    const bool claimable = tier < SaveDataObject::DailyQuestRewardTierCount && !claimed && hasRow &&
                           points >= std::max(QuestRewardData::GetPointSum(rows[i]), 0);
    button->SetInteractable(claimable);
    if (auto* badge = o->Find<platform::Image>("ImageBadge")) badge->SetEnabled(claimable);

    const std::optional<QuestRewardSpec> reward = hasRow ? RewardOf(rows[i]) : std::nullopt;
    // The button and badge are already up to date here; without a readable reward the face, amount
    // and cover keep their previous look.
    if (!reward) continue;
    platform::Image* face = FaceOf(o, button);
    if (face) {
      const std::shared_ptr<platform::Sprite>* sprite = reward->kind == "gold"  ? &rewardGoldSprite
                                                        : reward->kind == "gem" ? &rewardGemSprite
                                                                                : &rewardKey01Sprite;
      // An unassigned sprite leaves the face as the scene set it up.
      if (*sprite) {
        face->SetSprite(*sprite);
        face->SetNativeSize();
      }
    }
    if (auto* amount = o->Find<platform::Text>("TextAmount")) {
      amount->SetEnabled(true);
      amount->SetText(std::to_string(reward->amount));
      platform::Color c = amount->color();
      c.a = claimed ? std::clamp(claimedRewardAmountAlpha, 0.f, 1.f) : 1.f;
      amount->SetColor(c);
    }
    if (Object* coverObject = o->Find("ImageCover")) {
      if (auto* cover = coverObject->GetComponent<platform::Image>()) {
        // The cover copies the face's sprite and size, so this has to follow the face update above
        // or it would show the previous reward's shape.
        if (face && face->sprite()) {
          cover->SetSprite(face->sprite());
          cover->SetKeepAspect(face->keepAspect());
          cover->SetNativeSize();
        }
        cover->SetEnabled(claimed);
      }
      if (auto* label = coverObject->Find<platform::Text>("TextClaimed")) label->SetEnabled(claimed);
    }
  }
}

std::vector<DailyQuestManager::RewardEntry> DailyQuestManager::BuildClaimableQuestRewardsSnapshot() const {
  std::vector<RewardEntry> out;
  const std::vector<std::int32_t> rows = MilestoneRows();
  // Bounded by both the tier count and the table, so a short table is never read past its end.
  const std::size_t tiers = std::min<std::size_t>(SaveDataObject::DailyQuestRewardTierCount, rows.size());
  for (std::size_t i = 0; i < tiers; ++i) {
    if (!SaveDataObject::IsQuestRewardTierClaimableNow(static_cast<std::int32_t>(i))) continue;
    if (const std::optional<QuestRewardSpec> reward = RewardOf(rows[i])) out.push_back({reward->kind, reward->amount});
  }
  return out;
}

void DailyQuestManager::OnQuestRewardBatchClicked(platform::RectTransform* source) {
  // The list is taken before the claim because it holds only tiers that are claimable at that
  // moment; built afterwards, it would miss the ones just claimed.
  const std::vector<RewardEntry> rewards = BuildClaimableQuestRewardsSnapshot();
  if (!SaveDataObject::TryClaimAllUnlockedQuestRewardTiers()) return;
  // The flights are only for show: without a source, or with them switched off, the claim still
  // stands.
  if (questRewardFlyEnabled && source) PlayQuestRewardFlyEffects(rewards, source);
}

void DailyQuestManager::PlayQuestRewardFlyEffects(const std::vector<RewardEntry>& rewards,
                                                  platform::RectTransform* source) {
  for (const RewardEntry& r : rewards) {
    const std::int32_t count = ComputeQuestRewardFlyIconCount(r.kind, r.amount);
    // An unknown kind gets a count of 0 and stops here, so the last branch below only sees
    // "key01".
    if (count <= 0) continue;
    if (r.kind == "gold") ResourceFlyEffect::PlayGold(source, count);
    else if (r.kind == "gem") ResourceFlyEffect::PlayGem(source, count);
    else ResourceFlyEffect::PlayKey(source, count);
  }
}

// With the default settings 500 gold gives 500 / 50 = 10 icons, 60 gems give 3, raised to the
// minimum of 6, and 5 keys give 30, lowered to 20. Divisors below 1 are taken as 1, which rules
// out division by zero.
std::int32_t DailyQuestManager::ComputeQuestRewardFlyIconCount(const std::string& kind, std::int32_t amount) const {
  float x;
  if (kind == "gold") x = static_cast<float>(amount) / static_cast<float>(std::max(goldFlyDenom, 1));
  else if (kind == "gem") x = static_cast<float>(amount) / static_cast<float>(std::max(gemFlyDenom, 1));
  else if (kind == "key01") x = static_cast<float>(amount) * static_cast<float>(key01FlyMult < 2 ? 1 : key01FlyMult);
  else return 0;
  return ClampedIconCount(x, questRewardFlyIconMin, questRewardFlyIconMax);
}
