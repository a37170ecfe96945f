/*
 * Runs a menu bar with one focused panel and tabs that unlock by stage. OnEnable focuses the play
 * tab, works out the unlocks from the saved stage and sets up each tab, focus mark and panel;
 * PushMenuButton then moves the focus. menuList, focusedList and uiManagers are parallel lists
 * read with the same tab index, and focusedIdx says which entry is open. Badges follow the save's
 * change events and the tab changes.
 */
#include "screens/menu_bar_controller.h"

#include "core/save_data_object.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "screens/ui_manager.h"

PLATFORM_REGISTER_COMPONENT(MenuBarController)

namespace {

// The lists are filled from outside and may be shorter than the bar; an index out of range reads
// as null, like an empty entry, and the callers skip it.
platform::Object* At(const std::vector<platform::Handle<platform::Object>>& list, std::int32_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

void Show(platform::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// The unlock level of a stage: 1 play, 2 characters from 6, 3 shop from 11, 4 skills from 20.
std::int32_t OpenLevel(std::int32_t stage) {
  // Tested from the highest limit down, so the first match decides: stage 13 fails 20, passes 11
  // and gives 3; stage 5 passes none and gives 1.
  if (stage >= 20) return 4;
  if (stage >= 11) return 3;
  if (stage >= 6) return 2;
  return 1;
}

}  // namespace

void MenuBarController::VisitFields(platform::FieldVisitor& v) {
  v.Field("menuList", menuList);
  v.Field("focusedList", focusedList);
  v.Field("uiManagers", uiManagers);
  // A list of bools is held as bits; visit it one element at a time.
  std::size_t n = activeMenu.size();
  if (v.BeginList("activeMenu", n)) {
    // The list takes the length that n holds after BeginList, so a visitor that reads data in can
    // change it.
    activeMenu.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      bool flag = activeMenu[i];
      v.Field(std::string_view{}, flag);
      activeMenu[i] = flag;
    }
    v.EndList();
  }
  v.Field("focusedIdx", focusedIdx);
}

void MenuBarController::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("PushMenuButton", &MenuBarController::PushMenuButton)
      .Method("SetActiveMenu", &MenuBarController::SetActiveMenu);
}

IUIManager* MenuBarController::PanelOf(std::int32_t idx) const {
  platform::Object* o = At(uiManagers, idx);
  return o ? o->GetComponent<IUIManager>() : nullptr;
}

// An index outside the list counts as locked, and so does every index while activeMenu is still
// empty.
bool MenuBarController::Unlocked(std::int32_t idx) const {
  return idx >= 0 && static_cast<std::size_t>(idx) < activeMenu.size() && activeMenu[static_cast<std::size_t>(idx)];
}

void MenuBarController::SetActiveMenu(std::int32_t stageNow) { SetActiveIdx(OpenLevel(stageNow)); }

void MenuBarController::SetActiveIdx(std::int32_t openLv) {
  // Starts from all locked, then each level adds to those below it: level 3 opens play, characters
  // and index 0, and leaves skills shut.
  activeMenu.assign(MenuCount, false);
  if (openLv >= 1) activeMenu[PlayMenuIdx] = true;
  if (openLv >= 2) activeMenu[CharMenuIdx] = true;
  if (openLv >= 3) activeMenu[0] = true;
  if (openLv >= 4) activeMenu[SkillMenuIdx] = true;
  if (openLv >= 5) activeMenu.assign(MenuCount, true);
}

void MenuBarController::OnEnable() {
  // Set before the badge refreshes below, which compare against it to keep the open tab's badge
  // off.
  focusedIdx = PlayMenuIdx;
  SaveDataObject::CharNewChanged.Add({this, &MenuBarController::RefreshCharNew});
  SaveDataObject::SkillNewChanged.Add({this, &MenuBarController::RefreshSkillNew});
  // Has to run before the loop, where Unlocked reads the flags this fills.
  SetActiveMenu(SaveDataObject::GetStageNow());
  for (std::int32_t i = 0; i < MenuCount; ++i) {
    platform::Object* tab = At(menuList, i);
    IUIManager* panel = PanelOf(i);
    const bool open = i == focusedIdx;
    // A tab whose panel is missing is blocked too, even when its stage has been reached.
    const bool usable = panel && Unlocked(i);
    if (tab) {
      // The open tab's own object is hidden and its entry in focusedList shown in its place;
      // PushMenuButton keeps the same pairing.
      tab->SetActive(!open);
      Show(tab->Find("ImageBlock"), !usable);
      if (auto* button = tab->GetComponent<platform::Button>()) button->SetInteractable(usable);
    }
    Show(At(focusedList, i), open);
    // Panels that are not open are told so as well, so the bar starts from a known state whatever
    // the panels showed before.
    if (panel) open ? panel->OnUIEnabled() : panel->OnUIDisabled();
    if (i == CharMenuIdx) RefreshCharNew();
    if (i == SkillMenuIdx) RefreshSkillNew();
  }
}

void MenuBarController::OnDisable() {
  SaveDataObject::CharNewChanged.Remove({this, &MenuBarController::RefreshCharNew});
  SaveDataObject::SkillNewChanged.Remove({this, &MenuBarController::RefreshSkillNew});
  for (std::int32_t i = 0; i < MenuCount; ++i)
    if (IUIManager* panel = PanelOf(i)) panel->OnUIDisabled();
}

void MenuBarController::PushMenuButton(std::int32_t idx) {
  // Outside the bar (a stray call or a list shorter than the tabs) is refused, not read past.
  if (idx < 0 || idx >= MenuCount || static_cast<std::size_t>(idx) >= uiManagers.size()) return;
  IUIManager* next = PanelOf(idx);
  // A push on the open tab has to stop here: the steps below would enable its panel and then
  // disable the same one.
  if (!next || idx == focusedIdx) return;
  next->OnUIEnabled();
  if (IUIManager* open = PanelOf(focusedIdx)) open->OnUIDisabled();
  Show(At(focusedList, idx), true);
  Show(At(focusedList, focusedIdx), false);
  Show(At(menuList, idx), false);
  Show(At(menuList, focusedIdx), true);
  // Moved only now: the lines above need the old index to close the tab being left, and the badge
  // refreshes below need the new one.
  focusedIdx = idx;
  // The tab just opened loses its badge and the other is worked out again: going from characters
  // to skills turns the skill badge off and brings the character badge back if the save still has
  // a new hero.
  if (idx == SkillMenuIdx) {
    SetBadge(SkillMenuIdx, false);
    RefreshCharNew();
  } else if (idx == CharMenuIdx) {
    RefreshSkillNew();
    SetBadge(CharMenuIdx, false);
  } else {
    RefreshCharNew();
    RefreshSkillNew();
  }
}

void MenuBarController::RefreshCharNew() {
  if (menuList.size() < 2) return;
  // The focus outweighs the save: a hero that arrives while the character tab is open raises no
  // badge there, but the refresh on leaving the tab raises it if the hero still counts as new.
  SetBadge(CharMenuIdx, focusedIdx != CharMenuIdx && SaveDataObject::HasAnyCharNew());
}

void MenuBarController::RefreshSkillNew() {
  if (menuList.size() < 4) return;
  SetBadge(SkillMenuIdx, focusedIdx != SkillMenuIdx && SaveDataObject::HasAnySkillNew());
}

void MenuBarController::SetBadge(std::int32_t idx, bool on) {
  platform::Object* tab = At(menuList, idx);
  platform::Object* badge = tab ? tab->Find("ImageNew") : nullptr;
  platform::Object* border = badge ? badge->Find("Border") : nullptr;
  auto* badgeImage = badge ? badge->GetComponent<platform::Image>() : nullptr;
  auto* borderImage = border ? border->GetComponent<platform::Image>() : nullptr;
  // Both pictures or neither: a badge without its border is left as it stands.
  if (!badgeImage || !borderImage) return;
  badgeImage->SetEnabled(on);
  borderImage->SetEnabled(on);
}
