/*
 * Runs the hero screen: a list with a button per hero, an info panel for the previewed hero, and a
 * popup that spends cards and gold on levels. Levels, cards and gold are read from SaveDataObject
 * at each repaint, so a change is made there first and SetButtons, SetUICharInfo or FillPopup then
 * shows it. pushedCharNum is the hero previewed and popupCharNum_ the one the popup was opened
 * for; both can differ from the hero equipped in the save. A level-up runs as a routine on an
 * order priced at the press, while isChanging holds off further presses.
 */
#include "screens/char_ui_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_names.h"
#include "battle/stage_controller.h"
#include "core/character_data.h"
#include "core/float_text.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "screens/card_bar.h"

PLATFORM_REGISTER_COMPONENT(CharUIManager)

using platform::Button;
using platform::Color;
using platform::Image;
using platform::Object;
using platform::Text;
using platform::WaitSeconds;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Here and in the helpers below, a null parent or a missing path is skipped, so one absent part
// does not stop the rest of the painting.
void SetText(Object* parent, const char* path, const std::string& value) {
  if (!parent) return;
  if (auto* t = parent->Find<Text>(path)) t->SetText(value);
}

void SetActive(Object* parent, const char* path, bool on) {
  if (!parent) return;
  if (Object* o = parent->Find(path)) o->SetActive(on);
}

void SetImageEnabled(Object* parent, const char* path, bool on) {
  if (!parent) return;
  if (auto* img = parent->Find<Image>(path)) img->SetEnabled(on);
}

void SetTextEnabled(Object* parent, const char* path, bool on) {
  if (!parent) return;
  if (auto* t = parent->Find<Text>(path)) t->SetEnabled(on);
}

Button* ButtonAt(Object* parent, const char* path) { return parent ? parent->Find<Button>(path) : nullptr; }

// Power or HP as a list button and the info panel show it: the value at level 1 in brackets for
// a hero not owned yet.
std::string StatText(float atLevel, float atLevelOne, std::int32_t level, bool truncate) {
  // A hero at level 0 shows the level 1 value, such as "(120)", because the value at its own level
  // would say nothing about what the player would get.
  if (level <= 0) return "(" + FloatText(atLevelOne) + ")";
  // With truncate set, 57.8 shows as "57", the short form for list buttons; the info panel asks
  // for the FloatText form.
  return truncate ? std::to_string(Saturating::Trunc(atLevel)) : FloatText(atLevel);
}

const char* SortLabel(SortType t) {
  switch (t) {
    case SortType::grd: return "RARE";
    case SortType::lvl: return "LEVEL";
    case SortType::pwr: return "POWER";
    case SortType::hp: return "HP";
  }
  // Reached when the saved order is none of the four; the label is then blank until the sort
  // button is pressed.
  return "";
}

}  // namespace

void CharUIManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("collectedUiBoard", collectedUiBoard);
  v.Field("btnPrefab", btnPrefab);
  v.Field("btnColors", btnColors);
  v.Field("popupWindow", popupWindow);
  v.Field("sortOrder", sortOrder);
  v.Field("selectedCharBecon", selectedCharBecon);
  v.Field("sRect", sRect);
  v.Field("uiPanel", uiPanel);
  v.Field("charUICam", charUICam);
}

void CharUIManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("PushSortButton", &CharUIManager::PushSortButton);
  m.Method("OpenLvUpPopUp", &CharUIManager::OpenLvUpPopUp);
  m.Method("PushLvUpButton", &CharUIManager::PushLvUpButton);
  m.Method("PushLvUpMaxButton", &CharUIManager::PushLvUpMaxButton);
  m.Method("PushEquipButton", &CharUIManager::PushEquipButton);
  m.Method("PushClosePopup", &CharUIManager::PushClosePopup);
  m.Method("PushCharButton", &CharUIManager::PushCharButton);
  m.Method("InitCharUI", &CharUIManager::InitCharUI);
  m.Method("RepaintContents", &CharUIManager::RepaintContents);
}

// ---------------------------------------------------------------- lifecycle

void CharUIManager::OnCreate() { SetCharUICameraActive(uiPanel && uiPanel->activeSelf()); }

// isInit_ survives being disabled, so a later enable just restores the camera, and that only if
// the panel is showing.
void CharUIManager::OnEnable() {
  if (uiPanel && uiPanel->activeSelf()) SetCharUICameraActive(true);
  if (!isInit_) {
    InitCharUI();
    initOnce = true;
  }
}

void CharUIManager::OnStart() {
  if (!isInit_) InitCharUI();
}

void CharUIManager::OnDisable() {
  SetCharUICameraActive(false);
  // Deactivation ends a running level-up for good; whatever it had not spent stays unspent, and
  // the buttons must not stay locked behind it.
  isChanging = false;
}

void CharUIManager::SetCharUICameraActive(bool on) {
  if (charUICam) charUICam->SetEnabled(on);
}

// ---------------------------------------------------------------- the tab bar

void CharUIManager::OnUIEnabled() {
  if (uiPanel) uiPanel->SetActive(true);
  SetCharUICameraActive(true);
  if (!initOnce) {
    InitCharUI();
    initOnce = true;
  }
  // On a later visit this is the repaint that picks up cards, gold or levels changed while another
  // tab was open.
  SetButtons();
  SetUICharInfo();
}

void CharUIManager::OnUIDisabled() {
  // Before set-up, pushedCharNum has not been read from the save, so there is no preview to undo.
  if (!initOnce) return;
  // Read before the panel is hidden below. It keeps a call on a panel that was not showing from
  // clearing "new" marks the player has not seen.
  const bool wasShown = uiPanel && uiPanel->activeSelf();
  // The popup is not part of the panel: left open it would stay over the next tab. Leaving
  // closes it even while a level-up runs (that level-up still completes).
  if (popupWindow) popupWindow->SetActive(false);
  popupCharNum_ = 0;
  // Comes before SetUICharInfo, so that the info panel is filled for the equipped hero and not for
  // the abandoned preview.
  SetCharBack();
  SetUICharInfo();
  if (wasShown) SaveDataObject::ClearAllCharNew();
  if (uiPanel) uiPanel->SetActive(false);
  SetCharUICameraActive(false);
}

// ---------------------------------------------------------------- set-up

void CharUIManager::InitCharUI() {
  // Runs once. The order below matters: SetButtons reads the sprites, the sort order and
  // pushedCharNum, so all three are in place before it is called.
  if (isInit_) return;
  platform::Log::Info("Init CharUIManager.InitCharUI()");
  isInit_ = true;
  collectedButtons.clear();
  charUIAnim = popupWindow ? platform::Handle<platform::Animator>(popupWindow->GetComponent<platform::Animator>())
                           : platform::Handle<platform::Animator>();
  sortType = SaveDataObject::GetSortType();
  InitBtnSprites();
  top = popupWindow ? platform::Handle<platform::RectTransform>(
                          popupWindow->Find<platform::RectTransform>("LevelUpWindow/Top"))
                    : platform::Handle<platform::RectTransform>();
  // The screen opens with the equipped hero as the one previewed.
  pushedCharNum = SaveDataObject::GetSelectedChar();
  SetSelectedHero();
  SetButtons();
  SetUICharInfo();
}

void CharUIManager::InitBtnSprites() {
  for (std::int32_t number : CharacterData::GetAllNum()) {
    const std::string name = std::to_string(number);
    // A number already in the map is not loaded again. The resource name is the path constant
    // followed by the hero's number.
    if (!btnSprites.contains(number))
      btnSprites[number] = platform::Resources::Load<platform::Sprite>(kIconPath + name);
    if (!btnSpritesShape.contains(number))
      btnSpritesShape[number] = platform::Resources::Load<platform::Sprite>(kShapePath + name);
  }
}

void CharUIManager::SetSelectedHero() {
  // Only an owned hero is ever equipped.
  if (SaveDataObject::GetCharUpgrade(pushedCharNum) < 1) return;
  // With a stage present the change goes through its controller; without one the save data is told
  // directly.
  if (StageController::sc) StageController::sc->ChangeHero(pushedCharNum);
  else SaveDataObject::ChangeSelectedCharacter(pushedCharNum);
}

// ---------------------------------------------------------------- the list

Object* CharUIManager::ButtonOf(std::int32_t number) const {
  auto it = collectedButtons.find(number);
  // Null tells SetButtons to make the button, and tells the helpers above to do nothing.
  return it == collectedButtons.end() ? nullptr : it->second.get();
}

void CharUIManager::RepaintContents() { SetButtons(); }

// Makes the buttons that are missing, repaints every existing one and sorts the list. It is the
// full refresh to call after cards, levels or the equipped hero change.
void CharUIManager::SetButtons() {
  for (std::int32_t number : CharacterData::GetAllNum()) {
    Object* button = ButtonOf(number);
    if (!button) {
      if (!btnPrefab || !collectedUiBoard) continue;
      button = ObjectPoolController::GetInstance(btnPrefab, collectedUiBoard->object());
      if (!button) continue;
      button->SetName(btnPrefab->name() + std::to_string(number));
      button->transform().SetLocalScale({1, 1, 1});
      collectedButtons[number] = button;
    }
    SetButtonContents(number, button);
    // Listeners are added during the first pass. Adding them on each repaint would make one press
    // run its handler several times.
    if (!initOnce) SetButtonActs(number, button);
  }
  initOnce = true;
  // Sorting belongs to the repaint because a new card or level can move a hero into another group
  // or change its key.
  SortCharButtons();
}

void CharUIManager::SetButtonContents(std::int32_t number, Object* button) {
  const std::int32_t level = SaveDataObject::GetCharUpgrade(number);
  const std::int32_t cards = SaveDataObject::GetCharCollected(number);
  // The cards for the step from the current level to the next; at level 0 that is the price of
  // getting the hero at all.
  const std::int32_t needed = CharacterData::GetNextLvCardCost(level);

  // Two separate marks: BgButton_Pushed follows the preview, TextSelected the hero equipped in the
  // save.
  SetImageEnabled(button, "BgButton_Pushed", number == pushedCharNum);
  SetTextEnabled(button, "TextSelected", number == SaveDataObject::GetSelectedChar());
  if (auto* bg = button->Find<Image>("BgButton")) bg->SetColor(GetGradeColor(CharacterData::GetGrade(number)));
  if (auto* icon = button->Find<Image>("ItemIcon")) icon->SetSprite(btnSprites[number]);
  SetText(button, "Text_Level", "Lv." + std::to_string(level));
  SetText(button, "Text_Power",
          StatText(CharacterData::GetPower(level, number), CharacterData::GetPower(1, number), level, true));
  SetText(button, "Text_HP", StatText(CharacterData::GetHp(level, number), CharacterData::GetHp(1, number), level, true));
  DrawCardBar(button, cards, needed);
  SetText(button, "Slider/TextCollectCnt", std::to_string(cards) + "/" + std::to_string(needed));
  // With 10 cards needed, a level 0 hero with 4 is blocked and cannot be pressed; with 10 it shows
  // the upgrade mark and can be. A level 3 hero with no cards shows neither mark but can still be
  // pressed, since it is owned.
  SetActive(button, "ImageUpgrade", cards >= needed);
  SetActive(button, "ImageBlock", cards < needed && level == 0);
  if (auto* b = button->GetComponent<Button>()) b->SetInteractable(cards >= needed || level >= 1);
  SetImageEnabled(button, "ImageBadge", SaveDataObject::IsCharNew(number));
}

// Each handler captures its hero's number by value, so it stays right when sorting moves the
// button. The BUp and BDown parts are optional.
void CharUIManager::SetButtonActs(std::int32_t number, Object* button) {
  if (auto* b = button->GetComponent<Button>())
    b->AddListener(platform::Delegate<>::Guarded(this, [this, number] { PushCharButton(number); }));
  if (auto* up = ButtonAt(button, "BUp"))
    up->AddListener(platform::Delegate<>::Guarded(this, [this, number] { PushUpButton(number); }));
  if (auto* down = ButtonAt(button, "BDown"))
    down->AddListener(platform::Delegate<>::Guarded(this, [this, number] { PushDownButton(number); }));
}

std::int32_t CharUIManager::GetMaxUpgradeLevelWithCards(std::int32_t level, std::int32_t cards) {
  // Pays for one level after another until the cards run short. If the next levels cost 2, 4 and
  // 10, then 7 cards from level 0 pay 2 and 4, leave 1 and give level 2. The step limit ends the
  // loop if a cost of zero never uses up the cards. Both parameters are copies, so nothing is
  // really spent.
  for (int step = 0; step < 100000; ++step) {
    const std::int32_t cost = CharacterData::GetNextLvCardCost(level);
    if (cards < cost) break;
    cards -= cost;
    ++level;
  }
  return level;
}

// The key for one hero; a larger key comes earlier in the list. The level is a parameter because a
// hero not yet owned is ranked by the level its cards could reach.
std::int32_t CharUIManager::GetOrderStyleSortKey(SortType order, std::int32_t number, std::int32_t level) {
  switch (order) {
    case SortType::grd: return CharacterData::GetGrade(number);
    case SortType::lvl: return level;
    case SortType::pwr: return Saturating::Trunc(CharacterData::GetPower(level, number));
    case SortType::hp: {
      // This comes to a tenth of the HP, with the fraction then cut: 1234 gives 123.4 and so 123.
      // Heroes whose HP falls within the same ten can therefore tie.
      const float key = CharacterData::GetHp(level, number) / 5.f * 0.5f;
      return Saturating::Trunc(key);
    }
  }
  // An order outside the enum gives each hero the same key, which leaves them in the order
  // GetAllNum lists them.
  return 0;
}

std::vector<std::int32_t> CharUIManager::SortedNumbers() const {
  struct Keyed {
    std::int32_t number;
    std::int32_t key;
  };
  // Owned heroes come first, then those with some cards, then those with none. Keys are compared
  // within a group, so a strong hero that is not owned never passes an owned one. The last group
  // is ranked by grade whatever order is chosen.
  std::vector<Keyed> owned, withCards, without;
  for (std::int32_t number : CharacterData::GetAllNum()) {
    const std::int32_t level = SaveDataObject::GetCharUpgrade(number);
    const std::int32_t cards = SaveDataObject::GetCharCollected(number);
    if (level >= 1) owned.push_back({number, GetOrderStyleSortKey(sortType, number, level)});
    else if (cards >= 1)
      withCards.push_back({number, GetOrderStyleSortKey(sortType, number, GetMaxUpgradeLevelWithCards(level, cards))});
    else without.push_back({number, CharacterData::GetGrade(number)});
  }
  std::vector<std::int32_t> out;
  for (auto* group : {&owned, &withCards, &without}) {
    // A stable sort keeps tied heroes in GetAllNum order, so they do not swap places from one
    // repaint to the next.
    std::stable_sort(group->begin(), group->end(), [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    for (const Keyed& k : *group) out.push_back(k.number);
  }
  return out;
}

void CharUIManager::SortCharButtons() {
  if (sortOrder) sortOrder->SetText(SortLabel(sortType));
  // Counts placed buttons rather than heroes, so a hero without a button leaves no gap in the
  // sibling order.
  int index = 0;
  for (std::int32_t number : SortedNumbers())
    if (Object* button = ButtonOf(number)) button->transform().SetSiblingIndex(index++);
}

void CharUIManager::PushSortButton() {
  // After the last order comes the first; so it does after one a damaged save holds.
  const auto now = static_cast<std::int32_t>(sortType);
  // The orders run from 0 to 3: 1 becomes 2, 3 becomes 0, and a stray 7 becomes 0 too. Another
  // order in the enum would need this bound raised.
  sortType = static_cast<SortType>(now >= 0 && now < 3 ? now + 1 : 0);
  // Saved at once, because InitCharUI takes the order from the save the next time the screen is
  // built.
  SaveDataObject::SaveSortType(sortType);
  if (sRect) sRect->SetVerticalPosition(1);
  SortCharButtons();
}

// ---------------------------------------------------------------- preview and equip

Object* CharUIManager::InfoPanel() const { return uiPanel ? uiPanel->Find("CharPanel/ImageSelectedChar") : nullptr; }

void CharUIManager::PushCharButton(std::int32_t number) {
  // The old mark goes off before the new one goes on. Pressing the hero already previewed touches
  // the same image twice, and the reverse order would leave it unmarked.
  SetImageEnabled(ButtonOf(pushedCharNum), "BgButton_Pushed", false);
  SetImageEnabled(ButtonOf(number), "BgButton_Pushed", true);
  pushedCharNum = number;
  SetUICharInfo();
  if (selectedCharBecon) selectedCharBecon->SetActive(number == SaveDataObject::GetSelectedChar());
  // A preview changes the character on the stage but not the equipped hero; SetCharBack makes the
  // same call with the equipped number to undo it.
  if (StageController::sc) StageController::sc->ChangeCharacterInstance(number);
}

// Paints the panel for pushedCharNum, so callers set that first.
void CharUIManager::SetUICharInfo() {
  Object* info = InfoPanel();
  if (!info) return;
  const std::int32_t n = pushedCharNum;
  const std::int32_t level = SaveDataObject::GetCharUpgrade(n);
  // The bracketed 1 goes with the bracketed stats below: at level 0 they are the values the hero
  // would have at level 1.
  SetText(info, "TextLevel", "Lv : " + (level == 0 ? std::string("(1)") : std::to_string(level)));
  // The same rule as in SetSelectedHero: a hero below level 1 cannot be equipped.
  if (auto* b = ButtonAt(info, "ButtonSelect")) b->SetInteractable(level >= 1);
  if (auto* label = info->Find<Text>("ButtonSelect/TextSelect")) label->SetColor(level >= 1 ? kWhite : kGrey);
  SetText(info, "TextPwr", StatText(CharacterData::GetPower(level, n), CharacterData::GetPower(1, n), level, false));
  SetText(info, "TextHP", StatText(CharacterData::GetHp(level, n), CharacterData::GetHp(1, n), level, false));
  if (auto* icon = info->Find<Image>("ItemIcon")) icon->SetSprite(btnSprites[n]);
  if (auto* bg = info->Find<Image>("BgCard")) bg->SetColor(GetGradeColor(CharacterData::GetGrade(n)));
}

void CharUIManager::PushEquipButton() {
  if (isChanging) return;
  // Played before the test below, so pressing the button for the hero already equipped still gives
  // the effect and changes nothing else.
  StageController::NewCharSelectParticlePlay();
  if (pushedCharNum == SaveDataObject::GetSelectedChar()) return;
  if (popupWindow) popupWindow->SetActive(false);
  popupCharNum_ = 0;
  // Must come before SetButtons, which reads the equipped hero from the save to place the
  // TextSelected mark.
  SetSelectedHero();
  SetButtons();
  if (selectedCharBecon) selectedCharBecon->SetActive(true);
}

// Ends a preview by going back to the equipped hero. It removes the old mark but does not set the
// equipped hero's; SetButtons does that at the next repaint.
void CharUIManager::SetCharBack() {
  const std::int32_t equipped = SaveDataObject::GetSelectedChar();
  if (pushedCharNum == equipped) return;
  SetImageEnabled(ButtonOf(pushedCharNum), "BgButton_Pushed", false);
  pushedCharNum = equipped;
  if (StageController::sc) StageController::sc->ChangeCharacterInstance(equipped);
}

Color CharUIManager::GetGradeColor(std::int32_t grade) const {
  // An empty list gives a fully transparent colour. It has to be caught here, since the last index
  // would be -1 and the clamp below needs its upper bound to be no less than 0.
  if (btnColors.empty()) return Color{0, 0, 0, 0};
  const auto last = static_cast<std::int32_t>(btnColors.size()) - 1;
  // Grades count from 1. With three colours, grade 1 takes index 0, grade 5 is held at index 2,
  // and grade 0 is held at index 0.
  return btnColors[static_cast<std::size_t>(std::clamp(grade - 1, 0, last))];
}

// ---------------------------------------------------------------- the level-up popup

void CharUIManager::OpenLvUpPopUp() {
  if (!popupWindow) return;
  popupWindow->SetActive(true);
  // Kept apart from pushedCharNum, which can change while the popup is open: buying and refreshing
  // go by this number. Zero means that no popup is open.
  popupCharNum_ = pushedCharNum;
  FillPopup(pushedCharNum);
}

// Paints the popup and also stores lvUpCnt and lvMaxUpCardCost, which PushLvUpMaxButton later
// spends by. popupWindow must be set: both callers test it, and it is used below without a check.
void CharUIManager::FillPopup(std::int32_t number) {
  const std::int32_t level = SaveDataObject::GetCharUpgrade(number);
  const std::int32_t cards = SaveDataObject::GetCharCollected(number);
  const std::int32_t needed = CharacterData::GetNextLvCardCost(level);
  const std::int32_t goldOne = CharacterData::GetGoldCost(number);
  const std::int32_t balance = SaveDataObject::GetGoldAmount();

  if (Object* card = top ? top->object() : nullptr) {
    if (auto* bg = card->GetComponent<Image>()) bg->SetColor(GetGradeColor(CharacterData::GetGrade(number)));
    if (auto* icon = card->Find<Image>("ItemIcon")) icon->SetSprite(btnSprites[number]);
    if (auto* shadow = card->Find<Image>("ItemShadow")) shadow->SetSprite(btnSpritesShape[number]);
    SetText(card, "TextLevel", "Lv." + std::to_string(level));
    SetText(card, "TextPwr", FloatText(CharacterData::GetPower(level, number)));
    SetText(card, "TextHP",
            std::to_string(Saturating::Trunc(CharacterData::GetHp(level, number))));
    SetText(card, "Slider/TextCollectCnt", std::to_string(cards) + "/" + std::to_string(needed));
    DrawCardBar(card, cards, needed);
  }

  Object* window = popupWindow->Find("LevelUpWindow");
  if (!window) return;
  // Cards alone decide whether the button can be pressed. Too little gold turns the cost red, and
  // the press then answers with the not-enough-gold notice.
  if (auto* b = ButtonAt(window, "ButtonLevelUp1")) b->SetInteractable(cards >= needed);
  if (auto* cost = window->Find<Text>("ButtonLevelUp1/TextCost")) {
    cost->SetText(std::to_string(goldOne));
    cost->SetColor(balance >= goldOne ? kWhite : kRed);
  }
  // The step from level 0 grants the hero's basic values; later steps add the per-level upgrade.
  const float pwrGain = level == 0 ? static_cast<float>(CharacterData::GetBasicPwr(number)) : CharacterData::GetUpgradePwr(number);
  const float hpGain = level == 0 ? static_cast<float>(CharacterData::GetBasicHp(number)) : CharacterData::GetUpgradeHp(number);
  SetText(window, "TextLevelUp1",
          "Lv +1\n<sprite name=Pwr>+" + FloatText(pwrGain) + "\n<sprite name=Hp>+" + FloatText(hpGain));

  std::int32_t spent = 0;
  // The number of levels the cards can pay for; the call reports the cards they take through
  // spent.
  lvUpCnt = CharacterData::GetLvUpCnt(level, cards, spent);
  lvMaxUpCardCost = spent;
  const std::int32_t n = lvUpCnt;
  const std::int32_t goldMax = CharacterData::GetGoldCostSum(number, n);
  // With fewer than two levels within reach, this button would offer nothing beyond the single
  // level-up, so it shows a dash and is disabled.
  if (n < 2) {
    SetText(window, "TextLevelUpMax", "-");
  } else {
    const std::int32_t after = Saturating::Add(level, n);
    // The gain is the difference between the two levels, so at level 3 with 4 levels to gain it is
    // the power at 7 minus the power at 3.
    const float dp = CharacterData::GetPower(after, number) - CharacterData::GetPower(level, number);
    const float dh = CharacterData::GetHp(after, number) - CharacterData::GetHp(level, number);
    SetText(window, "TextLevelUpMax",
            "Lv +" + std::to_string(n) + "\n<sprite name=Pwr>+" + FloatText(dp) + "\n<sprite name=Hp>+" + FloatText(dh));
  }
  if (auto* b = ButtonAt(window, "ButtonLevelUpMax")) b->SetInteractable(n >= 2);
  if (auto* cost = window->Find<Text>("ButtonLevelUpMax/TextCost")) {
    cost->SetText(n >= 2 ? std::to_string(goldMax) : std::string());
    cost->SetColor(n >= 2 && balance >= goldMax ? kWhite : kRed);
  }
}

void CharUIManager::PushClosePopup() {
  // The popup stays up while a level-up runs, so that its result can be shown there; leaving the
  // tab closes it regardless.
  if (isChanging) return;
  if (popupWindow) popupWindow->SetActive(false);
  popupCharNum_ = 0;
}

void CharUIManager::PushLvUpButton() {
  if (isChanging || popupCharNum_ == 0) return;
  const std::int32_t number = popupCharNum_;
  // Priced from the save at the press, not from what the popup painted earlier. Missing cards end
  // the press silently, missing gold with a notice.
  const std::int32_t cards = CharacterData::GetNextLvCardCost(SaveDataObject::GetCharUpgrade(number));
  if (SaveDataObject::GetCharCollected(number) < cards) return;
  const std::int32_t gold = CharacterData::GetGoldCost(number);
  if (SaveDataObject::GetGoldAmount() < gold) {
    StageController::ShowNotEnoughGold();
    return;
  }
  StartLvUp({number, 1, gold, cards});
}

void CharUIManager::PushLvUpMaxButton() {
  if (isChanging || popupCharNum_ == 0 || lvUpCnt < 1) return;
  const std::int32_t number = popupCharNum_;
  // The count and its card price date from the last FillPopup, so the cards are checked again
  // here; the gold is worked out anew for that same count.
  if (SaveDataObject::GetCharCollected(number) < lvMaxUpCardCost) return;
  const std::int32_t gold = CharacterData::GetGoldCostSum(number, lvUpCnt);
  if (SaveDataObject::GetGoldAmount() < gold) {
    StageController::ShowNotEnoughGold();
    return;
  }
  StartLvUp({number, lvUpCnt, gold, lvMaxUpCardCost});
}

// The order arrives as a reference to the caller's temporary. The routine takes its own copy,
// because it goes on after the caller has returned.
void CharUIManager::StartLvUp(const LvUpOrder& order) { lvUpRoutine_ = StartRoutine(DelayedLvUpChar(order)); }

// The order was priced at the press, for the hero the popup showed then: whatever the player
// previews, opens or leaves during the wait, this is what is spent and levelled.
platform::Routine CharUIManager::DelayedLvUpChar(LvUpOrder order) {
  // Holds off the equip, close and level-up presses until the routine ends. OnDisable clears it
  // too, for a routine that never reaches its last line.
  isChanging = true;
  if (charUIAnim) charUIAnim->SetTrigger("lvUp");
  co_await WaitSeconds(kLvUpLeadSeconds);

  // The cards or the gold may have gone elsewhere during the wait (the developer controls, the
  // shop): a level-up that can no longer be paid is dropped rather than leave a count below 0.
  if (SaveDataObject::GetCharCollected(order.number) < order.cards || SaveDataObject::GetGoldAmount() < order.gold) {
    platform::Log::Warning("CharUIManager: level-up of {} dropped, its cards or gold are gone", order.number);
  } else {
    if (order.count == 1) platform::Log::Info("{}\t{}\t{}", order.gold, order.cards, order.number);
    // Set ahead of AddGold because it names the source for the next currency change, which is the
    // spending below.
    Velmora::Analytics::AnalyticsManager::HintNextCurrencySource(Velmora::Analytics::AnalyticsSources::CharUpgrade);
    SaveDataObject::AddGold(Saturating::Sub(0, order.gold));
    SaveDataObject::AddCharCollected(order.number, -order.cards);
    // Passes the number of levels bought, not the level reached.
    SaveDataObject::SetCharUpgrade(order.number, order.count);
  }
  // The popup is refreshed only while it still shows this hero; one the player left stays shut.
  if (popupWindow && popupWindow->activeSelf() && popupCharNum_ == order.number) FillPopup(order.number);
  // The list and the info panel are repainted for a dropped order too, since the cards or gold
  // changed during the wait.
  SetButtons();
  SetUICharInfo();
  // The lock outlasts the spending by this wait, so the next press comes after the popup shows the
  // new prices.
  co_await WaitSeconds(kLvUpTailSeconds);
  isChanging = false;
}

// ---------------------------------------------------------------- developer card controls

void CharUIManager::PushUpButton(std::int32_t number) {
  SaveDataObject::AddCharCollected(number, 3);
  SetButtons();
}

void CharUIManager::PushDownButton(std::int32_t number) {
  const std::int32_t cards = SaveDataObject::GetCharCollected(number);
  // Takes three cards but stops at zero: 5 leaves 2, and 2 leaves 0.
  SaveDataObject::SetCharCollected(number, cards <= 3 ? 0 : cards - 3);
  SetButtons();
}
