// The skill screen (tab 3): every skill of the table as a button in table order, the board of the
// skills equipped per colour, and a popup per skill with its preview clip, level and power, a
// level-up button (all the levels the cards pay for at once) and an equip button (the slot of
// the skill's own colour). The skill gacha board borrows propColor and btnSprites and calls
// RePaintContents after a reveal; the shop borrows btnColors.
//
// A level-up belongs to the skill whose popup was open when it was pressed, with the level and
// cards of that moment; the save changes at the end of the 2 s animation whatever the player
// opens or leaves meanwhile. A skill of level 0 is not owned and cannot be equipped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/prop_color.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "screens/ui_manager.h"

namespace platform {
class Animator;
class Object;
class VideoClip;
class VideoPlayer;
}  // namespace platform

class SkillUIManager : public platform::Component, public IUIManager {
  PLATFORM_COMPONENT(SkillUIManager)

 public:
  // Seconds of game time of the level-up animation before the save changes, and after it.
  static constexpr float LvUpAnimSeconds = 2.0f;
  static constexpr float LvUpSettleSeconds = 0.5f;

  // --- Designer-set fields
  platform::Handle<platform::Object> selectedUiBoard;   ///< one child per skill colour, GetAllColor order
  platform::Handle<platform::Object> collectedUiBoard;  ///< parent of the list buttons
  std::shared_ptr<platform::Template> btnPrefab;        ///< the skill button
  std::vector<platform::Color> btnColors;               ///< colour + 3 x tier: 0-2 tier 0, 3-5 tier 1, 6-8 tier 2
  platform::Handle<platform::Object> popupWindow;       ///< the popup; child "PopupWindow" holds the card "Top"
  platform::Handle<platform::Animator> skillUIAnim;     ///< takes "lvUp"
  platform::Handle<platform::VideoPlayer> skillVideo;   ///< plays the preview in the popup
  platform::Handle<platform::Object> uiPanel;           ///< the screen's panel

  // --- Loaded at set-up
  std::map<std::string, std::shared_ptr<platform::Sprite>> btnSprites;       ///< icon name -> icon
  std::map<std::string, std::shared_ptr<platform::Sprite>> propertySprites;  ///< "Red", "Blu", "Yel" -> circle
  std::map<std::int32_t, platform::Handle<platform::Object>> collectedButtons;  ///< skill number -> list button
  // Skill number -> its preview "Video/Skill" + two digits of number - 11000; a skill whose clip
  // is missing has no entry, and its popup shows no preview (never another skill's).
  std::map<std::int32_t, std::shared_ptr<platform::VideoClip>> videoList;
  std::map<PropColor, platform::Color> propColor;  ///< fixed: the three skill colours

  // --- State
  bool initOnce = false;           ///< the list buttons exist and are wired
  std::int32_t selectedSkillNum = 0;  ///< the skill of the open popup
  bool isChanging = false;         ///< a level-up runs: level-up, equip and close wait for it

  // Skill tier of a level: 0 below 30, 1 below 60, else 2.
  static std::int32_t SkillTier(std::int32_t level);
  // btnColors[colour + 3 x tier], the last entry for an index past the list, white without any.
  platform::Color ButtonColor(PropColor colour, std::int32_t tier) const;

  // --- IUIManager
  void OnUIEnabled() override;   // shows the panel, scrolls the list to the top, refreshes it
  void OnUIDisabled() override;  // closes the popup; a shown panel clears every new flag; hides it

  // Refreshes the list (the skill gacha board after a reveal).
  void RePaintContents();

  // --- Buttons
  void OpenPopup(std::int32_t number, std::int32_t level);
  void PushLvUpButton();
  void PushEquipButton();
  void PushClosePopup();
  void PushUpButton(std::int32_t number);    // developer: +3 cards
  void PushDownButton(std::int32_t number);  // developer: -3 cards, not below 0
  void SetNew(std::int32_t /*menuIndex*/, std::int32_t /*itemNumber*/) {}  // an empty hook

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  // The level-up pressed on one skill: what the cards paid for at the press.
  struct LvUp {
    std::int32_t number = 0;
    std::int32_t fromLevel = 0;
    std::int32_t levels = 0;
    std::int32_t cardsSpent = 0;
  };

  void InitBtnSprites();
  void InitVideoList();
  void InitPropertySprites();
  void SetButtons();
  void SetSelectedSkills();
  void FillButton(platform::Object* button, std::int32_t number);
  void BindButton(platform::Object* button, std::int32_t number);
  std::shared_ptr<platform::Sprite> IconOf(std::int32_t number) const;
  std::shared_ptr<platform::Sprite> CircleOf(PropColor colour) const;
  bool PopupShown() const;
  void HidePopup();
  void StopVideo();
  platform::Routine DelayedLvUpSkill();
  // Writes the pressed level-up to the save (once), when the cards it spends are still there.
  void ApplyPendingLvUp();
  // Set-up once, by the start or by whichever call needs it first.
  void SetUp();

  bool setUp_ = false;
  std::optional<LvUp> pendingLvUp_;  // pressed and not yet written
};
