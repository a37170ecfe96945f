// The bottom bar of five tabs that switches the menu's panels: 0 shop, 1 characters, 2 play (the
// one opened on every enable), 3 skills and 4 a tab no stage unlocks. Tabs unlock as the saved
// stage rises (6 characters, 11 shop, 20 skills), read at each enable; the character and skill
// tabs carry a "new" badge while unseen heroes or skills wait.
//
// Every list is parallel, one entry per tab. A tab button has a Button, a child "ImageBlock"
// (the lock cover) and, on tabs 1 and 3, a child "ImageNew" with its own child "Border" (the badge).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/handle.h"

class IUIManager;

class MenuBarController : public platform::Component {
  PLATFORM_COMPONENT(MenuBarController)

 public:
  static constexpr std::int32_t CharMenuIdx = 1;
  static constexpr std::int32_t SkillMenuIdx = 3;
  static constexpr std::int32_t PlayMenuIdx = 2;
  static constexpr std::int32_t MenuCount = 5;

  // --- designer data
  std::vector<platform::Handle<platform::Object>> menuList;     // the tab buttons
  std::vector<platform::Handle<platform::Object>> focusedList;  // each tab's look while open
  std::vector<platform::Handle<platform::Object>> uiManagers;   // each tab's panel (an IUIManager), or none

  // --- state
  std::vector<bool> activeMenu;        // unlock flag of each tab, rewritten at every enable
  std::int32_t focusedIdx = PlayMenuIdx;  // the open tab

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

  // Opens tab idx: the new panel is enabled before the open one is disabled. Ignored for the
  // open tab, a tab without a panel and an index outside the bar. The lock is not tested here:
  // a locked tab's button is not interactable.
  void PushMenuButton(std::int32_t idx);
  // Recomputes the unlock flags for a stage; the bar shows them at its next enable.
  void SetActiveMenu(std::int32_t stageNow);
  // Clears every flag, then unlocks by level: 1 play, 2 characters, 3 shop, 4 skills, 5 all.
  void SetActiveIdx(std::int32_t openLv);

  // The panel of tab idx, or none.
  IUIManager* PanelOf(std::int32_t idx) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshCharNew();
  void RefreshSkillNew();
  void SetBadge(std::int32_t idx, bool on);
  bool Unlocked(std::int32_t idx) const;
};
