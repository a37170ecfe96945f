/*
 * Draws the skill screen from the save: a list with a button for each skill, the board of equipped
 * skills, and a popup that shows one skill and can level it up or equip it. SetUp runs once, from
 * whichever entry point comes first, and loads what the drawing code looks up later. OpenPopup
 * stores the shown skill in selectedSkillNum, which the popup's buttons act on. A level-up is
 * priced at the press, waits in a routine for its animation and is then written to the save, while
 * isChanging blocks the popup's buttons. Drawing again from the save shows the result.
 */
#include "screens/skill_ui_manager.h"

#include <algorithm>
#include <string>

#include "core/big_int.h"
#include "core/development_build.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "core/util.h"
#include "platform/anim/animator.h"
#include "platform/assets/clone.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/method_table.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_player.h"
#include "screens/card_bar.h"

PLATFORM_REGISTER_COMPONENT(SkillUIManager)

using platform::Color;
using platform::Image;
using platform::Object;
using platform::Text;

namespace {

// These are prefixes, with the rest of the name joined straight on: skill 11001 has its clip at
// "Video/Skill01".
constexpr const char* kIconFolder = "Sprites/UI/SkillIcon/Icon";
constexpr const char* kCircleFolder = "Sprites/UI/Circle";
constexpr const char* kVideoFolder = "Video/Skill";
constexpr std::int32_t kFirstSkill = 11000;  // the clip of skill 11001 ends in "01"
constexpr std::int32_t kDevCards = 3;

// A null parent or a missing child is passed over, so a caller can hand on the result of a failed
// Find, as OpenPopup does with window and top.
void SetText(Object* parent, const char* child, const std::string& value) {
  if (!parent) return;
  if (auto* t = parent->Find<Text>(child)) t->SetText(value);
}

void SetShown(Object* parent, const char* child, bool shown) {
  if (!parent) return;
  if (Object* o = parent->Find(child)) o->SetActive(shown);
}

Color WhiteAlpha(float alpha) { return {1, 1, 1, alpha}; }

// Only the three single colours have a slot, a circle and a button colour.
bool IsSkillColour(PropColor c) { return c == PropColor::Red || c == PropColor::Blu || c == PropColor::Yel; }

// The first descendant named `name`, depth first in child order.
Object* FindNamed(Object* root, std::string_view name) {
  if (!root) return nullptr;
  // The root itself is not compared. A match deep inside the first child wins over a second child
  // that bears the name directly.
  for (const auto& child : root->children()) {
    if (child->name() == name) return child.get();
    if (Object* found = FindNamed(child.get(), name)) return found;
  }
  return nullptr;
}

}  // namespace

void SkillUIManager::VisitFields(platform::FieldVisitor& v) {
  v.Field("selectedUiBoard", selectedUiBoard);
  v.Field("collectedUiBoard", collectedUiBoard);
  v.Field("btnPrefab", btnPrefab);
  v.Field("btnColors", btnColors);
  v.Field("popupWindow", popupWindow);
  v.Field("skillUIAnim", skillUIAnim);
  v.Field("skillVideo", skillVideo);
  v.Field("uiPanel", uiPanel);
}

void SkillUIManager::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("PushLvUpButton", &SkillUIManager::PushLvUpButton);
  m.Method("PushEquipButton", &SkillUIManager::PushEquipButton);
  m.Method("PushClosePopup", &SkillUIManager::PushClosePopup);
  m.Method("PushUpButton", &SkillUIManager::PushUpButton);
  m.Method("PushDownButton", &SkillUIManager::PushDownButton);
  m.Method("OnUIEnabled", &SkillUIManager::OnUIEnabled);
  m.Method("OnUIDisabled", &SkillUIManager::OnUIDisabled);
  m.Method("RePaintContents", &SkillUIManager::RePaintContents);
}

// ---------------------------------------------------------------- set-up

void SkillUIManager::OnStart() { SetUp(); }

void SkillUIManager::SetUp() {
  // The panel or the popup may be opened before OnStart has run, so each of those paths calls this
  // and only the first call does the work.
  if (setUp_) return;
  setUp_ = true;
  collectedButtons.clear();
  InitBtnSprites();
  InitVideoList();
  InitPropertySprites();
  // The sprites have to be loaded by now, because filling the buttons and the board looks them up.
  SetButtons();
  SetSelectedSkills();
}

void SkillUIManager::InitBtnSprites() {
  for (std::int32_t number : SkillData::GetAllNum()) {
    const std::string& icon = SkillData::GetIcon(number);
    // Skills that share an icon name share one sprite and one load.
    if (btnSprites.count(icon)) continue;
    auto sprite = platform::Resources::Load<platform::Sprite>(kIconFolder + icon);
    if (!sprite) platform::Log::Warning("[SkillUIManager] no icon {}{} for skill {}", kIconFolder, icon, number);
    // A failed load is stored as null too, so its warning comes once for each icon name and IconOf
    // hands back null.
    btnSprites[icon] = std::move(sprite);
  }
}

void SkillUIManager::InitVideoList() {
  for (std::int32_t number : SkillData::GetAllNum()) {
    // Skill 11012 gives 11012 - 11000 = 12 and so "Video/Skill12". A missing clip leaves no entry
    // in the list, which OpenPopup takes as no preview.
    const std::string path = kVideoFolder + Util::GetTwoDigits(number - kFirstSkill);
    if (auto clip = platform::Resources::Load<platform::VideoClip>(path)) videoList[number] = std::move(clip);
    else platform::Log::Warning("[SkillUIManager] no preview {} for skill {}", path, number);
  }
}

void SkillUIManager::InitPropertySprites() {
  for (std::int32_t number : SkillData::GetAllNum()) {
    const PropColor colour = SkillData::GetPropColor(number);
    // Other colours have no circle to load, and CircleOf answers null for them by the same test.
    if (!IsSkillColour(colour)) continue;
    const std::string name = PropColorName(colour);
    if (propertySprites.count(name)) continue;
    auto sprite = platform::Resources::Load<platform::Sprite>(kCircleFolder + name);
    if (!sprite) platform::Log::Warning("[SkillUIManager] no colour sprite {}{}", kCircleFolder, name);
    propertySprites[name] = std::move(sprite);
  }
  // The tints for the popup's icon shadow and round frame are fixed values, so they are there even
  // when a circle sprite fails to load.
  propColor = {{PropColor::Red, Color{1, 0, 0, 1}},
               {PropColor::Blu, Color{0, 0, 1, 1}},
               {PropColor::Yel, Color{1, 235 / 255.f, 4 / 255.f, 1}}};
}

std::shared_ptr<platform::Sprite> SkillUIManager::IconOf(std::int32_t number) const {
  // Looked up with find so that asking for an unknown icon adds no empty entry. Null means either
  // an unknown icon or one that failed to load.
  auto it = btnSprites.find(SkillData::GetIcon(number));
  return it == btnSprites.end() ? nullptr : it->second;
}

std::shared_ptr<platform::Sprite> SkillUIManager::CircleOf(PropColor colour) const {
  if (!IsSkillColour(colour)) return nullptr;
  auto it = propertySprites.find(PropColorName(colour));
  return it == propertySprites.end() ? nullptr : it->second;
}

// Levels 0 to 29 are tier 0, 30 to 59 tier 1, and 60 upwards tier 2: level 95 divides to 3 and is
// held at 2.
std::int32_t SkillUIManager::SkillTier(std::int32_t level) { return std::clamp(level / 30, 0, 2); }

// The colour list is read in rows of three, one row for each tier. A colour of value 1 at tier 2
// gives 1 + 3 x 2 = 7; a list of five entries would give its last, 4. Colours without a slot use
// the first column, and an empty list gives white.
Color SkillUIManager::ButtonColor(PropColor colour, std::int32_t tier) const {
  if (btnColors.empty()) return Color::White();
  const std::int32_t c = IsSkillColour(colour) ? static_cast<std::int32_t>(colour) : 0;
  const std::size_t index = static_cast<std::size_t>(std::max(0, c + 3 * tier));
  return btnColors[std::min(index, btnColors.size() - 1)];
}

// ---------------------------------------------------------------- the list and the board

void SkillUIManager::RePaintContents() {
  SetUp();
  SetButtons();
}

// Makes the buttons that are missing and fills every one from the save, so it serves both as
// set-up and as the redraw after a change. An entry that reads as null counts as missing and is
// cloned again.
void SkillUIManager::SetButtons() {
  for (std::int32_t number : SkillData::GetAllNum()) {
    Object* button = nullptr;
    if (auto it = collectedButtons.find(number); it != collectedButtons.end()) button = it->second.get();
    if (!button) {
      if (!btnPrefab || !collectedUiBoard) {
        platform::Log::Warning("[SkillUIManager] no button template or list board");
        // The template and the board are shared by the whole list, so going on would only repeat
        // the warning for each missing button.
        return;
      }
      button = platform::Clone(*btnPrefab, collectedUiBoard.get());
      if (!button) return;
      button->SetName(btnPrefab->name() + std::to_string(number));
      button->transform().SetLocalScale({1, 1, 1});
      collectedButtons[number] = button;
      // Listeners are added when the button is made and not in FillButton, which runs at every
      // redraw: a second set would make one press act twice.
      BindButton(button, number);
    } else if (!initOnce) {
      BindButton(button, number);
    }
    FillButton(button, number);
  }
  initOnce = true;
}

void SkillUIManager::BindButton(Object* button, std::int32_t number) {
  auto guarded = [this](auto f) { return platform::Delegate<>::Guarded(this, std::move(f)); };
  // The level is read at the press, not captured here, so a button bound at level 0 opens the
  // popup at the level the skill has by then.
  if (auto* b = button->GetComponent<platform::Button>())
    b->AddListener(guarded([this, number] { OpenPopup(number, SaveDataObject::GetSkillUpgrade(number)); }));
  if (auto* up = button->Find<platform::Button>("BUp")) up->AddListener(guarded([this, number] { PushUpButton(number); }));
  if (auto* down = button->Find<platform::Button>("BDown"))
    down->AddListener(guarded([this, number] { PushDownButton(number); }));
}

void SkillUIManager::FillButton(Object* button, std::int32_t number) {
  const std::int32_t level = SaveDataObject::GetSkillUpgrade(number);
  const std::int32_t cards = SaveDataObject::GetSkillCollected(number);
  const std::int32_t cost = SkillData::GetNextLvCost(level);
  const std::int32_t tier = SkillTier(level);
  const PropColor colour = SkillData::GetPropColor(number);

  // The save holds one equipped skill for each colour, so the frame shows only if this skill is
  // the one in its own colour's slot.
  SetShown(button, "BgButton_Selected", SaveDataObject::GetSelectedSkill(static_cast<std::int32_t>(colour)) == number);
  if (auto* bg = button->Find<Image>("BgButton")) bg->SetColor(ButtonColor(colour, tier));
  // The light grows with the tier: 0.5, 0.75 and 1.
  if (auto* light = button->Find<Image>("BgButton/ImageLight")) light->SetColor(WhiteAlpha(0.5f + 0.25f * tier));
  if (auto* icon = button->Find<Image>("ItemIcon")) icon->SetSprite(IconOf(number));
  if (auto* circle = button->Find<Image>("IconProperty")) circle->SetSprite(CircleOf(colour));
  SetText(button, "Text_Level", "Lv." + std::to_string(level));
  // A skill not owned yet shows in brackets the power it would have at level 1.
  SetText(button, "Text_Power", level == 0 ? "(" + std::to_string(SkillData::GetPower(1, number)) + "%)"
                                           : BigInt(SkillData::GetPower(level, number)).ToString() + "%");
  DrawCardBar(button, cards, cost);
  SetText(button, "Slider/TextCollectCnt", std::to_string(cards) + "/" + std::to_string(cost));
  // Three cases at a cost of 5: with 5 cards the upgrade mark shows and the button works at any
  // level; with 3 cards at level 0 the button is blocked; with 3 cards at level 1 there is neither
  // mark nor block, and the popup can still be opened to equip.
  SetShown(button, "ImageUpgrade", cards >= cost);
  SetShown(button, "ImageBlock", cards < cost && level == 0);
  if (auto* b = button->GetComponent<platform::Button>()) b->SetInteractable(cards >= cost || level >= 1);
  // The badge stays until OnUIDisabled clears the new marks.
  if (auto* badge = button->Find<Image>("ImageBadge")) badge->SetEnabled(SaveDataObject::IsSkillNew(number));
  SetShown(button, "BUp", kDevelopmentBuild);
  SetShown(button, "BDown", kDevelopmentBuild);
}

// Slots and colours are paired by position: the first child of the board shows the first colour of
// GetAllColor. Reordering either one changes which skill appears where.
void SkillUIManager::SetSelectedSkills() {
  if (!selectedUiBoard) return;
  const std::vector<PropColor> colours = SkillData::GetAllColor();
  const auto& slots = selectedUiBoard->children();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Object* slot = slots[i].get();
    // Surplus slots have no colour to show, so one warning is enough and the loop ends.
    if (i >= colours.size()) {
      platform::Log::Warning("[SkillUIManager] the equipped board has more slots than there are skill colours");
      break;
    }
    // The save is asked by the colour's own value and not by the slot's position, as the two need
    // not be equal.
    const std::int32_t number = SaveDataObject::GetSelectedSkill(static_cast<std::int32_t>(colours[i]));
    const std::int32_t level = SaveDataObject::GetSkillUpgrade(number);
    if (auto* icon = slot->Find<Image>("ItemIcon")) icon->SetSprite(IconOf(number));
    SetText(slot, "TextLevel", "Lv." + std::to_string(level));
    SetText(slot, "TextPower", std::to_string(SkillData::GetPower(level, number)) + "%");
  }
}

// ---------------------------------------------------------------- the panel

void SkillUIManager::OnUIEnabled() {
  SetUp();
  if (uiPanel) uiPanel->SetActive(true);
  // Cards and levels may have changed while the panel was hidden, so the buttons are filled again
  // at each opening.
  SetButtons();
  // The list is laid out first, so that its top is where the scroll puts the view.
  if (Object* list = FindNamed(object(), "SkillPanel")) {
    if (auto* rt = list->GetComponent<platform::RectTransform>()) platform::Layout::RebuildNow(*rt);
    if (auto* scroll = list->GetComponentInChildren<platform::ScrollView>(true)) scroll->SetVerticalPosition(1);
  }
}

void SkillUIManager::OnUIDisabled() {
  // Leaving closes the popup even while a level-up runs: it still lands, on the skill pressed.
  StopVideo();
  HidePopup();
  // Only a panel that was really showing clears the marks, so a call on one already hidden does
  // not drop news the player hasn't seen. The test must come before the panel is hidden below.
  if (uiPanel && uiPanel->activeSelf()) SaveDataObject::ClearAllSkillNew();
  if (uiPanel) uiPanel->SetActive(false);
}

void SkillUIManager::OnDisable() {
  // Hiding the menu ends the level-up's routine; what was pressed is written now, so the
  // screen never stays locked.
  StopAllRoutines();
  // The pending level-up is empty once written, so this does nothing if the routine had already
  // got that far.
  ApplyPendingLvUp();
  // The routine would have cleared this after its last wait, but it has been stopped.
  isChanging = false;
}

// ---------------------------------------------------------------- the popup

bool SkillUIManager::PopupShown() const { return popupWindow && popupWindow->activeSelf(); }

void SkillUIManager::HidePopup() {
  if (popupWindow) popupWindow->SetActive(false);
}

// The level comes from the caller and decides cost, tier and power, so pass the saved one.
// DelayedLvUpSkill calls this again to redraw an open popup.
void SkillUIManager::OpenPopup(std::int32_t number, std::int32_t level) {
  SetUp();
  const std::int32_t cards = SaveDataObject::GetSkillCollected(number);
  const std::int32_t cost = SkillData::GetNextLvCost(level);
  const std::int32_t tier = SkillTier(level);
  const PropColor colour = SkillData::GetPropColor(number);
  const Color tint = propColor.count(colour) ? propColor.at(colour) : Color::White();
  const bool affordable = cards >= cost;

  if (!popupWindow) return;
  if (platform::VideoPlayer* video = skillVideo.get()) {
    auto clip = videoList.find(number);
    // With no clip for this skill the player is given null, so the preview of the skill shown
    // before does not stay.
    video->SetClip(clip == videoList.end() ? nullptr : clip->second);
    if (video->clip()) video->Play();
  }
  popupWindow->SetActive(true);
  // From here on the level-up and equip buttons act on this skill.
  selectedSkillNum = number;
  Object* window = popupWindow->Find("PopupWindow");
  Object* top = window ? window->Find("Top") : nullptr;
  if (top) {
    if (auto* card = top->GetComponent<Image>()) card->SetColor(ButtonColor(colour, tier));
    // The alphas are 0.3, 0.4 and 0.5 for tiers 0 to 2.
    if (auto* light = top->Find<Image>("BgLight")) light->SetColor(WhiteAlpha(0.3f + 0.1f * tier));
    if (Object* icon = top->Find("ItemIcon")) {
      if (auto* image = icon->GetComponent<Image>()) image->SetSprite(IconOf(number));
      if (auto* shadow = icon->GetComponent<platform::Shadow>()) shadow->effectColor = tint;
    }
    if (auto* round = top->Find<Image>("ItemIconRound")) round->SetColor(tint);
    // Names are matched by part, so several decorations with differing suffixes all get the
    // colour's circle.
    for (const auto& child : top->children())
      if (child->name().find("DecoCircles") != std::string::npos)
        if (auto* deco = child->GetComponent<Image>()) deco->SetSprite(CircleOf(colour));
  }
  SetShown(window, "ButtonLevelUp", affordable);
  // A skill at level 0 cannot be equipped; PushEquipButton tests the saved level again.
  if (window)
    if (auto* equip = window->Find<platform::Button>("ButtonEquip")) equip->SetInteractable(level >= 1);

  std::string levelText = "Lv." + std::to_string(level);
  std::string powerText = std::to_string(SkillData::GetPower(level, number));
  if (affordable) {
    // The cards may pay for several levels at once, and the texts announce them together. If level
    // 4 can rise by 2 and power goes from 120 to 150, they read "Lv.4" with a green +2 and "120"
    // with a green +30.
    const std::int32_t gained = SkillData::GetUpgradeLvCnt(level, cards);
    const std::int32_t gain =
        Saturating::Sub(SkillData::GetPower(Saturating::Add(level, gained), number), SkillData::GetPower(level, number));
    levelText += "(<color=green>+" + std::to_string(gained) + "</color>)";
    powerText += "(<color=green>+" + std::to_string(gain) + "</color>)";
  }
  SetText(top, "TextLevel", levelText);
  SetText(top, "TextPwr", powerText + "%");
  DrawCardBar(top, cards, cost);
  SetText(top, "Slider/TextCollectCnt", std::to_string(cards) + "/" + std::to_string(cost));
}

void SkillUIManager::PushLvUpButton() {
  if (isChanging) return;
  // The level-up is the shown skill's, priced now: what the player presses on is what lands.
  LvUp lvUp;
  lvUp.number = selectedSkillNum;
  lvUp.fromLevel = SaveDataObject::GetSkillUpgrade(lvUp.number);
  const std::int32_t cards = SaveDataObject::GetSkillCollected(lvUp.number);
  // GetUpgradeLvCnt hands back the unspent cards through this variable. With 17 cards and 5 left
  // over, 12 are spent.
  std::int32_t left = cards;
  lvUp.levels = SkillData::GetUpgradeLvCnt(lvUp.fromLevel, cards, left);
  lvUp.cardsSpent = cards - left;
  isChanging = true;
  // Kept in a member and not in the routine, so that OnDisable can still write it after stopping
  // the routine.
  pendingLvUp_ = lvUp;
  if (skillUIAnim) skillUIAnim->SetTrigger("lvUp");
  StartRoutine(DelayedLvUpSkill());
}

// The save changes between the two waits: first the animation plays, then the new values are
// drawn, and the buttons stay locked until the second wait is over.
platform::Routine SkillUIManager::DelayedLvUpSkill() {
  co_await platform::WaitSeconds(LvUpAnimSeconds);
  ApplyPendingLvUp();
  // Refresh what is on screen; a popup the player closed or left stays closed.
  if (PopupShown()) OpenPopup(selectedSkillNum, SaveDataObject::GetSkillUpgrade(selectedSkillNum));
  SetButtons();
  SetSelectedSkills();
  co_await platform::WaitSeconds(LvUpSettleSeconds);
  isChanging = false;
}

void SkillUIManager::ApplyPendingLvUp() {
  if (!pendingLvUp_) return;
  const LvUp lvUp = *pendingLvUp_;
  // Emptied before the checks, so a level-up is handled once at most, and one that is refused is
  // not tried again.
  pendingLvUp_.reset();
  if (lvUp.levels <= 0) return;
  const std::int32_t cards = SaveDataObject::GetSkillCollected(lvUp.number);
  // The developer buttons don't heed isChanging, so the cards can change during the wait. If 12
  // are to be spent and PushDownButton has brought 14 down to 11, nothing is written.
  if (SaveDataObject::GetSkillUpgrade(lvUp.number) != lvUp.fromLevel || cards < lvUp.cardsSpent) {
    platform::Log::Warning("[SkillUIManager] skill {}: its level or cards changed during the level-up; nothing spent",
                           lvUp.number);
    return;
  }
  SaveDataObject::SetSkillUpgrade(lvUp.number, lvUp.levels);
  // The price is taken from the present count, so cards added during the wait are kept: 14 raised
  // to 17, less 12, leaves 5.
  SaveDataObject::SetSkillCollected(lvUp.number, cards - lvUp.cardsSpent);
}

void SkillUIManager::PushEquipButton() {
  if (isChanging) return;
  // A skill not owned yet deals no damage: it never takes a slot.
  if (SaveDataObject::GetSkillUpgrade(selectedSkillNum) < 1) {
    platform::Log::Warning("[SkillUIManager] skill {} is not owned; not equipped", selectedSkillNum);
    return;
  }
  SaveDataObject::ChangeSelectedSkill(selectedSkillNum);
  HidePopup();
  // Both need drawing: the list moves its selected frame and the board shows the new skill.
  SetButtons();
  SetSelectedSkills();
}

void SkillUIManager::PushClosePopup() {
  // Closing waits for a running level-up. OnUIDisabled has to close the popup regardless, so it
  // calls StopVideo and HidePopup itself.
  if (isChanging) return;
  StopVideo();
  HidePopup();
}

void SkillUIManager::StopVideo() {
  if (skillVideo) skillVideo->Stop();
}

// ---------------------------------------------------------------- developer card controls

void SkillUIManager::PushUpButton(std::int32_t number) {
  SaveDataObject::AddSkillCollected(number, kDevCards);
  SetButtons();
}

void SkillUIManager::PushDownButton(std::int32_t number) {
  const std::int32_t cards = SaveDataObject::GetSkillCollected(number);
  // The count stops at zero: 5 cards become 2, while 3 or fewer become 0.
  SaveDataObject::SetSkillCollected(number, cards <= kDevCards ? 0 : cards - kDevCards);
  SetButtons();
}
