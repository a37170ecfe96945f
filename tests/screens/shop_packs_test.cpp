// The shop's gacha and packs played with the mouse: prices and colours, the popups, what each
// purchase spends and grants, and the gem packs' failure through the store purchase service,
// which the shop reaches by name only.
#include "ads/iap_manager.h"
#include "core/character_data.h"
#include "fx/resource_fly_effect.h"
#include "platform/assets/named_types.h"
#include "platform/ui/image.h"
#include "screens/char_ui_manager.h"
#include "screens/gacha_char_ui_manager.h"
#include "tests/screens/shop_world.h"

namespace shoptest {
namespace {

// Relative to kShop, which Press, Shown and TextAt put in front.
constexpr const char* kPackConfirm = "GoldGemPopup/PopupWindow/ButtonConfirm";

// Adds control over the store purchase service: tests create it, drop it or hide its type name at
// chosen moments around the loading of the shop.
class ShopPacks : public ShopWorld {
 protected:
  // One case unregisters the type name, and an ASSERT could leave the test while it is missing.
  // This also runs when the name is still registered, so registering it twice has to be harmless.
  void TearDown() override {
    platform::NamedTypes::Register<IapManager>(IapManager::kTypeName);
    ShopWorld::TearDown();
  }
  static void MakeService() {
    platform::Object::Create("IapManager")->AddComponent<IapManager>();
  }
  // Does nothing but step when no service exists. The step gives the destruction a frame to take
  // effect before a caller makes the next service.
  void DropService() {
    if (IapManager::Instance) platform::Object::Destroy(IapManager::Instance->object());
    Step();
  }
};

// Plays the same failing purchase for each moment at which the service can appear, vanish or be
// unreachable. The player must see one failure and keep the gems in every case, while the handler
// count shows whether the shop subscribed once, twice or not at all.
TEST_F(ShopPacks, AGemPackFailsExactlyOnceWhereverTheServiceStands) {
  struct Case {
    const char* name;
    bool before;    // a service made before the shop's scene
    bool after;     // one made once the shop is up
    bool replaced;  // the first one destroyed and a new one made
    bool unnamed;   // the type cannot be found by its name
  };
  // The flags follow the field order before, after, replaced, unnamed. "service replaced" thus
  // makes one service ahead of the scene, then drops it and makes another once the shop is up.
  const Case cases[] = {
      {"service before the shop", true, false, false, false},
      {"service after the shop", false, true, false, false},
      {"service replaced", true, false, true, false},
      {"no service", false, false, false, false},
      {"type not found by name", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so no SetUp runs between them. The service and the name
    // registration left by the previous case are reset here.
    DropService();
    platform::NamedTypes::Register<IapManager>(IapManager::kTypeName);
    if (c.before) MakeService();
    // Comes after MakeService: the service exists, yet a lookup by name cannot find it. The
    // purchase must still fail visibly, with 0 handlers on that service.
    if (c.unnamed) platform::NamedTypes::Unregister(IapManager::kTypeName);
    LoadShop(0, 50, 0);
    if (c.after) MakeService();
    if (c.replaced) {
      DropService();
      MakeService();
    }
    Step();
    Open();
    EXPECT_EQ(TextAt("Panel/Gems/ButtonItem02/GroupPrice/TextPrice")->text(), "$13");

    // Twice: a second purchase must not find a second handler.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      ASSERT_TRUE(Press("Panel/Gems/ButtonItem02"));
      ASSERT_TRUE(Shown("GoldGemPopup"));
      EXPECT_EQ(TextAt(std::string(kPackConfirm) + "/TextCost")->text(), "$13");
      // This pack costs real money, so the currency icon stays hidden. The gold packs, paid in
      // gems, show it.
      EXPECT_FALSE(Shown(std::string(kPackConfirm) + "/ImageCost"));
      EXPECT_EQ(TextAt("GoldGemPopup/PopupWindow/TextCount")->text(), "X620");
      ASSERT_TRUE(Press(kPackConfirm));
      EXPECT_EQ(Warning(), "FailedPurchase");
      EXPECT_FALSE(Shown("GoldGemPopup"));
      // Still the 50 from LoadShop: a failed purchase grants none of the 620 gems.
      EXPECT_EQ(SaveDataObject::GetGemAmount(), 50);
      // The shop's is the one handler on the service the shop reached.
      if (IapManager::Instance) {
        // Checked after both attempts. A handler added per purchase would read 2 on the second
        // one.
        EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), c.unnamed ? 0u : 1u);
      }
      // Without this wait the second attempt could read the first one's banner and pass without a
      // new warning.
      LetWarningEnd();
    }
    Close();
    if (IapManager::Instance) {
      EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), c.unnamed ? 0u : 1u) << "hiding the panel is no disable of the shop";
    }
  }
}

TEST_F(ShopPacks, TheShopTakesItsHandlerOffTheServiceWhenDisabled) {
  MakeService();
  LoadShop(0, 0, 0);
  ASSERT_EQ(IapManager::Instance->PurchaseFailed.Count(), 1u);
  // Disables the shop object itself and not just the Panel below it, which is what closing the tab
  // hides. No step follows, so the handler has to go within SetActive.
  platform::Object::FindInScenes(kShop)->SetActive(false);
  EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), 0u);
  platform::Object::FindInScenes(kShop)->SetActive(true);
  EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), 1u);
}

TEST_F(ShopPacks, GoldPacksArePaidInGemsFromTheShop) {
  // 500 gems exactly match the second pack's price, so the boundary is covered: 100 and 500 are
  // affordable, 4000 is not.
  LoadShop(0, 500, 0);
  Open();
  struct Price {
    const char* button;
    const char* label;
    bool affordable;
  };
  for (const Price& p : {Price{"ButtonItem01", "100", true}, Price{"ButtonItem02", "500", true},
                         Price{"ButtonItem03", "4000", false}}) {
    SCOPED_TRACE(p.button);
    platform::Text* price = TextAt(std::string("Panel/Golds/") + p.button + "/GroupPrice/TextPrice");
    EXPECT_EQ(price->text(), p.label);
    // Compares two booleans, so the warning colour must be present on the unaffordable pack and
    // absent from the others.
    EXPECT_EQ(price->color() == shop()->unaffordablePriceColor, !p.affordable);
  }

  ASSERT_TRUE(Press("Panel/Golds/ButtonItem03"));
  EXPECT_EQ(Warning(), "NoGem");
  EXPECT_FALSE(Shown("GoldGemPopup"));
  LetWarningEnd();

  ASSERT_TRUE(Press("Panel/Golds/ButtonItem02"));
  ASSERT_TRUE(Shown("GoldGemPopup"));
  EXPECT_EQ(TextAt("GoldGemPopup/PopupWindow/TextCount")->text(), "X1500");
  EXPECT_EQ(TextAt(std::string(kPackConfirm) + "/TextCost")->text(), "500");
  EXPECT_TRUE(Shown(std::string(kPackConfirm) + "/ImageCost"));
  // LoadShop's balance changes are recorded too. Clearing them leaves one spending and one
  // earning, both from this purchase.
  sent.clear();
  ASSERT_TRUE(Press(kPackConfirm));
  EXPECT_EQ(SaveDataObject::GetGemAmount(), 0);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 1500);
  EXPECT_FALSE(Shown("GoldGemPopup"));
  ASSERT_TRUE(ResourceFlyEffect::Find());
  EXPECT_EQ(ResourceFlyEffect::Find()->activeFlights().size(), 20u);
  const auto spent = SentNamed("currency_spent");
  const auto earned = SentNamed("currency_earned");
  ASSERT_EQ(spent.size(), 1u);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(*spent[0].params.Find("source"), Velmora::Analytics::AnalyticsValue("shop"));
  EXPECT_EQ(*earned[0].params.Find("source"), Velmora::Analytics::AnalyticsValue("shop"));
  // With no gems left every gold pack's price turns.
  for (const char* b : {"ButtonItem01", "ButtonItem02"})
    EXPECT_EQ(TextAt(std::string("Panel/Golds/") + b + "/GroupPrice/TextPrice")->color(), shop()->unaffordablePriceColor);
}


// Draws are random, so which hero gains a card is unknown. The sum over all heroes still grows by
// the number of draws.
std::int32_t AllHeroCards() {
  std::int32_t n = 0;
  for (std::int32_t h : CharacterData::GetAllNum()) n += SaveDataObject::GetCharCollected(h);
  return n;
}

TEST_F(ShopPacks, TheKeyGachaSellsTenAndAHundredDrawsForKeys) {
  // Nine keys are one short of the cheaper draw.
  LoadShop(0, 0, 9);
  // The battle scene does not hold the hero board yet: one of its own stands in.
  if (!shop()->gachaCharUI)
    shop()->gachaCharUI = platform::Object::Create("GachaCharUI")->AddComponent<GachaCharUIManager>();
  Open();
  // These pointers are held across the key change below, so the colours must change on the same
  // text objects without the shop being reopened.
  platform::Text* ten = TextAt("Panel/GachaKey/ButtonItem01/GroupPrice/TextPrice");
  platform::Text* hundred = TextAt("Panel/GachaKey/ButtonItem02/GroupPrice/TextPrice");
  EXPECT_EQ(ten->text(), "10");
  EXPECT_EQ(hundred->text(), "100");
  EXPECT_EQ(ten->color(), shop()->unaffordablePriceColor);
  ASSERT_TRUE(Press("Panel/GachaKey/ButtonItem01"));
  EXPECT_EQ(Warning(), "NoKey01");
  EXPECT_FALSE(Shown("GachaPopup"));
  EXPECT_EQ(SaveDataObject::GetKey01(), 9);
  LetWarningEnd();

  // 9 + 91 = 100 keys, just enough for the larger draw, which then leaves 0.
  SaveDataObject::AddKey01(91);
  EXPECT_EQ(ten->color(), platform::Color::White());
  EXPECT_EQ(hundred->color(), platform::Color::White());
  for (const char* button : {"ButtonItem01", "ButtonItem02"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Press(std::string("Panel/GachaKey/") + button));
    ASSERT_TRUE(Shown("GachaPopup"));
    EXPECT_EQ(Warning(), "Idle");
    // Only the first popup is closed. The hundred-draw popup stays open for the confirmation after
    // the loop.
    if (std::string(button) == "ButtonItem01") {
      ASSERT_TRUE(Press("GachaPopup/PopupWindow/ButtonClose"));
    }
  }
  EXPECT_EQ(TextAt("GachaPopup/PopupWindow/ButtonConfirm/TextCost")->text(), "100");
  const std::int32_t cards = AllHeroCards();
  ASSERT_TRUE(Press("GachaPopup/PopupWindow/ButtonConfirm"));
  EXPECT_EQ(SaveDataObject::GetKey01(), 0);
  EXPECT_EQ(AllHeroCards(), cards + 100);
  EXPECT_FALSE(Shown("GachaPopup"));
}

TEST_F(ShopPacks, TheChancePopupShowsEachGradeThatCanBeDrawn) {
  // Enough gems and keys that both draws open their popup instead of a warning.
  LoadShop(0, 5000, 100);
  Open();
  struct Case {
    const char* button;
    std::int32_t (*rate)(std::int32_t);
  };
  // Guards the test itself: if no grade had a rate of 0, the hidden-row check would never have
  // been exercised.
  bool someHidden = false;
  for (const Case& c : {Case{"Panel/GachaKey/ButtonItem01", &CharacterData::GetChanceRatePerGrade},
                        Case{"Panel/GachaGem/ButtonItem01", &CharacterData::GetSpecialChanceRatePerGrade}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Press(c.button));
    ASSERT_TRUE(Shown("GachaPopup"));
    for (std::int32_t grade = 1; grade <= 5; ++grade) {
      SCOPED_TRACE(grade);
      const std::string row = "GachaPopup/PopupWindow/GachaChance/ImageCardChance0" + std::to_string(grade);
      // The expected rate comes from the draw's own function, so a popup showing the other draw's
      // chances fails wherever the two differ.
      const std::int32_t rate = c.rate(grade);
      EXPECT_EQ(Shown(row), rate > 0);
      someHidden |= rate == 0;
      if (rate <= 0) continue;
      EXPECT_EQ(TextAt(row + "/TextChance")->text(), std::to_string(rate) + "%");
      // Grades start at 1 and the colour list at 0, so grade 5 takes index 4.
      EXPECT_EQ(At(row)->GetComponent<platform::Image>()->color(), shop()->charUIManager->btnColors.at(grade - 1));
    }
    ASSERT_TRUE(Press("GachaPopup/PopupWindow/ButtonClose"));
  }
  EXPECT_TRUE(someHidden) << "the shipped weights leave a grade out of one of the draws";
}

}  // namespace
}  // namespace shoptest
