// The buff panels of the shipped battle scene, pressed as the player presses them: the offer
// opens over the fight when the second wave comes, a card takes its buff and the panel folds
// away, take-all goes through the local ad network, and the popup shows a buff that acts.
#include <gtest/gtest.h>

#include "battle/buff_manager.h"
#include "core/buff_data.h"
#include "platform/anim/animator.h"
#include "platform/services/ad_network.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/local_ad_service.h"

using namespace stagetest;
using platform::Object;

namespace {

constexpr const char* kPanel = "Canvas/BuffSelect/Panel";

class BuffScene : public StageScene {
 protected:
  // Stage 7 started with the start button; the local ad network's screens close after 1 s.
  void Start() {
    platform::AdNetworkScript script;
    script.closeAfterSeconds = 1.0f;
    platform::AdNetwork::SetScript(script);
    testsupport::CreateLocalAdService();
    Load(7);
    ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
    StepSeconds(0.6);
    ASSERT_TRUE(StageController::IsPlayerInput());
  }
  // The first enemy falls and the second wave's enemy comes, as after the hero's winning blow.
  static Object* Panel() { return Object::FindInScenes(kPanel); }
  static std::string Card(int n) { return std::string(kPanel) + "/ButtonBuff0" + std::to_string(n); }
  static BuffManager& Buffs() { return *BuffManager::bf; }
};

TEST_F(BuffScene, TheSecondWaveOpensTheOfferAndACardTakesItsBuff) {
  Start();
  EXPECT_FALSE(Panel()->activeInHierarchy()) << "no offer for the first wave";
  NextWave();
  StepSeconds(0.4);
  ASSERT_TRUE(Panel()->activeInHierarchy());
  EXPECT_EQ(Panel()->transform().localScale().x, 1.0f) << "popped in";
  EXPECT_TRUE(Object::FindInScenes("Canvas/CollectedBuffs")->activeInHierarchy());
  const auto offer = Buffs().candidateBuffs;
  ASSERT_EQ(offer.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(Object::FindInScenes<platform::Text>(Card(n) + "/TextName")->text(), BuffData::GetName(offer[n - 1]));
    EXPECT_FALSE(Object::FindInScenes<platform::Image>(Card(n) + "/ImageBuff")->sprite()->missing());
  }
  // The fight goes on behind it.
  StepSeconds(0.6);
  EXPECT_TRUE(StageController::IsPlayerInput());

  ASSERT_TRUE(testsupport::PressButton(Card(2)));
  EXPECT_EQ(BuffManager::GetBuffLevel(offer[1]), 1);
  StepSeconds(0.6);
  EXPECT_FALSE(Panel()->activeInHierarchy()) << "folded away";
  EXPECT_FALSE(Object::FindInScenes("Canvas/CollectedBuffs")->activeInHierarchy());
  EXPECT_FALSE(testsupport::PressButton(Card(1)));
  EXPECT_EQ(BuffManager::GetCollectedBuffs()->size(), 1u);
}

TEST_F(BuffScene, TakeAllGrantsTheThreeAfterTheAdAndTheSlotsShowThem) {
  Start();
  NextWave();
  StepSeconds(0.4);
  const auto offer = Buffs().candidateBuffs;
  ASSERT_TRUE(testsupport::PressButton(std::string(kPanel) + "/ButtonGetAllBuff"));
  EXPECT_EQ(platform::AdNetwork::shownScreen(), platform::AdNetwork::Screen::TestSuite);
  StepSeconds(1.5);
  for (std::int32_t n : offer) EXPECT_EQ(BuffManager::GetBuffLevel(n), 1) << n;
  StepSeconds(0.6);
  EXPECT_FALSE(Panel()->activeInHierarchy());
  // The pause shows what was collected, in the order taken.
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  Step();
  ASSERT_TRUE(Object::FindInScenes("Canvas/CollectedBuffs")->activeInHierarchy());
  for (int k = 1; k <= 4; ++k) {
    auto* slot = Object::FindInScenes<platform::Image>("Canvas/CollectedBuffs/Imgae_Buff0" + std::to_string(k));
    auto* count = slot->object()->Find<platform::Text>("TextBuffCount");
    EXPECT_EQ(slot->enabled(), k <= 3) << k;
    EXPECT_EQ(count->text(), k <= 3 ? "x1" : "") << k;
    if (k <= 3) {
      EXPECT_EQ(slot->sprite(), Buffs().IconOf(offer[k - 1]));
    }
  }
}

TEST_F(BuffScene, ThePopupShowsTheIconOfABuffThatActs) {
  Start();
  BuffManager::ShowActiveBuffUI(13011);
  StepSeconds(0.3);
  auto* icon = Object::FindInScenes<platform::Image>("Canvas/BuffIconShow/ImageIcon");
  EXPECT_EQ(icon->sprite(), Buffs().IconOf(13011));
  EXPECT_GT(icon->object()->transform().localScale().x, 0.9f);
  StepSeconds(1.5);
  EXPECT_EQ(icon->object()->transform().localScale().x, 0.0f) << "gone again";
  BuffManager::PopBuffIcon(13018);
  StepSeconds(0.2);
  auto* pop = Object::FindInScenes<platform::Image>("Canvas/BuffIconShow/ImagePopIcon");
  EXPECT_EQ(pop->sprite(), Buffs().IconOf(13018));
  EXPECT_GT(pop->object()->transform().localScale().x, 0.9f);
}

}  // namespace
