// The shop's lower sections: the key and gem gacha with their chance popup, the gold packs
// bought with gems and the gem packs bought through the purchase service.
#include <algorithm>
#include <cstdio>
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/stage_controller.h"
#include "core/character_data.h"
#include "core/save_data_object.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/char_ui_manager.h"
#include "screens/gacha_char_ui_manager.h"
#include "screens/shop_ui_manager.h"

using platform::Image;
using platform::Object;
using platform::Text;

namespace {

// By button index: 10 or 100 draws.
constexpr std::int32_t kGachaDraws[2] = {10, 100};
// Shares its index with kGachaDraws: index 0 sells 10 draws for 10 keys or 300 gems, index 1 sells
// 100 draws for 100 keys or 2900 gems, which is 29 gems a draw instead of 30.
constexpr std::int32_t kKeyGachaPrices[2] = {10, 100};
constexpr std::int32_t kGemGachaPrices[2] = {300, 2900};

// Button names count from 1 while indices count from 0: index 0 gives "ButtonItem01", index 9
// gives "ButtonItem10".
std::string ButtonName(std::int32_t i) {
  // Room for the 10 letters, the longest 32-bit number with its sign (11 characters) and the
  // terminator, 22 in all.
  char name[24];
  std::snprintf(name, sizeof(name), "ButtonItem%02d", i + 1);
  return name;
}

void SetText(Object* parent, const char* child, const std::string& value) {
  if (Text* t = parent ? parent->Find<Text>(child) : nullptr) t->SetText(value);
}

// The pressed button's icon in the popup's window.
void CopyIcon(Object* sectionRoot, std::int32_t idx, Object* window) {
  Object* button = sectionRoot ? sectionRoot->Find(ButtonName(idx)) : nullptr;
  Image* from = button ? button->Find<Image>("ItemIcon") : nullptr;
  Image* to = window ? window->Find<Image>("ItemIcon") : nullptr;
  // The target keeps its own picture when either image is missing or the pressed button has no
  // sprite.
  if (from && to && from->sprite()) to->SetSprite(from->sprite());
}

platform::RectTransform* RectOf(Object* root, std::int32_t idx) {
  Object* button = root ? root->Find(ButtonName(idx)) : nullptr;
  return button ? button->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- wiring and prices

bool ShopUIManager::CanAffordGoldPack(std::int32_t i) const {
  // The index is not tested here; WireShopSection passes only positions within the offers it was
  // given, so it must be paired with GoldOffers.
  return SaveDataObject::GetGemAmount() >= GoldOffers[static_cast<std::size_t>(i)].price;
}
bool ShopUIManager::CanAffordKeyGacha(std::int32_t i) const { return SaveDataObject::GetKey01() >= kKeyGachaPrices[i]; }
bool ShopUIManager::CanAffordGemGacha(std::int32_t i) const { return SaveDataObject::GetGemAmount() >= kGemGachaPrices[i]; }

// Labels and wires one button per offer. Both member pointers receive the offer's index: action
// runs on a press, while canAfford only colours the price and does not block the button. Offers
// without a matching child are skipped.
void ShopUIManager::WireShopSection(Object* root, const std::vector<ShopOffer>& offers, PackAction action,
                                    bool (ShopUIManager::*canAfford)(std::int32_t) const) {
  if (!root) return;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(offers.size()); ++i) {
    Object* b = root->Find(ButtonName(i));
    if (!b) continue;
    if (auto* button = b->GetComponent<platform::Button>()) {
      // The section is wired again at each refresh, so the old listener has to go first or one
      // press would run the action several times.
      button->RemoveAllListeners();
      button->AddListener([this, action, i] { (this->*action)(i); });
    }
    const ShopOffer& offer = offers[static_cast<std::size_t>(i)];
    SetText(b, "TextCount", std::to_string(offer.amount));
    if (Text* price = b->Find<Text>("GroupPrice/TextPrice")) {
      // A non-empty label replaces the number; with an empty label, a price of 300 reads "300".
      price->SetText(offer.priceLabel.empty() ? std::to_string(offer.price) : offer.priceLabel);
      ApplyPriceColor(price, (this->*canAfford)(i));
    }
  }
}

// The gacha version of WireShopSection. Taking the prices as a reference to an array of exactly
// two ties the table's length to the loop, so a table of another size does not compile. Draw
// counts on the buttons are not written here.
void ShopUIManager::WireGachaSection(Object* root, const std::int32_t (&prices)[2], PackAction action,
                                     bool (ShopUIManager::*canAfford)(std::int32_t) const) {
  if (!root) return;
  for (std::int32_t i = 0; i < 2; ++i) {
    Object* b = root->Find(ButtonName(i));
    if (!b) continue;
    if (auto* button = b->GetComponent<platform::Button>()) {
      button->RemoveAllListeners();
      button->AddListener([this, action, i] { (this->*action)(i); });
    }
    if (Text* price = b->Find<Text>("GroupPrice/TextPrice")) {
      price->SetText(std::to_string(prices[i]));
      ApplyPriceColor(price, (this->*canAfford)(i));
    }
  }
}

// Can be run again whenever balances change, since each section clears its listeners before adding
// new ones. A section missing from the scene is skipped. The gacha popup's confirm button is wired
// here, whereas the gold and gem popup's is wired at each opening.
void ShopUIManager::RefreshGoldGemShopUI() {
  WireShopSection(gems.get(), GemOffers, &ShopUIManager::OnGemOfferClicked, &ShopUIManager::CanAffordGemPack);
  WireShopSection(golds.get(), GoldOffers, &ShopUIManager::OnGoldOfferClicked, &ShopUIManager::CanAffordGoldPack);
  WireGachaSection(gachaContentsKey.get(), kKeyGachaPrices, &ShopUIManager::PushOpenGachaKey, &ShopUIManager::CanAffordKeyGacha);
  WireGachaSection(gachaContentsGem.get(), kGemGachaPrices, &ShopUIManager::PushOpenGachaGem, &ShopUIManager::CanAffordGemGacha);
  if (!gachaPopup) return;
  if (auto* confirm = gachaPopup->Find<platform::Button>("PopupWindow/ButtonConfirm")) {
    confirm->RemoveAllListeners();
    confirm->AddListener({this, &ShopUIManager::OnGachaConfirmButtonClicked});
  }
}

// ---------------------------------------------------------------- gacha

void ShopUIManager::OpenGachaConfirmPopup(bool isKeyGacha, std::int32_t idx) {
  // The price tables hold two entries, so any other index has to be turned away before they are
  // read.
  if ((idx != 0 && idx != 1) || !gachaPopup) return;
  Object* window = gachaPopup->Find("PopupWindow");
  // The window may still be null here, which CopyIcon accepts. It is tested only after the
  // balance, so a player short of keys or gems gets the message even without a window.
  CopyIcon((isKeyGacha ? gachaContentsKey : gachaContentsGem).get(), idx, window);
  if (isKeyGacha && SaveDataObject::GetKey01() < kKeyGachaPrices[idx]) {
    StageController::ShowNotEnoughKey01();
    return;
  }
  if (!isKeyGacha && SaveDataObject::GetGemAmount() < kGemGachaPrices[idx]) {
    StageController::ShowNotEnoughGem();
    return;
  }
  if (!window) return;
  PopulateGachaChanceUI(window, isKeyGacha);
  if (Object* confirm = window->Find("ButtonConfirm")) {
    SetText(confirm, "TextCost", std::to_string((isKeyGacha ? kKeyGachaPrices : kGemGachaPrices)[idx]));
    if (Image* cost = confirm->Find<Image>("ImageCost"))
      if (auto s = CurrencyIcon(isKeyGacha ? CurrencyType::Key01 : CurrencyType::Gem, 3)) cost->SetSprite(std::move(s));
  }
  // The choice is stored only after the balance and window tests, and it is all that
  // OnGachaConfirmButtonClicked has to go on.
  _gachaConfirmKind = isKeyGacha ? GachaConfirmKind::Key : GachaConfirmKind::Gem;
  _gachaConfirmIdx = idx;
  gachaPopup->SetActive(true);
}

// Fills the rows of grades 1 to 5 from the chance table of the chosen gacha. Both gachas share the
// window, so a row hidden for a zero rate in one must be switched on again when the other has a
// positive rate.
void ShopUIManager::PopulateGachaChanceUI(Object* window, bool isKeyGacha) {
  Object* chance = window ? window->Find("GachaChance") : nullptr;
  if (!chance) return;
  for (std::int32_t grade = 1; grade <= 5; ++grade) {
    char name[24];
    std::snprintf(name, sizeof(name), "ImageCardChance%02d", grade);
    Object* row = chance->Find(name);
    if (!row) continue;
    const std::int32_t rate = isKeyGacha ? CharacterData::GetChanceRatePerGrade(grade)
                                         : CharacterData::GetSpecialChanceRatePerGrade(grade);
    row->SetActive(rate > 0);
    if (rate <= 0) continue;
    // Grades count from 1 and the colour list from 0: grade 5 needs at least five entries and
    // reads entry 4. With a shorter list the row keeps its colour.
    if (charUIManager && static_cast<std::int32_t>(charUIManager->btnColors.size()) >= grade)
      if (Image* image = row->GetComponent<Image>()) image->SetColor(charUIManager->btnColors[static_cast<std::size_t>(grade - 1)]);
    SetText(row, "TextChance", std::to_string(rate) + "%");
  }
}

// With no kind pending, done stays false and nothing happens. A refused draw also leaves the popup
// open, with its choice still stored.
void ShopUIManager::OnGachaConfirmButtonClicked() {
  bool done = false;
  if (_gachaConfirmKind == GachaConfirmKind::Key) done = TryPerformKeyGacha(_gachaConfirmIdx);
  else if (_gachaConfirmKind == GachaConfirmKind::Gem) done = TryPerformGemGacha(_gachaConfirmIdx);
  if (done) CloseGachaPopup();
}

bool ShopUIManager::TryPerformKeyGacha(std::int32_t idx) { return TryPerformGacha(true, idx); }
bool ShopUIManager::TryPerformGemGacha(std::int32_t idx) { return TryPerformGacha(false, idx); }

// Checks the board, the index and the balance before spending, so a scene without the board costs
// the player nothing. Key and gem draws go to different methods of the board: with index 1, keys
// pay 100 for 100 draws through CharGachaButtonPush01, gems pay 2900 for 100 through
// CharGachaButtonPush02.
bool ShopUIManager::TryPerformGacha(bool isKeyGacha, std::int32_t idx) {
  if (!gachaCharUI || (idx != 0 && idx != 1)) return false;
  const std::int32_t cost = (isKeyGacha ? kKeyGachaPrices : kGemGachaPrices)[idx];
  if ((isKeyGacha ? SaveDataObject::GetKey01() : SaveDataObject::GetGemAmount()) < cost) {
    if (isKeyGacha) StageController::ShowNotEnoughKey01();
    else StageController::ShowNotEnoughGem();
    return false;
  }
  if (isKeyGacha) {
    SaveDataObject::AddKey01(-cost);
    gachaCharUI->CharGachaButtonPush01(kGachaDraws[idx]);
  } else {
    SaveDataObject::AddGem(-cost);
    gachaCharUI->CharGachaButtonPush02(kGachaDraws[idx]);
  }
  return true;
}

void ShopUIManager::CloseGachaPopup() {
  // Without this reset, another press of the confirm button would still find a kind and pay for a
  // second draw.
  _gachaConfirmKind = GachaConfirmKind::None;
  _gachaConfirmIdx = 0;
  if (gachaPopup) gachaPopup->SetActive(false);
}

// ---------------------------------------------------------------- gold and gem packs

namespace {

// Expects a non-null popup; both callers test it first. Gold and gem packs share the popup and its
// button, and the handler tells them apart by _goldGemConfirmKind. Clearing the listeners keeps
// repeated openings from stacking purchases on one press.
void WireConfirm(Object* popup, ShopUIManager* shop) {
  if (auto* confirm = popup->Find<platform::Button>("PopupWindow/ButtonConfirm")) {
    confirm->RemoveAllListeners();
    confirm->AddListener({shop, &ShopUIManager::OnGoldGemConfirmButtonClicked});
  }
}

}  // namespace

void ShopUIManager::OpenGoldPurchaseConfirmPopup(std::int32_t idx) {
  if (idx < 0 || idx >= static_cast<std::int32_t>(GoldOffers.size()) || !goldGemPopup) return;
  WireConfirm(goldGemPopup.get(), this);
  Object* window = goldGemPopup->Find("PopupWindow");
  CopyIcon(golds.get(), idx, window);
  const ShopOffer& offer = GoldOffers[static_cast<std::size_t>(idx)];
  // Short funds end the opening before the kind and index are stored, so the pending choice does
  // not change.
  if (SaveDataObject::GetGemAmount() < offer.price) {
    StageController::ShowNotEnoughGem();
    return;
  }
  if (!window) return;
  SetText(window, "TextCount", "X" + std::to_string(offer.amount));
  if (Object* confirm = window->Find("ButtonConfirm")) {
    SetText(confirm, "TextCost", std::to_string(offer.price));
    if (Object* cost = confirm->Find("ImageCost")) {
      // The gem pack's opening hides this icon in the same window, so it has to be switched on
      // again for gold.
      cost->SetActive(true);
      if (Image* image = cost->GetComponent<Image>())
        if (auto s = CurrencyIcon(CurrencyType::Gem, 2)) image->SetSprite(std::move(s));
    }
  }
  _goldGemConfirmKind = GoldGemConfirmKind::BuyGold;
  _goldGemConfirmIdx = idx;
  goldGemPopup->SetActive(true);
}

void ShopUIManager::OpenGoldGemConfirmPopup(std::int32_t idx) {
  if (idx < 0 || idx >= static_cast<std::int32_t>(GemOffers.size()) || !goldGemPopup) return;
  WireConfirm(goldGemPopup.get(), this);
  Object* window = goldGemPopup->Find("PopupWindow");
  CopyIcon(gems.get(), idx, window);
  const ShopOffer& offer = GemOffers[static_cast<std::size_t>(idx)];
  // A price below 1 marks a pack that is not offered for purchase: the attempt is logged and the
  // popup stays as it was. The confirm handler repeats this test.
  if (offer.price < 1) {
    platform::Log::Warning(kGemIapBlocked);
    return;
  }
  if (!window) return;
  SetText(window, "TextCount", "X" + std::to_string(offer.amount));
  if (Object* confirm = window->Find("ButtonConfirm")) {
    // The cost is the offer's own label, shown without a currency icon, because gem packs are not
    // paid from a saved balance.
    SetText(confirm, "TextCost", offer.priceLabel);
    if (Object* cost = confirm->Find("ImageCost")) cost->SetActive(false);
  }
  _goldGemConfirmKind = GoldGemConfirmKind::BuyGem;
  _goldGemConfirmIdx = idx;
  goldGemPopup->SetActive(true);
}

// Gold packs are settled here from the gem balance, while gem packs are only requested from the
// purchase service; this method itself adds no gems. The index is checked against the list that
// belongs to the stored kind.
void ShopUIManager::OnGoldGemConfirmButtonClicked() {
  const std::int32_t idx = _goldGemConfirmIdx;
  if (_goldGemConfirmKind == GoldGemConfirmKind::BuyGold && idx >= 0 && idx < static_cast<std::int32_t>(GoldOffers.size())) {
    const ShopOffer& offer = GoldOffers[static_cast<std::size_t>(idx)];
    if (SaveDataObject::GetGemAmount() < offer.price) {
      StageController::ShowNotEnoughGem();
      return;
    }
    Velmora::Analytics::AnalyticsManager::HintNextCurrencySource(Velmora::Analytics::AnalyticsSources::Shop);
    SaveDataObject::AddGem(-offer.price);
    SaveDataObject::AddGold(offer.amount);
    // One icon per 50 gold, held between 6 and 20: 600 gold sends 12 icons, 200 gold would give 4
    // and is raised to 6, and 5000 gold would give 100 and is cut to 20.
    InvokeResourceFlyStatic("PlayGold", RectOf(golds.get(), idx), std::clamp(offer.amount / 50, 6, 20));
    CloseGoldGemPopup();
    return;
  }
  if (_goldGemConfirmKind == GoldGemConfirmKind::BuyGem && idx >= 0 && idx < static_cast<std::int32_t>(GemOffers.size())) {
    if (GemOffers[static_cast<std::size_t>(idx)].price < 1) {
      platform::Log::Warning(kGemIapBlocked);
      return;
    }
    // Exactly one failure report per purchase: through the service's event when the handler is
    // on the current service and it answers inside Buy, else from here.
    iapFailureReported_ = false;
    // The handler has to be in place before Buy is called, or a failure raised during that call
    // would go unheard and leave iapFailureReported_ false.
    const bool hooked = TryHookIapFailureEvents();
    const bool called = TryInvokeIapBuy(GemProductIds[idx]);
    if ((!hooked || !called) && !iapFailureReported_) StageController::ShowFailedPurchase();
    CloseGoldGemPopup();
  }
}

void ShopUIManager::CloseGoldGemPopup() {
  // With the kind at None, a further press matches neither purchase, so a pack is not bought twice
  // from one opening.
  _goldGemConfirmKind = GoldGemConfirmKind::None;
  _goldGemConfirmIdx = 0;
  if (goldGemPopup) goldGemPopup->SetActive(false);
}
