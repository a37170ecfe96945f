// The daily quests panel in the shipped battle scene, headless, driven with the pointer: opened
// from the play panel's item, claims pressed on the lines and on the milestone buttons, and the
// flying icons counted as the player sees them. Optionally on tables of the test's own in place
// of the designers' quest tables (everything else as shipped).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fx/resource_fly_effect.h"
#include "screens/daily_quest_manager.h"
#include "tests/battle/stage_scene.h"

namespace questtest {

inline constexpr const char* kHolder = "Canvas/Menu/Overlays/DailyQuestUI";
inline constexpr const char* kOpenButton = "Canvas/Menu/Panels/PlayUI/Panel/ItemDailyQuest";
inline constexpr const char* kPopup = "Canvas/Menu/Overlays/DailyQuestUI/Panel/PopupWindow";

class DailyQuests : public stagetest::StageScene {
 protected:
  void TearDown() override;

  // Serves the assets with these files (path under the assets folder -> contents) in place of
  // the shipped ones; call before Load.
  void UseTables(const std::map<std::string, std::string>& files);

  // Loads the scene on `stage`, then starts the stage and goes back to the title, so the menu
  // shows again as set up for that stage (the scene first showed it for the new player's stage).
  void LoadToMenu(std::int32_t stage);

  DailyQuestManager* Manager() const;
  DailyQuestLineView* View(std::int32_t quest) const;
  // Presses the play panel's item; true when the press reached it and the panel opened.
  bool Open();
  bool Close();
  // Presses a line's claim button; true when the press reached a button that took it.
  bool Claim(std::int32_t quest);
  // Presses milestone button i (0 to 4).
  bool PressMilestone(int i);
  platform::Object* Milestone(int i) const;

  std::string Progress(std::int32_t quest) const;
  bool ClaimInteractable(std::int32_t quest) const;
  bool Covered(std::int32_t quest) const;
  // The quest numbers in the order the lines stand in the list.
  std::vector<std::int32_t> LineOrder() const;
  std::string PointText() const;
  float BarFill() const;
  bool BadgeLit() const;

  // Icons of a kind now shown by the flying-icons panel.
  int FlyingIcons(ResourceFlyKind kind) const;

 private:
  std::filesystem::path assets_;
};

}  // namespace questtest
