// The take-all offer: its button, its rewarded ad on the local network, the answers that may
// come back late, and its use tied to the stage number.
#include <gtest/gtest.h>

#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/battle/buff_world.h"
#include "tests/support/ui_driver.h"

namespace bufftest {
namespace {

using platform::AdNetwork;
using platform::LogLevel;
using testsupport::PressButton;

constexpr const char* kTakeAll = "Canvas/BuffSelect/ButtonGetAllBuff";
constexpr const char* kNotEarned = "[BuffManager] 리워드 미완료 또는 광고 미준비.";

class BuffTakeAll : public BuffWorld {
 protected:
  // The take-all button as the player sees it: drawn (image, text, icon) and pressable.
  bool TakeAllShown() {
    auto* o = buffs->buttonGetAllBuff->object();
    const bool image = o->GetComponent<platform::Image>()->enabled();
    EXPECT_EQ(o->Find<platform::Text>("Text")->enabled(), image);
    EXPECT_EQ(o->Find<platform::Image>("Image")->enabled(), image);
    return image;
  }
  bool TakeAllPressable() { return TakeAllShown() && buffs->buttonGetAllBuff->interactable(); }
  // The offer's three buffs and what they are held at now.
  std::vector<std::int32_t> Levels(const std::vector<std::int32_t>& offer) {
    std::vector<std::int32_t> out;
    for (std::int32_t n : offer) out.push_back(Level(n));
    return out;
  }
};

TEST_F(BuffTakeAll, TheRewardGrantsAllThreeOnceWhenThePlayerComesBack) {
  MakeAds(1.0f);
  Begin();
  BuffManager::BuffSelectStart();
  const auto offer = Offered();
  ASSERT_EQ(offer.size(), 3u);
  ASSERT_TRUE(TakeAllPressable());
  OfferTriggers();
  ASSERT_TRUE(PressButton(kTakeAll));
  EXPECT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
  StepSeconds(0.5);
  EXPECT_EQ(Levels(offer), (std::vector<std::int32_t>{0, 0, 0})) << "not before the player is back";
  StepSeconds(1.0);
  EXPECT_EQ(Levels(offer), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(OfferTriggers(), (std::vector<std::string>{"all"}));
  EXPECT_FALSE(TakeAllShown());
  EXPECT_FALSE(buffs->collectedBuffUI->activeSelf());
  std::vector<std::int32_t> order;
  for (const auto& [n, level] : *BuffManager::GetCollectedBuffs()) order.push_back(n);
  EXPECT_EQ(order, offer) << "granted in offer order";
  // The same answer again, or a button press after it, grants nothing more.
  buffs->ApplyAllThreeBuffsAfterReward();
  PressButton("Canvas/BuffSelect/ButtonBuff01");
  StepSeconds(130);
  EXPECT_EQ(Levels(offer), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(Count(LogLevel::Info, kNotEarned), 0);
}

// The battle goes on behind the ad: whatever closed or replaced the offer meanwhile, the
// answer that comes back finds no offer of its own and grants nothing.
TEST_F(BuffTakeAll, AnAnswerForAnOfferThatIsGoneGrantsNothing) {
  struct Case {
    const char* what;
    void (*meanwhile)(BuffTakeAll&);
  };
  const Case cases[] = {
      {"the next offer opened", [](BuffTakeAll&) { BuffManager::BuffSelectStart(); }},
      {"the offer was taken", [](BuffTakeAll&) { BuffManager::bf->SelectBuff(2); }},
      {"the stage ended", [](BuffTakeAll&) { BuffManager::SetBuffClear(); }},
      {"the stage was reset", [](BuffTakeAll&) {
         BuffManager::ResetBuffs();
         BuffManager::HideSelectionUI();
       }},
  };
  MakeAds(std::nullopt);
  Begin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuffManager::GetCollectedBuffs()->clear();
    BuffManager::BuffSelectStart();
    ASSERT_TRUE(PressButton(kTakeAll));
    ASSERT_EQ(AdNetwork::shownScreen(), AdNetwork::Screen::TestSuite);
    c.meanwhile(*this);
    const auto offerNow = Offered();
    const auto held = *BuffManager::GetCollectedBuffs();
    AdNetwork::CloseScreen();
    StepSeconds(1);
    EXPECT_EQ(*BuffManager::GetCollectedBuffs(), held);
    EXPECT_FALSE(buffs->_allBuffOfferConsumedThisStage);
    EXPECT_EQ(Count(LogLevel::Info, "[BuffManager] The reward came after its offer closed; nothing granted."), 1);
    log->Clear();
    // An offer still open afterwards can be taken as usual.
    if (buffs->offerOpen()) {
      ASSERT_TRUE(PressButton("Canvas/BuffSelect/ButtonBuff01"));
      EXPECT_EQ(Level(offerNow[0]), held.Get(offerNow[0], 0) + 1);
    }
  }
}

TEST_F(BuffTakeAll, ARewardNotEarnedOnlyLogsAndTheOfferStaysOpen) {
  MakeAds(std::nullopt);
  Begin();
  BuffManager::BuffSelectStart();
  ASSERT_TRUE(PressButton(kTakeAll));
  StepSeconds(121);  // the ad service gives up on the player
  EXPECT_EQ(Count(LogLevel::Info, kNotEarned), 1);
  EXPECT_TRUE(BuffManager::GetCollectedBuffs()->empty());
  EXPECT_TRUE(buffs->offerOpen());
  AdNetwork::CloseScreen();
  StepSeconds(1);
  EXPECT_TRUE(BuffManager::GetCollectedBuffs()->empty());
  EXPECT_TRUE(TakeAllPressable()) << "the player may try again";
  ASSERT_TRUE(PressButton("Canvas/BuffSelect/ButtonBuff03"));
  EXPECT_EQ(Level(Offered()[2]), 1);
}

TEST_F(BuffTakeAll, UsedOnceItStaysHiddenForTheStageAndItsRetriesAndReturnsOnTheNext) {
  MakeAds(1.0f);
  Begin();
  SetStage(7);
  BuffManager::BuffSelectStart();
  ASSERT_TRUE(PressButton(kTakeAll));
  StepSeconds(1.5);
  ASSERT_TRUE(buffs->_allBuffOfferConsumedThisStage);
  BuffManager::BuffSelectStart();
  EXPECT_FALSE(TakeAllShown()) << "the next wave of the same stage";
  EXPECT_FALSE(PressButton(kTakeAll));
  // Lost, retried: the same stage number keeps it used.
  BuffManager::SetBuffClear();
  BuffManager::ResetBuffs();
  BuffManager::HideSelectionUI();
  BuffManager::BuffSelectStart();
  EXPECT_FALSE(TakeAllShown()) << "the retry of stage 7";
  SetStage(8);
  BuffManager::ResetBuffs();
  BuffManager::BuffSelectStart();
  EXPECT_TRUE(TakeAllPressable()) << "stage 8";
  EXPECT_EQ(buffs->_allBuffOfferStage, 8);
}

TEST_F(BuffTakeAll, EveryOfferPreloadsARewardedAd) {
  MakeAds(1.0f);
  Begin();
  const int before = Count(LogLevel::Info, "[Adcove][Rewarded] Loaded.");
  for (int offer = 1; offer <= 3; ++offer) {
    BuffManager::BuffSelectStart();
    Step(2);
    EXPECT_EQ(Count(LogLevel::Info, "[Adcove][Rewarded] Loaded."), before + offer);
  }
}

TEST_F(BuffTakeAll, WithoutAnAdServiceTheButtonShowsButCannotBePressed) {
  Begin();
  BuffManager::BuffSelectStart();
  EXPECT_TRUE(TakeAllShown());
  EXPECT_FALSE(buffs->buttonGetAllBuff->interactable());
  EXPECT_FALSE(PressButton(kTakeAll));
  buffs->RequestGrantAllBuffsViaRewardedAd();
  EXPECT_EQ(Count(LogLevel::Warning, "[BuffManager] AdcoveAdsManager가 연결되지 않았습니다."), 1);
  EXPECT_TRUE(BuffManager::GetCollectedBuffs()->empty());
}

}  // namespace
}  // namespace bufftest
