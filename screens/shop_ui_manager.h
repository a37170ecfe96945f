// The shop, the panel of tab 0: the daily shop (a hero, a skill and a bundle that change with the
// game day, each bought once a day), the key and gem gacha, the gold packs bought with gems and
// the gem packs bought through the store purchase service. Prices are drawn in the price text's
// own colour while the player can pay and in unaffordablePriceColor otherwise; the balances are
// tested again when a purchase is confirmed.
//
// The purchase service and the flying currency icons are reached by name only (kIapType,
// kFlyType): the shop builds without them and treats every failed lookup as an absent service.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/currency_changed_event_channel_so.h"
#include "core/currency_type.h"
#include "core/save_records.h"
#include "platform/anim/animator.h"
#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/system/date_time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/ui_manager.h"

class CharUIManager;
class GachaCharUIManager;
class SkillUIManager;

// One pack of the shop's lower sections.
struct ShopOffer {
  std::int32_t amount = 0;
  std::int32_t price = 0;
  std::string priceLabel;  // shown as the price; empty: the price in decimal
};

enum class DailyShopConfirmKind : std::int32_t { None = 0, Character = 1, Skill = 2, DailyItem03 = 3 };
enum class GachaConfirmKind : std::int32_t { None = 0, Key = 1, Gem = 2 };
enum class GoldGemConfirmKind : std::int32_t { None = 0, BuyGem = 1, BuyGold = 2 };

class ShopUIManager : public platform::Component, public IUIManager {
  PLATFORM_COMPONENT(ShopUIManager)

 public:
  static constexpr const char* kIapType = "IapManager,Assembly-Gamelore";
  static constexpr const char* kFlyType = "ResourceFlyEffect,Assembly-Gamelore";
  static constexpr const char* kGemIapBlocked = "Gem IAP blocked by CanPurchaseWithDollars check.";

  // --- built at start
  std::map<std::int32_t, std::shared_ptr<platform::Sprite>> dailyProductSprites01;  ///< hero number -> icon
  std::map<std::int32_t, std::shared_ptr<platform::Sprite>> dailyProductSprites02;  ///< skill number -> icon

  // --- designer-set
  std::vector<std::shared_ptr<platform::Sprite>> dailyProductSprites03;  ///< the three bundles' icons
  std::vector<std::shared_ptr<platform::Sprite>> goldGemKeyIcon;         ///< gold, gem, key (CurrencyType order)
  platform::Handle<CharUIManager> charUIManager;    ///< read for its grade colours
  platform::Handle<SkillUIManager> skillUIManager;  ///< read for its colour list
  platform::Handle<platform::Object> dailyProduct;  ///< "ButtonItem01".."03"
  platform::Handle<platform::Object> gachaContentsKey;
  platform::Handle<platform::Object> gachaContentsGem;
  platform::Handle<platform::Object> gems;   ///< the gem packs' buttons
  platform::Handle<platform::Object> golds;  ///< the gold packs' buttons
  platform::Handle<platform::Object> uiPanel;
  platform::Handle<platform::Text> key01Text;  ///< the key balance, kept current even while hidden
  platform::Handle<GachaCharUIManager> gachaCharUI;
  platform::Handle<platform::Object> charSkillPopup;  ///< the daily confirmation popup
  platform::Handle<platform::Object> goldGemPopup;
  platform::Handle<platform::Object> gachaPopup;
  platform::Handle<platform::Animator> purchasedItem;  ///< "dailyChar", "dailySkill"
  platform::Handle<platform::Object> purchasedCharCard;
  platform::Handle<platform::Object> purchasedSkillCard;
  std::shared_ptr<CurrencyChangedEventChannelSO> currencyChangedChannel;
  platform::Color unaffordablePriceColor{0.95f, 0.2f, 0.2f, 1};

  static const std::vector<ShopOffer> GemOffers;
  static const std::vector<ShopOffer> GoldOffers;
  static const char* const GemProductIds[3];

  // --- IUIManager
  void OnUIEnabled() override;
  void OnUIDisabled() override;

  // --- prices and colours
  // Skill numbers (below 12000) cost grade x 50 + 200 gold, heroes grade x 20 + 20 gems.
  static std::int32_t Get2ndRewardPrice(std::int32_t num);
  // The text's own colour (remembered at its first colouring) or unaffordablePriceColor.
  void ApplyPriceColor(platform::Text* text, bool canAfford);
  void OnCurrencyChanged(CurrencyType type, std::int32_t newValue);

  // --- the daily shop
  void RefreshDailyProductUI();
  void OpenDailyShopConfirmPopup(bool isCharacter, std::int32_t itemNum);
  void OpenDailyItem03ConfirmPopup(std::int32_t idx);
  void OnDailyShopConfirmButtonClicked();
  void CloseCharSkillPopup();
  bool TryPurchaseDailyShopCharacter(std::int32_t h);
  bool TryPurchaseDailyShopSkill(std::int32_t s);
  bool TryPurchaseDailyItem03(std::int32_t idx);
  void ShowDailyPurchasedItem(DailyShopConfirmKind kind, std::int32_t num);

  // --- gacha, gold and gem packs
  void RefreshGoldGemShopUI();
  void OnGemOfferClicked(std::int32_t i) { OpenGoldGemConfirmPopup(i); }
  void OnGoldOfferClicked(std::int32_t i) { OpenGoldPurchaseConfirmPopup(i); }
  void PushOpenGachaKey(std::int32_t i) { OpenGachaConfirmPopup(true, i); }
  void PushOpenGachaGem(std::int32_t i) { OpenGachaConfirmPopup(false, i); }
  void PushOpenGemPurchase(std::int32_t i) { OpenGoldGemConfirmPopup(i); }
  void PushOpenGoldPurchase(std::int32_t i) { OpenGoldPurchaseConfirmPopup(i); }
  void OpenGachaConfirmPopup(bool isKeyGacha, std::int32_t idx);
  void PopulateGachaChanceUI(platform::Object* window, bool isKeyGacha);
  void OnGachaConfirmButtonClicked();
  bool TryPerformKeyGacha(std::int32_t idx);
  bool TryPerformGemGacha(std::int32_t idx);
  void OpenGoldPurchaseConfirmPopup(std::int32_t idx);
  void OpenGoldGemConfirmPopup(std::int32_t idx);
  void OnGoldGemConfirmButtonClicked();
  void CloseGachaPopup();
  void CloseGoldGemPopup();

  // --- the by-name contracts
  // Hooks the failure event of the current purchase service unless the stored handler is
  // already on it; true when a handler is on the current instance.
  bool TryHookIapFailureEvents();
  void TryUnhookIapFailureEvents();
  // False when there is no service, no "Buy" or the call failed.
  bool TryInvokeIapBuy(const std::string& productId);
  static void InvokeResourceFlyStatic(const std::string& methodName, platform::RectTransform* source, std::int32_t count);

  // Today's record as the last refresh read it (none before the first).
  DailyShopProduct* dShopProduct() const;

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  using PackAction = void (ShopUIManager::*)(std::int32_t);
  void WireShopSection(platform::Object* root, const std::vector<ShopOffer>& offers, PackAction action,
                       bool (ShopUIManager::*canAfford)(std::int32_t) const);
  void WireGachaSection(platform::Object* root, const std::int32_t (&prices)[2], PackAction action,
                        bool (ShopUIManager::*canAfford)(std::int32_t) const);
  bool CanAffordGemPack(std::int32_t) const { return true; }
  bool CanAffordGoldPack(std::int32_t i) const;
  bool CanAffordKeyGacha(std::int32_t i) const;
  bool CanAffordGemGacha(std::int32_t i) const;
  platform::Color CharCardColor(std::int32_t h) const;
  platform::Color SkillCardColor(std::int32_t s) const;
  bool TryPurchaseDailyCard(bool isCharacter, std::int32_t num);
  bool TryPerformGacha(bool isKeyGacha, std::int32_t idx);
  std::shared_ptr<platform::Sprite> CurrencyIcon(CurrencyType type, std::size_t needed) const;
  void OnIapPurchaseFailed();

  // Today's record is found again by its day at every use: the save's per-day map may move its
  // records when it grows, and a reload replaces the root.
  bool iconsBuilt_ = false;  // the icon maps are filled (the shop has started)
  bool hasDShopDay_ = false;
  platform::DateTime dShopDay_;
  std::map<const platform::Object*, platform::Color> _priceDefaultColors;
  DailyShopConfirmKind _dailyShopConfirmKind = DailyShopConfirmKind::None;
  std::int32_t _dailyShopConfirmItemNum = 0;
  GachaConfirmKind _gachaConfirmKind = GachaConfirmKind::None;
  std::int32_t _gachaConfirmIdx = 0;
  GoldGemConfirmKind _goldGemConfirmKind = GoldGemConfirmKind::None;
  std::int32_t _goldGemConfirmIdx = 0;
  // The purchase-failure subscription: the service instance it is on (reads as none once that
  // instance is destroyed) and the handler; both empty while unhooked.
  platform::Handle<platform::Component> _iapInstanceForHandler;
  platform::Delegate<std::string, std::string> _iapFailedHandler;
  bool iapFailureReported_ = false;  // the handler ran during the current Buy
};
