// The menu's tab bar and play panel in the battle scene, driven with the pointer: tabs unlocked
// by the saved stage at each show of the menu, the panels' enable and disable calls in the
// bar's order, the "new" badges, and the play panel's items and 10-key hero draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/character_data.h"
#include "core/save_data_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/gacha_char_ui_manager.h"
#include "screens/menu_bar_controller.h"
#include "screens/play_ui_manager.h"
#include "screens/tutorial_manager.h"
#include "tests/battle/stage_player.h"
#include "platform/anim/animator.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/board_finger.h"

namespace {

using platform::Object;

constexpr const char* kBar = "Canvas/Menu/MenuBar";
constexpr const char* kTabs[] = {"MenuShop", "MenuHeroes", "MenuPlay", "MenuSkills", "MenuMore"};
constexpr const char* kPlay = "Canvas/Menu/Panels/PlayUI/Panel";

// A panel that writes down what the bar asks of it ("E0" enabled, "D3" disabled).
class RecordingPanel : public platform::Component, public IUIManager {
 public:
  RecordingPanel(int tab, std::vector<std::string>& log) : tab_(tab), log_(log) {}
  void OnUIEnabled() override { log_.push_back("E" + std::to_string(tab_)); }
  void OnUIDisabled() override { log_.push_back("D" + std::to_string(tab_)); }

 private:
  int tab_;
  std::vector<std::string>& log_;
};

class MenuBar : public stagetest::StageScene {
 protected:
  MenuBarController* Bar() const { return Object::FindInScenes<MenuBarController>(kBar); }
  static std::string TabPath(int i) { return std::string(kBar) + "/" + kTabs[i]; }
  static Object* Tab(int i) { return Object::FindInScenes(TabPath(i)); }
  static bool Shown(const std::string& path) {
    Object* o = Object::FindInScenes(path);
    return o && o->activeInHierarchy();
  }
  static bool Interactable(int i) { return Tab(i)->GetComponent<platform::Button>()->interactable(); }
  static bool Locked(int i) { return Tab(i)->Find("ImageBlock")->activeSelf(); }
  // The badge of tab 1 or 3: both of its images on, or both off (anything else is a fault).
  static bool Badge(int i) {
    Object* badge = Tab(i)->Find("ImageNew");
    const bool on = badge->GetComponent<platform::Image>()->enabled();
    EXPECT_EQ(badge->Find<platform::Image>("Border")->enabled(), on) << "tab " << i;
    return on;
  }

  // Stands a recording panel in for tabs 0, 1 (and 2) and 3; the bar reads them at its next show.
  void RecordPanels(bool play = false) {
    Object* panels = Object::FindInScenes("Canvas/Menu/Panels");
    ASSERT_TRUE(panels && Bar());
    for (int i : {0, 1, 2, 3}) {
      if (i == 2 && !play) continue;
      Object* o = Object::Create("Recorder" + std::to_string(i), panels);
      o->AddComponent<RecordingPanel>(i, calls);
      Bar()->uiManagers[static_cast<std::size_t>(i)].Reset(o);
    }
  }
  // The menu hides at the start and comes back with the stage's reset, as the title button of
  // the pause screen does it; `stage` (when set) is saved while the menu is away.
  void StartAndReturnToTheMenu(std::int32_t stage = 0) {
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
    StepSeconds(0.6);
    ASSERT_FALSE(Shown(kBar));
    if (stage > 0) SaveDataObject::data->stageNow = stage;
    ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
    ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
    ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame() && Shown(kBar); }, 3));
  }
  void ShowMenuOnStage(std::int32_t stage) { StartAndReturnToTheMenu(stage); }
  void SetKeys(std::int32_t keys) { SaveDataObject::AddKey01(keys - SaveDataObject::GetKey01()); }

  // Each tab's look: which of them are usable and which carry the lock cover.
  struct TabLook {
    std::vector<bool> usable, locked;
    bool operator==(const TabLook&) const = default;
  };
  static TabLook Look() {
    TabLook l;
    for (int i = 0; i < 5; ++i) {
      l.usable.push_back(Interactable(i));
      l.locked.push_back(Locked(i));
    }
    return l;
  }
  static TabLook Unlocked(std::vector<int> tabs) {
    TabLook l{std::vector<bool>(5, false), std::vector<bool>(5, true)};
    for (int t : tabs) l.usable[static_cast<std::size_t>(t)] = true, l.locked[static_cast<std::size_t>(t)] = false;
    return l;
  }

  std::vector<std::string> calls;
};

TEST_F(MenuBar, ShowingAndHidingTheMenuCallsEveryPanelInTabOrder) {
  Load(11);
  RecordPanels(true);
  StartAndReturnToTheMenu();
  // The start hides the menu: every panel is disabled, the open one too. The reset's show opens
  // the play tab and disables the others.
  EXPECT_EQ(calls, (std::vector<std::string>{"D0", "D1", "D2", "D3", "D0", "D1", "E2", "D3"}));
}

TEST_F(MenuBar, ATabPushOpensTheNewPanelBeforeClosingTheOpenOne) {
  Load(20);
  RecordPanels(true);
  StartAndReturnToTheMenu();
  calls.clear();
  MenuBarController* bar = Bar();
  ASSERT_EQ(bar->focusedIdx, 2);

  struct Push {
    int tab;
    std::vector<std::string> calls;
  };
  for (const Push& p : {Push{0, {"E0", "D2"}}, {3, {"E3", "D0"}}, {1, {"E1", "D3"}}, {2, {"E2", "D1"}}}) {
    SCOPED_TRACE("tab " + std::to_string(p.tab));
    const int was = bar->focusedIdx;
    ASSERT_TRUE(testsupport::PressButton(TabPath(p.tab)));
    EXPECT_EQ(calls, p.calls);
    EXPECT_EQ(bar->focusedIdx, p.tab);
    // The open tab shows its lit look in place of its button; the one left shows its button.
    EXPECT_FALSE(Shown(TabPath(p.tab)));
    EXPECT_TRUE(Shown(std::string(kBar) + "/Focus" + (kTabs[p.tab] + 4)));
    EXPECT_TRUE(Shown(TabPath(was)));
    EXPECT_FALSE(Shown(std::string(kBar) + "/Focus" + (kTabs[was] + 4)));
    calls.clear();
  }
  // The open tab, the fifth (no panel) and indexes outside the bar change nothing.
  for (int idx : {2, 4, 5, -1, 7, 1000}) {
    bar->PushMenuButton(idx);
    EXPECT_TRUE(calls.empty()) << idx;
    EXPECT_EQ(bar->focusedIdx, 2) << idx;
  }
  EXPECT_FALSE(testsupport::PressButton(TabPath(4))) << "the fifth tab is never usable";
}

TEST_F(MenuBar, TabsUnlockByTheSavedStageAtTheNextShowOfTheMenu) {
  Load(1);
  RecordPanels();
  struct Case {
    std::int32_t stage;
    TabLook look;
  };
  for (const Case& c : {Case{1, Unlocked({2})}, {5, Unlocked({2})}, {6, Unlocked({1, 2})}, {10, Unlocked({1, 2})},
                        {11, Unlocked({0, 1, 2})}, {19, Unlocked({0, 1, 2})}, {20, Unlocked({0, 1, 2, 3})},
                        {250, Unlocked({0, 1, 2, 3})}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    ShowMenuOnStage(c.stage);
    EXPECT_EQ(Look(), c.look);
    calls.clear();
    // A locked tab's button takes no press.
    for (int i = 0; i < 5; ++i) {
      if (!c.look.usable[static_cast<std::size_t>(i)]) {
        EXPECT_FALSE(testsupport::PressButton(TabPath(i))) << i;
      }
    }
    EXPECT_TRUE(calls.empty());
  }
  // A stage change while the menu is up shows at the next show, not before.
  SaveDataObject::data->stageNow = 5;
  EXPECT_EQ(Look(), Unlocked({0, 1, 2, 3}));
  ShowMenuOnStage(5);
  EXPECT_EQ(Look(), Unlocked({2}));
}

TEST_F(MenuBar, ALockedTabAnswersAPressOnItsCoverAndOpensNothing) {
  Load(11);
  RecordPanels();
  ShowMenuOnStage(11);
  calls.clear();
  MenuBarController* bar = Bar();
  // Skills and the fifth tab are locked on stage 11; their covers take the press.
  for (int i : {3, 4}) {
    SCOPED_TRACE("tab " + std::to_string(i));
    const std::string cover = TabPath(i) + "/ImageBlock";
    auto* shake = Object::FindInScenes<platform::Animator>(cover);
    ASSERT_TRUE(shake);
    EXPECT_EQ(shake->Inspect().state, "Idle");
    EXPECT_TRUE(testsupport::PressButton(cover));
    Step();
    EXPECT_EQ(shake->Inspect().state, "Shake") << "the press is seen";
    EXPECT_TRUE(calls.empty()) << "no panel opens";
    EXPECT_EQ(bar->focusedIdx, 2);
    EXPECT_TRUE(Locked(i));
  }
  // An open tab's cover is hidden, so its own button takes the press.
  ASSERT_TRUE(testsupport::PressButton(TabPath(0)));
  EXPECT_EQ(bar->focusedIdx, 0);
}

TEST_F(MenuBar, WinningStagesFiveTenAndNineteenUnlocksHeroesShopAndSkills) {
  Load(5, 12001, 60);
  RecordPanels();
  stagetest::StagePlayer player;
  // The bar shown again after each win's next-stage button.
  struct Win {
    std::int32_t stage;
    TabLook before, after;
  };
  for (const Win& w : {Win{5, Unlocked({2}), Unlocked({1, 2})}, {10, Unlocked({1, 2}), Unlocked({0, 1, 2})},
                       {19, Unlocked({0, 1, 2}), Unlocked({0, 1, 2, 3})}}) {
    SCOPED_TRACE("stage " + std::to_string(w.stage));
    if (w.stage != StageController::CurrentPlayingStageId) ShowMenuOnStage(w.stage);
    EXPECT_EQ(Look(), w.before);
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
    StepSeconds(0.6);
    if (w.stage == 5) {
      // The lesson takes a link of three to five blue circles from its layout once the board opens.
      ASSERT_TRUE(StepUntil([] { return !TutorialManager::isBlockInput; }, 6));
      CircleManager* board = StageController::GetCircleManager();
      std::vector<Object*> blue;
      for (const auto& c : board->circles)
        if (c->GetComponent<CircleProperty>()->colorValue == PropColor::Blu && blue.size() < 4) blue.push_back(c.get());
      testsupport::BoardFinger(board->cam.get()).Drag(blue);
      ASSERT_TRUE(TutorialManager::tutor->tutEnd);
    }
    ASSERT_TRUE(player.PlayToEnd(900));
    ASSERT_TRUE(stage_->isWin);
    ASSERT_TRUE(StepUntil([] { return testsupport::PressButton("Canvas/StagePanel/Reward/NextButton"); }, 5));
    ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame() && Shown(kBar); }, 3));
    EXPECT_EQ(StageController::CurrentPlayingStageId, w.stage + 1);
    EXPECT_EQ(Look(), w.after);
    EXPECT_EQ(Bar()->focusedIdx, 2);
  }
}

TEST_F(MenuBar, BadgesShowUnseenHeroesAndSkillsExceptOnTheirOpenTab) {
  Load(20);
  RecordPanels();
  SaveDataObject::ClearAllCharNew();
  SaveDataObject::ClearAllSkillNew();
  ShowMenuOnStage(20);
  EXPECT_FALSE(Badge(1));
  EXPECT_FALSE(Badge(3));

  // The save's events reach the bar while it is shown.
  SaveDataObject::AddCharCollected(12002, 1);
  EXPECT_TRUE(Badge(1));
  EXPECT_FALSE(Badge(3));
  SaveDataObject::AddSkillCollected(11002, 1);
  EXPECT_TRUE(Badge(3));

  // Opening a tab hides its own badge and sets the other from the save.
  ASSERT_TRUE(testsupport::PressButton(TabPath(1)));
  EXPECT_FALSE(Badge(1));
  EXPECT_TRUE(Badge(3));
  SaveDataObject::AddCharCollected(12003, 1);
  EXPECT_FALSE(Badge(1)) << "no badge on the open tab";
  ASSERT_TRUE(testsupport::PressButton(TabPath(3)));
  EXPECT_TRUE(Badge(1));
  EXPECT_FALSE(Badge(3));
  ASSERT_TRUE(testsupport::PressButton(TabPath(0)));
  EXPECT_TRUE(Badge(1));
  EXPECT_TRUE(Badge(3));

  // Seen: the flags clear and the badges go.
  SaveDataObject::ClearAllCharNew();
  SaveDataObject::ClearAllSkillNew();
  EXPECT_FALSE(Badge(1));
  EXPECT_FALSE(Badge(3));

  // Hidden, the bar follows nothing; its next show reads the save again.
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  SaveDataObject::AddCharCollected(12004, 1);
  EXPECT_FALSE(Badge(1));
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
  ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame() && Shown(kBar); }, 3));
  EXPECT_TRUE(Badge(1));
}

TEST_F(MenuBar, ThePlayPanelShowsItsItemsFromTheirStages) {
  Load(1);
  struct Case {
    std::int32_t stage;
    bool quests, rewards;
  };
  for (const Case& c : {Case{1, false, false}, {2, true, false}, {7, true, false}, {8, true, true}, {16, true, true}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    ShowMenuOnStage(c.stage);
    EXPECT_TRUE(Shown(kPlay));
    EXPECT_EQ(Shown(std::string(kPlay) + "/ItemDailyQuest"), c.quests);
    EXPECT_EQ(Shown(std::string(kPlay) + "/ItemDailyReward"), c.rewards);
  }
  // The panel is see-through: START takes the press with the play tab open.
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  EXPECT_TRUE(StageController::IsPlayerInput());
  EXPECT_FALSE(Shown(kPlay));
}

TEST_F(MenuBar, TheKeyButtonReadsTheBalanceAndWorksFromTenKeys) {
  Load(3);
  const std::string button = std::string(kPlay) + "/ButtonGacha";
  auto price = [&] { return Object::FindInScenes<platform::Text>(button + "/Group_Price/Text_Price")->text(); };
  auto blocked = [&] { return Object::FindInScenes<platform::Image>(button + "/ImageBlocker")->enabled(); };
  struct Case {
    std::int32_t keys;
    std::string shown;
    bool works;
  };
  for (const Case& c : {Case{0, "0/10", false}, {9, "9/10", false}, {10, "10/10", true}, {12, "12/10", true}}) {
    SCOPED_TRACE(std::to_string(c.keys) + " keys");
    SetKeys(c.keys);
    ShowMenuOnStage(3);
    EXPECT_EQ(price(), c.shown);
    EXPECT_EQ(blocked(), !c.works);
    EXPECT_EQ(Object::FindInScenes<platform::Button>(button)->interactable(), c.works);
  }
}

TEST_F(MenuBar, TheKeyButtonSpendsTenKeysOnTenHeroDraws) {
  Load(3);
  const std::string button = std::string(kPlay) + "/ButtonGacha";
  auto price = [&] { return Object::FindInScenes<platform::Text>(button + "/Group_Price/Text_Price")->text(); };
  auto cards = [] {
    std::int32_t n = 0;
    for (std::int32_t hero : CharacterData::GetAllNum()) n += SaveDataObject::GetCharCollected(hero);
    return n;
  };
  SetKeys(12);
  StartAndReturnToTheMenu();
  ASSERT_EQ(price(), "12/10");
  const std::int32_t before = cards();
  ASSERT_TRUE(testsupport::PressButton(button));
  EXPECT_EQ(SaveDataObject::GetKey01(), 2);
  EXPECT_EQ(cards(), before + 10) << "ten hero cards, saved at the press";
  EXPECT_EQ(price(), "2/10");
  EXPECT_TRUE(Object::FindInScenes<platform::Image>(button + "/ImageBlocker")->enabled());
  EXPECT_FALSE(testsupport::PressButton(button)) << "locked below ten keys";
  EXPECT_EQ(SaveDataObject::GetKey01(), 2);
  // The reveal board covers the menu until its reset button closes it.
  EXPECT_FALSE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(StepUntil([] { return testsupport::PressButton("Canvas/Menu/Overlays/GachaCharUI/Board/ResetButton"); }, 15));
  StepSeconds(1);

  SetKeys(9);
  StartAndReturnToTheMenu();
  EXPECT_EQ(price(), "9/10");
  EXPECT_FALSE(testsupport::PressButton(button));
  // Reached without the button (the tutorial's path), nine keys still buy nothing.
  Object::FindInScenes<PlayUIManager>("Canvas/Menu/Panels/PlayUI")->ButtonPushCharacterGacha();
  EXPECT_EQ(SaveDataObject::GetKey01(), 9);
  EXPECT_EQ(cards(), before + 10);
}

TEST_F(MenuBar, WithoutTheRevealBoardTheKeysAreKept) {
  Load(3);
  auto* play = Object::FindInScenes<PlayUIManager>("Canvas/Menu/Panels/PlayUI");
  play->gachaUI.Reset();
  SetKeys(12);
  play->ButtonPushCharacterGacha();
  EXPECT_EQ(SaveDataObject::GetKey01(), 12);
}

}  // namespace
