// The shop's gacha and packs played with the mouse: prices and colours, the popups, what each
// purchase spends and grants, and the gem packs' failure through the store purchase service,
// which the shop reaches by name only.
#include "ads/iap_manager.h"
#include "fx/resource_fly_effect.h"
#include "platform/assets/named_types.h"
#include "tests/screens/shop_world.h"

namespace shoptest {
namespace {

constexpr const char* kPackConfirm = "GoldGemPopup/PopupWindow/ButtonConfirm";

class ShopPacks : public ShopWorld {
 protected:
  void TearDown() override {
    platform::NamedTypes::Register<IapManager>(IapManager::kTypeName);
    ShopWorld::TearDown();
  }
  static void MakeService() {
    platform::Object::Create("IapManager")->AddComponent<IapManager>();
  }
  void DropService() {
    if (IapManager::Instance) platform::Object::Destroy(IapManager::Instance->object());
    Step();
  }
};

TEST_F(ShopPacks, AGemPackFailsExactlyOnceWhereverTheServiceStands) {
  struct Case {
    const char* name;
    bool before;    // a service made before the shop's scene
    bool after;     // one made once the shop is up
    bool replaced;  // the first one destroyed and a new one made
    bool unnamed;   // the type cannot be found by its name
  };
  const Case cases[] = {
      {"service before the shop", true, false, false, false},
      {"service after the shop", false, true, false, false},
      {"service replaced", true, false, true, false},
      {"no service", false, false, false, false},
      {"type not found by name", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropService();
    platform::NamedTypes::Register<IapManager>(IapManager::kTypeName);
    if (c.before) MakeService();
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
      EXPECT_FALSE(Shown(std::string(kPackConfirm) + "/ImageCost"));
      EXPECT_EQ(TextAt("GoldGemPopup/PopupWindow/TextCount")->text(), "X620");
      ASSERT_TRUE(Press(kPackConfirm));
      EXPECT_EQ(Warning(), "FailedPurchase");
      EXPECT_FALSE(Shown("GoldGemPopup"));
      EXPECT_EQ(SaveDataObject::GetGemAmount(), 50);
      // The shop's is the one handler on the service the shop reached.
      if (IapManager::Instance) EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), c.unnamed ? 0u : 1u);
      LetWarningEnd();
    }
    Close();
    if (IapManager::Instance) EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), c.unnamed ? 0u : 1u)
        << "hiding the panel is no disable of the shop";
  }
}

TEST_F(ShopPacks, TheShopTakesItsHandlerOffTheServiceWhenDisabled) {
  MakeService();
  LoadShop(0, 0, 0);
  ASSERT_EQ(IapManager::Instance->PurchaseFailed.Count(), 1u);
  platform::Object::FindInScenes(kShop)->SetActive(false);
  EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), 0u);
  platform::Object::FindInScenes(kShop)->SetActive(true);
  EXPECT_EQ(IapManager::Instance->PurchaseFailed.Count(), 1u);
}

TEST_F(ShopPacks, GoldPacksArePaidInGemsFromTheShop) {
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

}  // namespace
}  // namespace shoptest
