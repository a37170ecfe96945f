// The character screen (tab 1): every hero of the character table as a list button, sorted in
// one of four orders the player cycles and the save remembers; a preview of any hero that has a
// button to press, equip of an owned hero, and level-ups with cards and gold (one level, or as
// many as the cards pay for, at most 10), in a popup. A hero of level 0 is bought into the
// roster by its first level-up. The gacha board initialises it when needed, repaints it after a
// reveal and, like the shop, borrows its grade colours.
//
// Parts found by name: on each list button "BgButton_Pushed", "TextSelected", "BgButton",
// "ItemIcon", "Text_Level", "Text_Power", "Text_HP", the card bar "Slider/FillMask/FillArea/Fill"
// with "Slider/TextCollectCnt", "ImageUpgrade", "ImageBlock", "ImageBadge" (optional), "BUp",
// "BDown"; the info panel "CharPanel/ImageSelectedChar" under the panel, with "TextLevel",
// "ButtonSelect"/"TextSelect", "TextPwr", "TextHP"; in the popup "LevelUpWindow" with "Top",
// "ButtonLevelUp1", "ButtonLevelUpMax" (each with "TextCost") and "TextLevelUp1",
// "TextLevelUpMax".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/sort_type.h"
#include "platform/anim/animator.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "screens/ui_manager.h"

class CharUIManager : public platform::Component, public IUIManager {
  PLATFORM_COMPONENT(CharUIManager)

 public:
  static constexpr const char* kIconPath = "Sprites/UI/HeroIcon/";         // + number
  static constexpr const char* kShapePath = "Sprites/UI/HeroIcon/Shape/";  // + number
  static constexpr float kLvUpLeadSeconds = 0.2f;  // from the press to the spend (game time)
  static constexpr float kLvUpTailSeconds = 0.4f;  // from the spend to the next press

  // --- designer data
  platform::Handle<platform::RectTransform> collectedUiBoard;  // parent of the list buttons
  std::shared_ptr<platform::Template> btnPrefab;               // the list button
  // Background per hero grade: entry grade - 1. The gacha board and the shop colour their hero
  // cards with it too (through GetGradeColor).
  std::vector<platform::Color> btnColors;
  platform::Handle<platform::Object> popupWindow;         // the level-up popup
  platform::Handle<platform::Text> sortOrder;             // the sort button's label
  platform::Handle<platform::Object> selectedCharBecon;   // shown while the equipped hero is previewed
  platform::Handle<platform::ScrollView> sRect;           // the list's scroll view
  platform::Handle<platform::Object> uiPanel;             // the screen, shown while the tab is open
  platform::Handle<platform::Camera> charUICam;           // optional: on exactly while uiPanel is shown

  // --- state
  std::map<std::int32_t, std::shared_ptr<platform::Sprite>> btnSprites;       // hero icons
  std::map<std::int32_t, std::shared_ptr<platform::Sprite>> btnSpritesShape;  // hero silhouettes
  std::map<std::int32_t, platform::Handle<platform::Object>> collectedButtons;  // one per hero
  platform::Handle<platform::Animator> charUIAnim;  // popupWindow's; trigger "lvUp"
  bool initOnce = false;                            // the list buttons exist and are wired
  SortType sortType = SortType::pwr;
  platform::Handle<platform::RectTransform> top;    // "LevelUpWindow/Top" of the popup
  std::int32_t pushedCharNum = 0;                   // the previewed hero
  std::int32_t lvUpCnt = 0;                         // levels of the Max offer, set when the popup opens
  std::int32_t lvMaxUpCardCost = 0;                 // cards of the Max offer
  bool isChanging = false;                          // a level-up sequence runs

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // --- IUIManager (the tab bar)
  void OnUIEnabled() override;
  void OnUIDisabled() override;

  // --- for the gacha board and the shop
  // The one-time set-up; later calls do nothing.
  void InitCharUI();
  bool IsInit() const { return isInit_; }
  // Refills every list button and re-sorts.
  void RepaintContents();
  // btnColors[grade - 1], clamped into the list (its last entry for a grade beyond it, its first
  // below 1); transparent when the list is empty.
  platform::Color GetGradeColor(std::int32_t grade) const;

  // --- the scene's buttons
  void PushSortButton();
  void OpenLvUpPopUp();
  void PushLvUpButton();
  void PushLvUpMaxButton();
  void PushEquipButton();
  void PushClosePopup();
  // --- bound to each list button and its developer controls
  void PushCharButton(std::int32_t number);
  void PushUpButton(std::int32_t number);
  void PushDownButton(std::int32_t number);

  // The list order now: hero numbers, first shown first.
  std::vector<std::int32_t> SortedNumbers() const;
  // The order key of a hero at a level under an order.
  static std::int32_t GetOrderStyleSortKey(SortType order, std::int32_t number, std::int32_t level);
  // The level the hero's cards would buy from its level (at most 100000 steps).
  static std::int32_t GetMaxUpgradeLevelWithCards(std::int32_t level, std::int32_t cards);
 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  // One level-up of `count` levels of hero `number`, priced when its button was pressed.
  struct LvUpOrder {
    std::int32_t number = 0;
    std::int32_t count = 0;
    std::int32_t gold = 0;
    std::int32_t cards = 0;
  };

  void InitBtnSprites();
  void SetSelectedHero();
  void SetButtons();
  void SetButtonContents(std::int32_t number, platform::Object* button);
  void SetButtonActs(std::int32_t number, platform::Object* button);
  void SortCharButtons();
  void SetUICharInfo();
  void SetCharBack();
  void FillPopup(std::int32_t number);
  void SetCharUICameraActive(bool on);
  void StartLvUp(const LvUpOrder& order);
  platform::Routine DelayedLvUpChar(LvUpOrder order);
  platform::Object* ButtonOf(std::int32_t number) const;
  platform::Object* InfoPanel() const;

  bool isInit_ = false;
  std::int32_t popupCharNum_ = 0;
  platform::RoutineHandle lvUpRoutine_;
};
