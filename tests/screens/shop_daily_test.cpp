// The daily shop played with the mouse: today's hero, skill and bundle, their prices and colours,
// the confirmation popup, the purchase and the "Claimed" mark until the game day moves on.
#include <chrono>
#include <thread>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/character_data.h"
#include "core/skill_data.h"
#include "fx/resource_fly_effect.h"
#include "platform/ui/image.h"
#include "screens/char_ui_manager.h"
#include "screens/skill_ui_manager.h"
#include "platform/core/clock_source.h"
#include "platform/core/reset_hooks.h"
#include "platform/system/date_time.h"
#include "tests/core/profile_fixture.h"
#include "tests/screens/shop_world.h"
#include "tests/support/test_seam.h"
#include "tests/support/udp_responder.h"

namespace shoptest {
namespace {

using platform::Color;

constexpr std::int32_t kGradeThreeHero = 12008;
constexpr const char* kHero = "Panel/Daily/ButtonItem01";
constexpr const char* kSkill = "Panel/Daily/ButtonItem02";
constexpr const char* kBundle = "Panel/Daily/ButtonItem03";
constexpr const char* kConfirm = "CharSkillPopup/PopupWindow/ButtonConfirm";

class ShopDaily : public ShopWorld {
 protected:
  // Today's picks as the test wants them; the shop shows them at its next opening.
  static void SetPicks(std::int32_t hero, std::int32_t skill, std::int32_t bundle) {
    DailyShopProduct* p = SaveDataObject::GetDailyShopProduct();
    p->item01 = hero;
    p->item02 = skill;
    p->item03 = bundle;
  }
  static Color PriceColor(const std::string& button) { return TextAt(button + "/GroupPrice/TextPrice")->color(); }
  static std::int32_t SkillOfGrade(std::int32_t grade) {
    for (std::int32_t s : SkillData::GetAllNum())
      if (SkillData::GetGrade(s) == grade) return s;
    return 0;
  }
  std::vector<testsupport::SentAnalytics> Spent() const { return SentNamed("currency_spent"); }
};

TEST_F(ShopDaily, TheHeroPickIsPricedByGradeAndBoughtOnlyWhenTheGemsAreThere) {
  LoadShop(0, 79, 0);
  ASSERT_EQ(CharacterData::GetGrade(kGradeThreeHero), 3);
  SetPicks(kGradeThreeHero, SkillOfGrade(1), 0);
  Open();
  ASSERT_TRUE(Shown("Panel"));
  EXPECT_EQ(TextAt(std::string(kHero) + "/GroupPrice/TextPrice")->text(), "80");
  EXPECT_EQ(TextAt(std::string(kHero) + "/TextCount")->text(), "X2");
  EXPECT_EQ(PriceColor(kHero), shop()->unaffordablePriceColor);
  ASSERT_TRUE(shop()->charUIManager);
  EXPECT_EQ(At(std::string(kHero) + "/InnerBg")->GetComponent<platform::Image>()->color(),
            shop()->charUIManager->btnColors.at(2));

  // 79 gems: the gem warning plays instead of the popup, and nothing is spent.
  ASSERT_TRUE(Press(kHero));
  EXPECT_EQ(Warning(), "NoGem");
  EXPECT_FALSE(Shown("CharSkillPopup"));
  EXPECT_EQ(SaveDataObject::GetGemAmount(), 79);
  LetWarningEnd();

  // One more gem: the price takes its own colour again at once, and the popup opens.
  SaveDataObject::AddGem(1);
  EXPECT_EQ(PriceColor(kHero), Color::White());
  ASSERT_TRUE(Press(kHero));
  ASSERT_TRUE(Shown("CharSkillPopup"));
  EXPECT_TRUE(Shown("CharSkillPopup/PopupWindow/CharCard"));
  EXPECT_FALSE(Shown("CharSkillPopup/PopupWindow/SkillCard"));
  EXPECT_EQ(TextAt(std::string(kConfirm) + "/TextCost")->text(), "80");

  const std::int32_t cards = SaveDataObject::GetCharCollected(kGradeThreeHero);
  sent.clear();
  ASSERT_TRUE(Press(kConfirm));
  EXPECT_EQ(SaveDataObject::GetGemAmount(), 0);
  EXPECT_EQ(SaveDataObject::GetCharCollected(kGradeThreeHero), cards + 2);
  EXPECT_EQ(SaveDataObject::GetDailyShopProduct()->item01State, 1);
  EXPECT_FALSE(Shown("CharSkillPopup"));
  EXPECT_FALSE(Interactable(kHero));
  EXPECT_FALSE(Shown(std::string(kHero) + "/GroupPrice/TextPrice"));
  EXPECT_EQ(TextAt(std::string(kHero) + "/TextCount")->text(), "");
  EXPECT_TRUE(Shown(std::string(kHero) + "/Claimed"));
  EXPECT_TRUE(Shown("PurchasedItem/CharCard"));
  EXPECT_EQ(platform::Object::FindInScenes<platform::Animator>(std::string(kShop) + "/PurchasedItem")->Inspect().state, "ShowChar");
  // The gem spending carries no fresh source.
  ASSERT_EQ(Spent().size(), 1u);
  EXPECT_EQ(*Spent()[0].params.Find("source"), Velmora::Analytics::AnalyticsValue("unknown"));

  // Once the display is over, a press on the claimed pick does nothing.
  StepSeconds(2);
  EXPECT_FALSE(Shown("PurchasedItem/Dim"));
  EXPECT_FALSE(Press(kHero));
  EXPECT_FALSE(Shown("CharSkillPopup"));
}

TEST_F(ShopDaily, TheSkillAndTheBundleArePaidAndSourcedFromTheShop) {
  LoadShop(300, 90, 0);
  const std::int32_t skill = SkillOfGrade(2);
  ASSERT_NE(skill, 0);
  SetPicks(kGradeThreeHero, skill, 1);
  Open();
  EXPECT_EQ(TextAt(std::string(kSkill) + "/GroupPrice/TextPrice")->text(), "300");
  // The skill's card takes its colour's third tier on the skill screen.
  ASSERT_TRUE(shop()->skillUIManager);
  EXPECT_EQ(At(std::string(kSkill) + "/InnerBg")->GetComponent<platform::Image>()->color(),
            shop()->skillUIManager->btnColors.at(6 + static_cast<std::size_t>(SkillData::GetPropColor(skill))));
  EXPECT_EQ(TextAt(std::string(kBundle) + "/GroupPrice/TextPrice")->text(), "90");
  EXPECT_EQ(TextAt(std::string(kBundle) + "/TextCount")->text(), "X10");

  sent.clear();
  ASSERT_TRUE(Press(kSkill));
  ASSERT_TRUE(Shown("CharSkillPopup/PopupWindow/SkillCard"));
  ASSERT_TRUE(Press(kConfirm));
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 0);
  EXPECT_EQ(SaveDataObject::GetSkillCollected(skill), 2);
  EXPECT_TRUE(Shown("PurchasedItem/SkillCard"));
  ASSERT_EQ(Spent().size(), 1u);
  EXPECT_EQ(*Spent()[0].params.Find("source"), Velmora::Analytics::AnalyticsValue("shop"));

  StepSeconds(2);  // the bought display
  ASSERT_TRUE(Press(kBundle));
  ASSERT_TRUE(Shown("CharSkillPopup/PopupWindow/DailyItem03"));
  EXPECT_EQ(TextAt("CharSkillPopup/PopupWindow/TextCount")->text(), "X10");
  ASSERT_TRUE(Press(kConfirm));
  EXPECT_EQ(SaveDataObject::GetGemAmount(), 0);
  EXPECT_EQ(SaveDataObject::GetKey01(), 10);
  ASSERT_TRUE(ResourceFlyEffect::Find());
  EXPECT_EQ(ResourceFlyEffect::Find()->activeFlights().size(), 10u);
  EXPECT_EQ(ResourceFlyEffect::Find()->icons()[0]->sprite(), ResourceFlyEffect::Find()->resourceSprites[2]);
  EXPECT_TRUE(log->Contains("TryPurchaseDailyItem03 : 1\t10\t90"));
  EXPECT_TRUE(Shown(std::string(kBundle) + "/Claimed"));
  // The key text of the resource bar follows.
  EXPECT_EQ(platform::Object::FindInScenes<platform::Text>("Canvas/Menu/TopMenu/KeyCounter/Text")->text(), "10");
}

TEST_F(ShopDaily, APickTheTablesLackIsNotForSale) {
  // 0 stands for a pick the tables hold.
  struct Case {
    const char* name;
    std::int32_t hero, skill, bundle;
    const char* button;
  };
  for (const Case& c : {Case{"hero", 19999, 0, 0, kHero}, Case{"skill", 0, 11999, 0, kSkill}, Case{"bundle", 0, 0, 7, kBundle}}) {
    SCOPED_TRACE(c.name);
    LoadShop(5000, 5000, 0);
    SetPicks(c.hero ? c.hero : kGradeThreeHero, c.skill ? c.skill : SkillOfGrade(1), c.bundle);
    Open();
    EXPECT_FALSE(Interactable(c.button));
    EXPECT_FALSE(Shown(std::string(c.button) + "/GroupPrice/TextPrice"));
    EXPECT_FALSE(Shown(std::string(c.button) + "/Claimed"));
    EXPECT_FALSE(Press(c.button));
    EXPECT_FALSE(Shown("CharSkillPopup"));
    EXPECT_EQ(SaveDataObject::GetGemAmount(), 5000);
    EXPECT_EQ(SaveDataObject::GetGoldAmount(), 5000);
    EXPECT_EQ(SaveDataObject::GetDailyShopProduct()->item01State + SaveDataObject::GetDailyShopProduct()->item02State +
                  SaveDataObject::GetDailyShopProduct()->item03State, 0);
  }
}

TEST_F(ShopDaily, WhileHiddenOnlyTheKeyTextFollowsTheBalances) {
  LoadShop(0, 79, 3);
  SetPicks(kGradeThreeHero, SkillOfGrade(1), 0);
  Open();
  ASSERT_EQ(PriceColor(kHero), shop()->unaffordablePriceColor);
  Close();
  ASSERT_FALSE(Shown("Panel"));

  SaveDataObject::AddGem(1);
  SaveDataObject::AddKey01(4);
  EXPECT_EQ(PriceColor(kHero), shop()->unaffordablePriceColor) << "a hidden shop is not refreshed";
  EXPECT_EQ(shop()->key01Text->text(), "7");

  Open();
  EXPECT_EQ(PriceColor(kHero), Color::White());
}

// A scripted time server answering `day` at noon UTC.
std::vector<std::uint8_t> TimeAnswer(std::span<const std::uint8_t> request, int year, int month, int day) {
  std::vector<std::uint8_t> reply(48, 0);
  reply[0] = 0x1C;  // leap 0, version 3, server mode
  reply[1] = 2;
  if (request.size() >= 48) std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
  const std::int64_t days = platform::DaysFromCivil(year, month, day) - platform::DaysFromCivil(1900, 1, 1);
  const auto seconds = static_cast<std::uint32_t>(days * 86400 + 12 * 3600);
  for (int i = 0; i < 4; ++i) reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
  return reply;
}

class ShopDays : public ShopDaily {
 protected:
  // The game as a fresh process on the same data folder: every process-wide state gone, the
  // scene loaded again, the save read from its file.
  void Restart(const std::string& timeServer) {
    platform::ResetHooks::ResetAll();
    platform::Engine::Reset(std::make_unique<platform::ManualClock>());
    platform::Log::AddSink(log);
    NetTimeChecker::SetServerOverride({timeServer});
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    platform::DataFolder::Set(dataDir());
    platform::RegisterSceneFiles();
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow("Stage01"));
    TestSeam::UseAnalyticsService(std::make_unique<testsupport::RecordingAnalytics>(sent), "uid");
    Step();
  }
  // Steps until `done`, waiting a little real time between rounds for the time query's worker.
  bool StepUntilAnswered(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step(6);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  ScopedTimeZone zone_{"UTC0"};
};

TEST_F(ShopDays, ClaimedStaysOverARestartOnTheSameDayAndGoesWithTheNextDay) {
  LoadShop(0, 80, 0);
  SetPicks(kGradeThreeHero, SkillOfGrade(1), 0);
  Open();
  ASSERT_TRUE(Press(kHero));
  ASSERT_TRUE(Press(kConfirm));
  ASSERT_TRUE(Shown(std::string(kHero) + "/Claimed"));
  StepSeconds(0.5);  // the queued write

  Restart("127.0.0.1:9");
  Open();
  EXPECT_TRUE(Shown(std::string(kHero) + "/Claimed"));
  EXPECT_FALSE(Interactable(kHero));
  EXPECT_EQ(SaveDataObject::GetGemAmount(), 0);

  // The network time says the day moved on: the next opening shows that day's fresh picks.
  const platform::DateTime before = SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime);
  testsupport::UdpResponder server([](std::span<const std::uint8_t> req) { return std::optional(TimeAnswer(req, 2026, 3, 28)); });
  Restart("127.0.0.1:" + std::to_string(server.port()));
  ASSERT_TRUE(StepUntilAnswered([&] {
    return SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime) != before;
  }));
  SaveDataObject::AddGem(500);
  Open();
  EXPECT_FALSE(Shown(std::string(kHero) + "/Claimed"));
  EXPECT_TRUE(Interactable(kHero));
  EXPECT_TRUE(Shown(std::string(kHero) + "/GroupPrice/TextPrice"));
  EXPECT_EQ(SaveDataObject::GetDailyShopProduct()->item01State, 0);
}

}  // namespace
}  // namespace shoptest
