// The shop's fields, life cycle, price colours, card colours and currency listener.
#include "screens/shop_ui_manager.h"

#include <algorithm>

#include "core/character_data.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "screens/char_ui_manager.h"
#include "screens/gacha_char_ui_manager.h"
#include "screens/skill_ui_manager.h"

PLATFORM_REGISTER_COMPONENT(ShopUIManager)

const std::vector<ShopOffer> ShopUIManager::GemOffers = {{130, 3, "$3"}, {620, 13, "$13"}, {5000, 100, "$100"}};
// The label is stored apart from the price and is what gets shown while it isn't empty, so a price
// changed here needs its label changed with it. The second pack gives 1500 gold for 500 gems.
const std::vector<ShopOffer> ShopUIManager::GoldOffers = {{300, 100, "100"}, {1500, 500, "500"}, {12000, 4000, "4000"}};
// The order follows GemOffers: "orb_620" stands at index 1, as the pack of 620 does there. Add,
// remove or reorder packs and ids together.
const char* const ShopUIManager::GemProductIds[3] = {"orb_130", "orb_620", "orb_5000"};

void ShopUIManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("dailyProductSprites03", dailyProductSprites03);
  v.Field("goldGemKeyIcon", goldGemKeyIcon);
  v.Field("charUIManager", charUIManager);
  v.Field("skillUIManager", skillUIManager);
  v.Field("dailyProduct", dailyProduct);
  v.Field("gachaContentsKey", gachaContentsKey);
  v.Field("gachaContentsGem", gachaContentsGem);
  v.Field("gems", gems);
  v.Field("golds", golds);
  v.Field("uiPanel", uiPanel);
  v.Field("key01Text", key01Text);
  v.Field("gachaCharUI", gachaCharUI);
  v.Field("charSkillPopup", charSkillPopup);
  v.Field("goldGemPopup", goldGemPopup);
  v.Field("gachaPopup", gachaPopup);
  v.Field("purchasedItem", purchasedItem);
  v.Field("purchasedCharCard", purchasedCharCard);
  v.Field("purchasedSkillCard", purchasedSkillCard);
  v.Field("currencyChangedChannel", currencyChangedChannel);
  v.Field("unaffordablePriceColor", unaffordablePriceColor);
}

void ShopUIManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  // The popups' close buttons and the scene's pack buttons.
  m.Method("CloseCharSkillPopup", &ShopUIManager::CloseCharSkillPopup)
      .Method("CloseGachaPopup", &ShopUIManager::CloseGachaPopup)
      .Method("CloseGoldGemPopup", &ShopUIManager::CloseGoldGemPopup)
      .Method("PushOpenGemPurchase", &ShopUIManager::PushOpenGemPurchase)
      .Method("PushOpenGoldPurchase", &ShopUIManager::PushOpenGoldPurchase);
}

// ---------------------------------------------------------------- life cycle

void ShopUIManager::OnStart() {
  // A hero whose icon fails to load gets no entry at all, so readers of the map must cope with a
  // missing number. The skill loop below does the same.
  for (std::int32_t h : CharacterData::GetAllNum())
    if (auto s = platform::Resources::Load<platform::Sprite>("Sprites/UI/HeroIcon/" + std::to_string(h)))
      dailyProductSprites01[h] = std::move(s);
  for (std::int32_t n : SkillData::GetAllNum())
    if (auto s = platform::Resources::Load<platform::Sprite>("Sprites/UI/SkillIcon/Icon" + SkillData::GetIcon(n)))
      dailyProductSprites02[n] = std::move(s);
  // Set once both maps are filled. A panel opened before that skips its daily refresh in
  // OnUIEnabled, and the two refreshes below make up for it.
  iconsBuilt_ = true;
  RefreshDailyProductUI();
  RefreshGoldGemShopUI();
}

void ShopUIManager::OnEnable() {
  if (currencyChangedChannel) currencyChangedChannel->OnRaised.Add({this, &ShopUIManager::OnCurrencyChanged});
  // The result is ignored because the shop also works without the service; each later enable tries
  // again.
  TryHookIapFailureEvents();
}

void ShopUIManager::OnDisable() {
  if (currencyChangedChannel) currencyChangedChannel->OnRaised.Remove({this, &ShopUIManager::OnCurrencyChanged});
  TryUnhookIapFailureEvents();
}

void ShopUIManager::OnUIEnabled() {
  if (iconsBuilt_) RefreshDailyProductUI();
  if (uiPanel) uiPanel->SetActive(true);
  if (key01Text) key01Text->SetText(std::to_string(SaveDataObject::GetKey01()));
  RefreshGoldGemShopUI();
}

void ShopUIManager::OnUIDisabled() {
  // A popup left open would stand over the next tab's panel.
  CloseCharSkillPopup();
  CloseGachaPopup();
  CloseGoldGemPopup();
  if (uiPanel) uiPanel->SetActive(false);
}

void ShopUIManager::OnCurrencyChanged(CurrencyType type, std::int32_t newValue) {
  // This comes before the visibility test so that the key text follows the balance while the panel
  // is hidden.
  if (type == CurrencyType::Key01 && key01Text) key01Text->SetText(std::to_string(newValue));
  // A hidden panel needs no redraw here, since OnUIEnabled refreshes it when it is opened.
  if (!uiPanel || !uiPanel->activeInHierarchy()) return;
  RefreshGoldGemShopUI();
  RefreshDailyProductUI();
}

// ---------------------------------------------------------------- prices and colours

std::int32_t ShopUIManager::Get2ndRewardPrice(std::int32_t num) {
  // A skill of grade 2 costs 2 x 50 + 200 = 300, and a hero of grade 3 costs 3 x 20 + 20 = 80. The
  // number alone picks the formula, and with it the currency.
  if (num < 12000) return Saturating::Add(Saturating::Mul(SkillData::GetGrade(num), 50), 200);
  return Saturating::Add(Saturating::Mul(CharacterData::GetGrade(num), 20), 20);
}

void ShopUIManager::ApplyPriceColor(platform::Text* text, bool canAfford) {
  if (!text) return;
  // try_emplace stores the colour only the first time it meets this object. A text already painted
  // as unaffordable therefore keeps its remembered colour and can go back to it. The first call
  // must come while the text still has its own colour.
  auto [it, first] = _priceDefaultColors.try_emplace(text->object(), text->color());
  (void)first;
  text->SetColor(canAfford ? it->second : unaffordablePriceColor);
}

platform::Color ShopUIManager::CharCardColor(std::int32_t h) const {
  return charUIManager ? charUIManager->GetGradeColor(CharacterData::GetGrade(h)) : platform::Color::Clear();
}

platform::Color ShopUIManager::SkillCardColor(std::int32_t s) const {
  if (!skillUIManager || skillUIManager->btnColors.empty()) return platform::Color::Clear();
  const auto& colors = skillUIManager->btnColors;
  const std::int32_t last = static_cast<std::int32_t>(colors.size()) - 1;
  const std::int32_t colour = static_cast<std::int32_t>(SkillData::GetPropColor(s));
  // SkillUIManager::ButtonColor reads the same list as colour + 3 x tier, so the 6 selects the row
  // of tier 2. Colour 1 gives index 7; with only four entries it falls back to the last one, 3.
  return colors[static_cast<std::size_t>(std::min(6 + std::clamp(colour, 0, 2), last))];
}

std::shared_ptr<platform::Sprite> ShopUIManager::CurrencyIcon(CurrencyType type, std::size_t needed) const {
  // The caller states how long the list must be, and only that is tested. It has to exceed the
  // index of the type asked for: index 2 needs at least 3.
  if (goldGemKeyIcon.size() < needed) return nullptr;
  return goldGemKeyIcon[static_cast<std::size_t>(type)];
}

DailyShopProduct* ShopUIManager::dShopProduct() const {
  // No day is known before the first refresh. Use the returned record at once and ask again later,
  // as the map may move its records.
  if (!hasDShopDay_ || !SaveDataObject::data) return nullptr;
  return SaveDataObject::data->dailyShopProduct.Find(dShopDay_);
}
