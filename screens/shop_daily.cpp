// The daily shop: today's hero, skill and bundle, each bought once per game day.
#include <algorithm>
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/stage_controller.h"
#include "core/character_data.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/shop_ui_manager.h"

using platform::Image;
using platform::Object;
using platform::Text;

namespace {

struct Bundle {
  CurrencyType gives;
  std::int32_t amount;
  std::int32_t price;  // gems
};
// By today's bundle index.
constexpr Bundle kBundles[3] = {{CurrencyType::Gold, 600, 150}, {CurrencyType::Key01, 10, 90}, {CurrencyType::Key01, 50, 450}};

// Null stands for an index outside 0 to 2; callers treat it as nothing to sell.
const Bundle* BundleAt(std::int32_t idx) { return idx >= 0 && idx < 3 ? &kBundles[idx] : nullptr; }

// A pick the tables lack would sell at grade -1, for nothing or for cards of nothing.
bool IsForSale(std::int32_t num) {
  // Numbers below 12000 are looked up as skills, the rest as heroes: 11999 goes to SkillData,
  // 12000 to CharacterData.
  return (num < 12000 ? SkillData::GetGrade(num) : CharacterData::GetGrade(num)) >= 0;
}

void SetActive(Object* parent, const char* child, bool on) {
  if (Object* o = parent ? parent->Find(child) : nullptr) o->SetActive(on);
}

void SetText(Object* parent, const char* child, const std::string& value) {
  if (Text* t = parent ? parent->Find<Text>(child) : nullptr) t->SetText(value);
}

// When the child is missing or the map has no entry for the key, the image keeps the sprite it
// had.
template <class Map>
void SetIconFrom(Object* parent, const char* child, const Map& sprites, std::int32_t key) {
  Image* icon = parent ? parent->Find<Image>(child) : nullptr;
  auto it = sprites.find(key);
  if (icon && it != sprites.end()) icon->SetSprite(it->second);
}

void SetImageColor(Object* parent, const char* child, platform::Color color) {
  if (Image* i = parent ? parent->Find<Image>(child) : nullptr) i->SetColor(color);
}

}  // namespace

// Rebuilds the three daily buttons from the current product. The purchase methods call it again
// after a sale, which is what closes the bought button and shows its claimed mark. Without a
// product only hasDShopDay_ changes.
void ShopUIManager::RefreshDailyProductUI() {
  DailyShopProduct* p = SaveDataObject::GetDailyShopProduct();
  hasDShopDay_ = p != nullptr;
  if (!p) return;
  // The day is recorded before the dailyProduct test, so it is kept even when the scene has no
  // daily section.
  dShopDay_ = SaveDataObject::LocalCalendarDayFromUtc(SaveDataObject::data->latestTime);
  if (!dailyProduct) return;

  const std::int32_t gem = SaveDataObject::GetGemAmount();
  const std::int32_t gold = SaveDataObject::GetGoldAmount();
  struct Pick {
    const char* button;
    bool bought;
    bool forSale;
    std::int32_t price;
    bool affordable;
  };
  const Bundle* bundle = BundleAt(p->item03);
  const std::int32_t heroPrice = Get2ndRewardPrice(p->item01);
  const std::int32_t skillPrice = Get2ndRewardPrice(p->item02);
  // The hero and the bundle are paid in gems, the skill in gold. A missing bundle gets price 0 and
  // counts as neither for sale nor affordable, so the null pointer is not followed.
  const Pick picks[3] = {
      {"ButtonItem01", p->item01State >= 1, IsForSale(p->item01), heroPrice, gem >= heroPrice},
      {"ButtonItem02", p->item02State >= 1, IsForSale(p->item02), skillPrice, gold >= skillPrice},
      {"ButtonItem03", p->item03State >= 1, bundle != nullptr, bundle ? bundle->price : 0, bundle && gem >= bundle->price},
  };
  for (int i = 0; i < 3; ++i) {
    const Pick& pick = picks[i];
    Object* b = dailyProduct->Find(pick.button);
    if (!b) continue;
    // Affordability is left out on purpose of this flag: a pick the player cannot pay for stays
    // pressable, and the popup method then shows the "not enough" message. Only the price colour
    // tells the difference beforehand.
    const bool open = !pick.bought && pick.forSale;
    if (auto* button = b->GetComponent<platform::Button>()) {
      button->SetInteractable(open);
      // This method runs repeatedly on the same buttons; without the clearing, one press would
      // open the popup once per earlier refresh.
      button->RemoveAllListeners();
      // The item number is copied into the listener, so a press asks for the pick that was on
      // display at this refresh.
      if (i == 0) button->AddListener([this, n = p->item01] { OpenDailyShopConfirmPopup(true, n); });
      if (i == 1) button->AddListener([this, n = p->item02] { OpenDailyShopConfirmPopup(false, n); });
      if (i == 2) button->AddListener([this, n = p->item03] { OpenDailyItem03ConfirmPopup(n); });
    }
    if (i == 0) {
      SetIconFrom(b, "ItemIcon", dailyProductSprites01, p->item01);
      SetImageColor(b, "InnerBg", CharCardColor(p->item01));
      SetActive(b, "PriceFree", false);
    } else if (i == 1) {
      SetIconFrom(b, "ItemIcon", dailyProductSprites02, p->item02);
      SetImageColor(b, "InnerBg", SkillCardColor(p->item02));
    } else if (bundle) {
      Image* icon = b->Find<Image>("ItemIcon");
      // A non-null bundle already proves item03 is 0 to 2, so the cast cannot wrap. The sprite
      // list may still be shorter, and then the icon stays.
      if (icon && static_cast<std::size_t>(p->item03) < dailyProductSprites03.size())
        icon->SetSprite(dailyProductSprites03[static_cast<std::size_t>(p->item03)]);
    }
    std::string count;
    // Heroes and skills come in twos, matching the 2 passed on in TryPurchaseDailyCard. For the
    // third button, open implies a bundle, so reading its amount is valid: index 1 gives "X10". A
    // closed button gets an empty count.
    if (open) count = i < 2 ? "X2" : "X" + std::to_string(bundle->amount);
    SetText(b, "TextCount", count);
    if (Object* group = b->Find("GroupPrice")) {
      if (i < 2) {
        if (Image* icon = group->Find<Image>("Icon"))
          if (auto s = CurrencyIcon(i == 0 ? CurrencyType::Gem : CurrencyType::Gold, 2)) icon->SetSprite(std::move(s));
      }
      SetActive(group, "Icon", open);
      SetActive(group, "TextPrice", open);
      if (Text* price = group->Find<Text>("TextPrice")) {
        price->SetText(std::to_string(pick.price));
        ApplyPriceColor(price, pick.affordable && open);
      }
    }
    SetActive(b, "Claimed", pick.bought);
  }

  if (!charSkillPopup) return;
  // One confirm button serves all three picks; the kind stored when the popup opens tells its
  // handler which one to buy.
  if (auto* confirm = charSkillPopup->Find<platform::Button>("PopupWindow/ButtonConfirm")) {
    confirm->RemoveAllListeners();
    confirm->AddListener({this, &ShopUIManager::OnDailyShopConfirmButtonClicked});
  }
}

// Fills the shared popup for a hero or a skill and stores what the confirm button will buy;
// nothing is spent here. Every early return comes before the two stored values are written, so a
// refused opening leaves the earlier choice unchanged.
void ShopUIManager::OpenDailyShopConfirmPopup(bool isCharacter, std::int32_t itemNum) {
  if (!charSkillPopup) return;
  DailyShopProduct* p = dShopProduct();
  if (!p || (isCharacter ? p->item01State : p->item02State) >= 1 || !IsForSale(itemNum)) return;
  const std::int32_t price = Get2ndRewardPrice(itemNum);
  if (isCharacter && SaveDataObject::GetGemAmount() < price) {
    StageController::ShowNotEnoughGem();
    return;
  }
  if (!isCharacter && SaveDataObject::GetGoldAmount() < price) {
    StageController::ShowNotEnoughGold();
    return;
  }
  Object* window = charSkillPopup->Find("PopupWindow");
  if (!window) return;
  Object* charCard = window->Find("CharCard");
  Object* skillCard = window->Find("SkillCard");
  Object* item03 = window->Find("DailyItem03");
  Object* confirm = window->Find("ButtonConfirm");
  // Both cards and the confirm button are required, while "DailyItem03" is optional and is merely
  // hidden when present.
  if (!charCard || !skillCard || !confirm) return;
  SetText(window, "TextCount", "X2");

  _dailyShopConfirmKind = isCharacter ? DailyShopConfirmKind::Character : DailyShopConfirmKind::Skill;
  _dailyShopConfirmItemNum = itemNum;

  Object* card = isCharacter ? charCard : skillCard;
  card->SetActive(true);
  (isCharacter ? skillCard : charCard)->SetActive(false);
  if (item03) item03->SetActive(false);
  SetImageColor(card, "BgImage", isCharacter ? CharCardColor(itemNum) : SkillCardColor(itemNum));
  if (isCharacter) SetIconFrom(card, "ItemIcon", dailyProductSprites01, itemNum);
  else SetIconFrom(card, "ItemIcon", dailyProductSprites02, itemNum);

  SetText(confirm, "TextCost", std::to_string(price));
  if (Image* cost = confirm->Find<Image>("ImageCost"))
    if (auto s = CurrencyIcon(isCharacter ? CurrencyType::Gem : CurrencyType::Gold, 2)) cost->SetSprite(std::move(s));
  charSkillPopup->SetActive(true);
}

// The bundle's counterpart of OpenDailyShopConfirmPopup. Here the stored number is an index into
// kBundles and not an item number, so it has meaning only together with the kind. Index 1 shows
// "X10" at a cost of 90 gems.
void ShopUIManager::OpenDailyItem03ConfirmPopup(std::int32_t idx) {
  if (!charSkillPopup) return;
  DailyShopProduct* p = SaveDataObject::GetDailyShopProduct();
  if (!p || p->item03State >= 1) return;
  const Bundle* bundle = BundleAt(idx);
  if (!bundle) return;
  if (SaveDataObject::GetGemAmount() < bundle->price) {
    StageController::ShowNotEnoughGem();
    return;
  }
  Object* window = charSkillPopup->Find("PopupWindow");
  Object* confirm = window ? window->Find("ButtonConfirm") : nullptr;
  if (!confirm) return;
  SetText(window, "TextCount", "X" + std::to_string(bundle->amount));
  // The hero card, the skill card and the bundle picture share one window, so each opening has to
  // hide what another one may have left visible.
  SetActive(window, "CharCard", false);
  SetActive(window, "SkillCard", false);
  if (Object* item03 = window->Find("DailyItem03")) {
    item03->SetActive(true);
    Image* icon = item03->GetComponent<Image>();
    if (icon && static_cast<std::size_t>(idx) < dailyProductSprites03.size())
      icon->SetSprite(dailyProductSprites03[static_cast<std::size_t>(idx)]);
  }
  _dailyShopConfirmKind = DailyShopConfirmKind::DailyItem03;
  _dailyShopConfirmItemNum = idx;
  SetText(confirm, "TextCost", std::to_string(bundle->price));
  if (Image* cost = confirm->Find<Image>("ImageCost"))
    if (auto s = CurrencyIcon(CurrencyType::Gem, 2)) cost->SetSprite(std::move(s));
  charSkillPopup->SetActive(true);
}

// Carries out the stored choice. The popup closes only after a successful purchase, so a refused
// one leaves it open with the choice still pending. Heroes and skills then get a reveal; the
// bundle has its flying icons instead, started inside TryPurchaseDailyItem03.
void ShopUIManager::OnDailyShopConfirmButtonClicked() {
  const std::int32_t num = _dailyShopConfirmItemNum;
  switch (_dailyShopConfirmKind) {
    case DailyShopConfirmKind::Character:
      if (!TryPurchaseDailyShopCharacter(num)) return;
      CloseCharSkillPopup();
      ShowDailyPurchasedItem(DailyShopConfirmKind::Character, num);
      return;
    case DailyShopConfirmKind::Skill:
      if (!TryPurchaseDailyShopSkill(num)) return;
      CloseCharSkillPopup();
      ShowDailyPurchasedItem(DailyShopConfirmKind::Skill, num);
      return;
    case DailyShopConfirmKind::DailyItem03:
      if (TryPurchaseDailyItem03(num)) CloseCharSkillPopup();
      return;
    case DailyShopConfirmKind::None:
      return;
  }
}

void ShopUIManager::CloseCharSkillPopup() {
  // Resetting the kind disarms the confirm button: a further press lands in the None case and buys
  // nothing. The item number may stay, since it is not used without a kind.
  _dailyShopConfirmKind = DailyShopConfirmKind::None;
  if (charSkillPopup) charSkillPopup->SetActive(false);
}

bool ShopUIManager::TryPurchaseDailyShopCharacter(std::int32_t h) { return TryPurchaseDailyCard(true, h); }
bool ShopUIManager::TryPurchaseDailyShopSkill(std::int32_t s) { return TryPurchaseDailyCard(false, s); }

// Repeats the popup's tests at the moment of payment, because state and balance are read afresh
// here. Returns true only once the price is taken and two cards are added.
bool ShopUIManager::TryPurchaseDailyCard(bool isCharacter, std::int32_t num) {
  DailyShopProduct* p = dShopProduct();
  if (!p || !IsForSale(num)) return false;
  // This must be a reference: the assignment below has to reach the product itself, or the refresh
  // would still find the pick unsold.
  std::int32_t& state = isCharacter ? p->item01State : p->item02State;
  if (state >= 1) return false;
  const std::int32_t price = Get2ndRewardPrice(num);
  if ((isCharacter ? SaveDataObject::GetGemAmount() : SaveDataObject::GetGoldAmount()) < price) {
    if (isCharacter) StageController::ShowNotEnoughGem();
    else StageController::ShowNotEnoughGold();
    return false;
  }
  // The pick is marked as bought before any currency or card changes, so code reached from those
  // calls already finds it sold.
  state = 1;
  if (isCharacter) {
    // The gem spending of a hero carries no fresh source.
    SaveDataObject::AddGem(-price);
    SaveDataObject::AddCharCollected(num, 2);
  } else {
    // The hint concerns the next currency change, so it stays directly before AddGold; another
    // currency call placed between them would come first.
    Velmora::Analytics::AnalyticsManager::HintNextCurrencySource(Velmora::Analytics::AnalyticsSources::Shop);
    SaveDataObject::AddGold(-price);
    SaveDataObject::AddSkillCollected(num, 2);
  }
  RefreshDailyProductUI();
  return true;
}

bool ShopUIManager::TryPurchaseDailyItem03(std::int32_t idx) {
  DailyShopProduct* p = SaveDataObject::GetDailyShopProduct();
  const Bundle* bundle = BundleAt(idx);
  if (!p || !bundle || p->item03State >= 1) return false;
  if (SaveDataObject::GetGemAmount() < bundle->price) {
    StageController::ShowNotEnoughGem();
    return false;
  }
  // From here on the purchase cannot be refused. Index 0 takes 150 gems and gives 600 gold, index
  // 2 takes 450 gems and gives 50 keys.
  p->item03State = 1;
  Velmora::Analytics::AnalyticsManager::HintNextCurrencySource(Velmora::Analytics::AnalyticsSources::Shop);
  SaveDataObject::AddGem(-bundle->price);
  Object* button = dailyProduct ? dailyProduct->Find("ButtonItem03") : nullptr;
  // The flying icons start from the pressed button. The source is null when the section or the
  // button is missing, and the purchase goes through all the same.
  auto* source = button ? button->GetComponent<platform::RectTransform>() : nullptr;
  if (bundle->gives == CurrencyType::Gold) {
    SaveDataObject::AddGold(bundle->amount);
    InvokeResourceFlyStatic("PlayGold", source, 12);
  } else {
    platform::Log::Info("TryPurchaseDailyItem03 : " + std::to_string(idx) + "\t" + std::to_string(bundle->amount) + "\t" +
                        std::to_string(bundle->price));
    SaveDataObject::AddKey01(bundle->amount);
    // One icon per key, held between 6 and 20: 10 keys send 10 icons, 50 keys send 20.
    InvokeResourceFlyStatic("PlayKey", source, std::clamp(bundle->amount, 6, 20));
  }
  RefreshDailyProductUI();
  return true;
}

// Dresses the card of the bought kind and hides the other before the trigger is set. Any kind
// other than Skill is shown as a hero.
void ShopUIManager::ShowDailyPurchasedItem(DailyShopConfirmKind kind, std::int32_t num) {
  if (!purchasedItem) return;
  SetText(purchasedItem->object(), "TextCount", "X2");
  const bool skill = kind == DailyShopConfirmKind::Skill;
  Object* shown = (skill ? purchasedSkillCard : purchasedCharCard).get();
  Object* hidden = (skill ? purchasedCharCard : purchasedSkillCard).get();
  if (shown) {
    shown->SetActive(true);
    SetImageColor(shown, "BgImage", skill ? SkillCardColor(num) : CharCardColor(num));
    if (skill) SetIconFrom(shown, "ItemIcon", dailyProductSprites02, num);
    else SetIconFrom(shown, "ItemIcon", dailyProductSprites01, num);
  }
  if (hidden) hidden->SetActive(false);
  // Clearing the opposite trigger first keeps one left over from an earlier purchase from
  // competing with the one set next.
  purchasedItem->ResetTrigger(skill ? "dailyChar" : "dailySkill");
  purchasedItem->SetTrigger(skill ? "dailySkill" : "dailyChar");
}
