// The skill screen of the shipped battle scene, pressed as the player presses it: the list of
// every skill, the popup with its level-up and equip, the equipped board, and what the panel does
// when it is entered and left. The tab bar opens and closes the panel through OnUIEnabled and
// OnUIDisabled; these tests make the same calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "core/util.h"
#include "platform/assets/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "screens/skill_ui_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/test_seam.h"

using namespace stagetest;
using platform::Object;

namespace {

// The scene path that the other paths in this file start from; renaming an object in the scene
// breaks the lookups here at run time, not at build time.
constexpr const char* kHolder = "Canvas/Menu/Panels/SkillUI";
const std::string kList = std::string(kHolder) + "/Panel/SkillPanel/View/Content/SkillButton";
// kTop is built from this string at start-up in order of declaration, so this line has to stay
// above it.
const std::string kWindow = std::string(kHolder) + "/PopupSkill/PopupWindow";
const std::string kTop = kWindow + "/Top";

// Shared steps and lookups for the tests below: Own sets up the save, Enter brings the screen up,
// and the static helpers read the result back from scene objects by path.
class SkillScreen : public StageScene {
 protected:
  // Stage 20 (where the skills tab opens) with the screen entered, as the tab bar enters it.
  void Enter(const std::function<void()>& beforeEnter = {}) {
    // The order matters: beforeEnter changes the save of the loaded game, and it runs before
    // OnUIEnabled so that the screen comes up with those values already in place.
    Load(20);
    if (beforeEnter) beforeEnter();
    Screen().OnUIEnabled();
    Step();
  }
  // Needs the battle scene loaded, since the result is dereferenced without a null check; call it
  // after Load or Enter.
  static SkillUIManager& Screen() { return *Object::FindInScenes<SkillUIManager>(kHolder); }
  static std::string Button(std::int32_t number) { return kList + std::to_string(number); }
  // A missing text gives a marker holding the path, so a failed comparison names the object that
  // was not found instead of crashing.
  static std::string TextAt(const std::string& path) {
    auto* t = Object::FindInScenes<platform::Text>(path);
    return t ? t->text() : "<no text at " + path + ">";
  }
  // False both for an inactive object (or one under an inactive parent) and for a path that finds
  // nothing.
  static bool Shown(const std::string& path) {
    Object* o = Object::FindInScenes(path);
    return o && o->activeInHierarchy();
  }
  static bool PopupOpen() { return Shown(kWindow); }
  // The right edge of "Fill" stands in from the right of "FillArea" by the share of cards missing.
  static void ExpectBar(const std::string& card, float share) {
    auto* area = Object::FindInScenes<platform::RectTransform>(card + "/Slider/FillMask/FillArea");
    auto* fill = Object::FindInScenes<platform::RectTransform>(card + "/Slider/FillMask/FillArea/Fill");
    // The assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(area && fill) << card;
    // With a width of 0 every share would expect the same offset, 0, and the next check would
    // prove nothing.
    EXPECT_GT(area->rect().width, 0.f);
    // For a 200 wide area and a share of 0.375 the edge stands at -200 * 0.625 = -125; a full bar
    // stands at 0.
    EXPECT_NEAR(fill->offsetMax().x, -area->rect().width * (1 - share), 0.01f) << card;
    EXPECT_EQ(fill->offsetMax().y, 0.f) << card;
  }
  // Writes level and cards straight into the save as absolute values, replacing what was there.
  // Level 0 means not owned. Nothing here redraws the screen, so call it before the screen is
  // entered.
  static void Own(std::int32_t number, std::int32_t level, std::int32_t cards) {
    SaveDataObject::data->skillUpgrade.Set(number, level);
    SaveDataObject::data->skillCollected.Set(number, cards);
  }
};

TEST_F(SkillScreen, IconsAndColourCirclesLoadFromTheirImageFiles) {
  Enter();
  SkillUIManager& screen = Screen();
  for (std::int32_t number : SkillData::GetAllNum()) {
    SCOPED_TRACE(number);
    const auto& icon = screen.btnSprites[SkillData::GetIcon(number)];
    ASSERT_TRUE(icon);
    // A sprite that is set is not proof enough: a picture that failed to load can still be a valid
    // object carrying the missing mark.
    EXPECT_FALSE(icon->missing()) << "the missing-picture mark stands for Sprites/UI/SkillIcon/Icon" << SkillData::GetIcon(number);
    EXPECT_FALSE(icon->imageFile.empty());
    EXPECT_EQ(Object::FindInScenes<platform::Image>(Button(number) + "/ItemIcon")->sprite(), icon);
  }
  for (const char* colour : {"Red", "Blu", "Yel"}) {
    SCOPED_TRACE(colour);
    const auto& circle = screen.propertySprites[colour];
    ASSERT_TRUE(circle);
    EXPECT_FALSE(circle->missing());
    EXPECT_FALSE(circle->imageFile.empty());
  }
}

TEST_F(SkillScreen, EveryButtonShowsItsSkillsLevelPowerCardsAndTier) {
  // One row per skill. Power traced for 11001 at level 29: 120, plus 9 levels of 5 up to level 10
  // (165), plus 19 levels of 10 (355). 11006 at level 200: 140 + 9 * 6 + 20 * 12 + 170 * 24 =
  // 4514.
  struct Case {
    std::int32_t number, level, cards;
    const char* levelText;
    const char* powerText;
    const char* cardText;
    // upgrade holds when the cards reach the cost; block when the level is 0 and they do not. A
    // button is clickable unless blocked, so 11005 at level 0 with 2/2 cards still opens.
    bool upgrade, block, clickable;
    // Tier 0 lasts through level 29, level 30 is tier 1, and levels 60 and 200 are both tier 2.
    std::int32_t tier;
    // Capped at 1: 8/4 cards fill the bar just as 2/2 do, while 3/8 gives 0.375.
    float barShare;  // of the card bar filled
  };
  // Skill 11001: 120 + 5/10/20 per level over the tiers at 1, 10 and 30; 11004: 140 + 6/12/24.
  const Case cases[] = {
      {11001, 29, 0, "Lv.29", "355%", "0/4", false, false, true, 0, 0.f},
      {11002, 30, 8, "Lv.30", "365%", "8/4", true, false, true, 1, 1.f},
      {11003, 60, 3, "Lv.60", "965%", "3/8", false, false, true, 2, 0.375f},
      {11004, 0, 0, "Lv.0", "(140%)", "0/2", false, true, false, 0, 0.f},
      {11005, 0, 2, "Lv.0", "(140%)", "2/2", true, false, true, 0, 1.f},
      {11006, 200, 0, "Lv.200", "4,514%", "0/8", false, false, true, 2, 0.f},
  };
  // Each row uses a different skill, so one entry of the screen covers them all.
  Enter([&] {
    for (const Case& c : cases) Own(c.number, c.level, c.cards);
  });
  SkillUIManager& screen = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string b = Button(c.number);
    EXPECT_EQ(TextAt(b + "/Text_Level"), c.levelText);
    EXPECT_EQ(TextAt(b + "/Text_Power"), c.powerText);
    EXPECT_EQ(TextAt(b + "/Slider/TextCollectCnt"), c.cardText);
    EXPECT_EQ(Shown(b + "/ImageUpgrade"), c.upgrade);
    EXPECT_EQ(Shown(b + "/ImageBlock"), c.block);
    EXPECT_EQ(Object::FindInScenes<platform::Button>(b)->interactable(), c.clickable);
    const auto colour = static_cast<std::size_t>(SkillData::GetPropColor(c.number));
    // The colours lie in groups of three, one group per tier: colour index 1 at tier 2 is entry 1
    // + 3 * 2 = 7.
    EXPECT_EQ(Object::FindInScenes<platform::Image>(b + "/BgButton")->color(), screen.btnColors[colour + 3 * c.tier]);
    EXPECT_FLOAT_EQ(Object::FindInScenes<platform::Image>(b + "/BgButton/ImageLight")->color().a, 0.5f + 0.25f * c.tier);
    ExpectBar(b, c.barShare);

    // The blocked skill must refuse the press; it has no popup to check, so its case ends here.
    EXPECT_EQ(testsupport::PressButton(b), c.clickable);
    if (!c.clickable) continue;
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(Object::FindInScenes<platform::Image>(kTop)->color(), screen.btnColors[colour + 3 * c.tier]);
    EXPECT_FLOAT_EQ(Object::FindInScenes<platform::Image>(kTop + "/BgLight")->color().a, 0.3f + 0.1f * c.tier);
    EXPECT_EQ(Shown(kWindow + "/ButtonLevelUp"), c.upgrade);
    ExpectBar(kTop, c.barShare);
    // A popup left open would let the next case's PopupOpen check pass without its own press
    // having worked.
    ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonClose"));
    EXPECT_FALSE(PopupOpen());
  }
}

TEST_F(SkillScreen, ALevelUpTakesEveryLevelTheCardsPayForAndEquipFillsTheSkillsColourSlot) {
  // 11005 is blue; from level 1 each level up to 11 costs 2 cards: 15 cards pay for 7 levels.
  Enter([] { Own(11005, 1, 15); });
  ASSERT_TRUE(testsupport::PressButton(Button(11005)));
  // Before the press the popup previews the whole gain: 7 levels at 6 power each make +42, and 140
  // + 42 is the 182 shown afterwards.
  EXPECT_EQ(TextAt(kTop + "/TextLevel"), "Lv.1(<color=green>+7</color>)");
  EXPECT_EQ(TextAt(kTop + "/TextPwr"), "140(<color=green>+42</color>)%");
  EXPECT_EQ(TextAt(kTop + "/Slider/TextCollectCnt"), "15/2");

  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonLevelUp"));
  // The two waits bracket the moment of the write: not yet at 1.9 s after the press, done by 2.1
  // s.
  StepSeconds(1.9);
  EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11005), 1) << "the save changes at the end of the animation";
  StepSeconds(0.2);
  EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11005), 8);
  // 7 levels at 2 cards take 14 of the 15. The 1 left does not pay for another level, which is why
  // the level-up button is hidden below.
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11005), 1);
  EXPECT_EQ(TextAt(kTop + "/TextLevel"), "Lv.8");
  EXPECT_EQ(TextAt(kTop + "/TextPwr"), "182%");
  EXPECT_FALSE(Shown(kWindow + "/ButtonLevelUp"));
  EXPECT_EQ(TextAt(Button(11005) + "/Text_Level"), "Lv.8");
  StepSeconds(0.5);

  // Counted after the level-up has finished, so its own write cannot stand in for the one
  // equipping must make.
  const std::int64_t writes = TestSeam::SaveCount();
  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonEquip"));
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(SaveDataObject::GetSelectedSkill(static_cast<int>(PropColor::Blu)), 11005);
  // Only the blue slot changes; red and yellow keep the skills they held before.
  EXPECT_EQ(SaveDataObject::GetSelectedSkill(static_cast<int>(PropColor::Red)), 11001);
  EXPECT_EQ(SaveDataObject::GetSelectedSkill(static_cast<int>(PropColor::Yel)), 11003);
  EXPECT_GT(TestSeam::SaveCount(), writes) << "equipping writes the save at once";
  const std::string board = std::string(kHolder) + "/Panel/SelectedBoard/";
  EXPECT_EQ(TextAt(board + "SlotBlu/TextLevel"), "Lv.8");
  EXPECT_EQ(TextAt(board + "SlotBlu/TextPower"), "182%");
  EXPECT_EQ(Object::FindInScenes<platform::Image>(board + "SlotBlu/ItemIcon")->sprite(),
            Screen().btnSprites[SkillData::GetIcon(11005)]);
  EXPECT_EQ(TextAt(board + "SlotRed/TextLevel"), "Lv.1");
  // The mark leaves 11002, the blue skill equipped until now, and moves to 11005.
  EXPECT_TRUE(Shown(Button(11005) + "/BgButton_Selected"));
  EXPECT_FALSE(Shown(Button(11002) + "/BgButton_Selected"));
}

TEST_F(SkillScreen, ASkillNotOwnedCannotBeEquippedUntilItsFirstLevel) {
  Enter([] { Own(11005, 0, 2); });
  ASSERT_TRUE(testsupport::PressButton(Button(11005))) << "its cards buy its first level, so it opens";
  EXPECT_FALSE(Object::FindInScenes<platform::Button>(kWindow + "/ButtonEquip")->interactable());
  EXPECT_FALSE(testsupport::PressButton(kWindow + "/ButtonEquip"));
  // Calls the handler directly, past the disabled button, to check that it guards itself and does
  // not rely on the button's state.
  Screen().PushEquipButton();
  EXPECT_EQ(SaveDataObject::GetSelectedSkill(static_cast<int>(PropColor::Blu)), 11002) << "the operation refuses it too";
  EXPECT_TRUE(PopupOpen());

  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonLevelUp"));
  StepSeconds(2.6);
  EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11005), 1);
  // The first level costs both cards, taking the skill from level 0 to 1 with none left.
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11005), 0);
  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonEquip"));
  EXPECT_EQ(SaveDataObject::GetSelectedSkill(static_cast<int>(PropColor::Blu)), 11005);
}

TEST_F(SkillScreen, ALevelUpLandsOnThePressedSkillWhateverIsOpenedDuringTheWait) {
  Enter([] { Own(11005, 1, 15); });
  ASSERT_TRUE(testsupport::PressButton(Button(11005)));
  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonLevelUp"));
  // Well inside the wait of about 2 s, so the level-up is still pending when the screen is left.
  StepSeconds(0.5);
  // Another tab and back, then another skill's popup, all within the wait.
  Screen().OnUIDisabled();
  EXPECT_FALSE(PopupOpen()) << "leaving the screen closes the popup even during a level-up";
  Screen().OnUIEnabled();
  Step();
  ASSERT_TRUE(testsupport::PressButton(Button(11002)));
  // With the 0.5 s before, this passes the 2 s mark while the popup of 11002 is the one open.
  StepSeconds(1.6);
  // The pending level-up has to remember its own skill number: selectedSkillNum already names
  // 11002, and reading it at the end would raise the wrong skill.
  EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11005), 8);
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11005), 1);
  EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11002), 1);
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11002), 0);
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(TextAt(kTop + "/TextLevel"), "Lv.1") << "the open popup stays the other skill's";
  EXPECT_EQ(Screen().selectedSkillNum, 11002);
  StepSeconds(0.5);
  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonClose"));
  EXPECT_FALSE(PopupOpen());
}

TEST_F(SkillScreen, ALevelUpKeepsToTheCardsOfThePressAndNeverReopensALeftPopup) {
  struct Case {
    const char* during;
    // Runs once the screen is left and before the level-up is written.
    std::function<void()> change;
    std::int32_t level, cards;
  };
  // The press settles on 7 levels for 14 cards. Five cards won later are kept, 1 + 5 = 6, though
  // they would pay for more levels. With only 3 left the 14 cannot be paid, so nothing is applied,
  // not even the one level that 3 would buy.
  const Case cases[] = {
      {"nothing", [] {}, 8, 1},
      {"cards won meanwhile", [] { SaveDataObject::AddSkillCollected(11005, 5); }, 8, 6},
      {"cards taken away meanwhile", [] { SaveDataObject::SetSkillCollected(11005, 3); }, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.during);
    // Sets level and cards afresh, so no case inherits the result of the one before.
    Enter([] { Own(11005, 1, 15); });
    ASSERT_TRUE(testsupport::PressButton(Button(11005)));
    ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonLevelUp"));
    StepSeconds(0.5);
    Screen().OnUIDisabled();
    c.change();
    StepSeconds(2.5);
    EXPECT_FALSE(PopupOpen()) << "the player left it";
    EXPECT_FALSE(Shown(std::string(kHolder) + "/Panel"));
    EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11005), c.level);
    EXPECT_EQ(SaveDataObject::GetSkillCollected(11005), c.cards);
    // The lock must clear in each case, also when no level was applied and the panel is hidden.
    EXPECT_FALSE(Screen().isChanging);
  }
}

TEST_F(SkillScreen, StartingTheStageDuringALevelUpWritesItAndUnlocksTheScreen) {
  Enter([] { Own(11005, 1, 15); });
  ASSERT_TRUE(testsupport::PressButton(Button(11005)));
  ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonLevelUp"));
  Screen().OnUIDisabled();
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  ASSERT_TRUE(StepUntil([] { return !Shown("Canvas/Menu"); }, 2));
  // The same result as an undisturbed wait: 14 cards spent on 7 levels.
  EXPECT_EQ(SaveDataObject::GetSkillUpgrade(11005), 8);
  EXPECT_EQ(SaveDataObject::GetSkillCollected(11005), 1);
  EXPECT_FALSE(Screen().isChanging);
}

TEST_F(SkillScreen, LeavingAShownScreenClearsTheNewBadgesAndEnteringScrollsToTheTop) {
  Load(20);
  SaveDataObject::AddSkillCollected(11004, 1);
  // The screen has not been entered yet, so this leave has no shown badges to clear and must keep
  // the new mark.
  Screen().OnUIDisabled();
  EXPECT_TRUE(SaveDataObject::IsSkillNew(11004)) << "a screen never shown clears nothing";

  Screen().OnUIEnabled();
  Step();
  // Reads the image's own enabled flag, since the badge is switched by its component and not by
  // the object's active state.
  EXPECT_TRUE(Object::FindInScenes<platform::Image>(Button(11004) + "/ImageBadge")->enabled());
  EXPECT_FALSE(Object::FindInScenes<platform::Image>(Button(11005) + "/ImageBadge")->enabled());
  auto* scroll = Object::FindInScenes<platform::ScrollView>(std::string(kHolder) + "/Panel/SkillPanel/View");
  ASSERT_TRUE(scroll);
  // 0 is the bottom of the list and 1 the top; without this move the check after re-entry could
  // pass with no reset at all.
  scroll->SetVerticalPosition(0);
  Step();
  Screen().OnUIDisabled();
  EXPECT_FALSE(SaveDataObject::IsSkillNew(11004));
  EXPECT_FALSE(Shown(std::string(kHolder) + "/Panel"));

  Screen().OnUIEnabled();
  Step();
  EXPECT_FLOAT_EQ(scroll->verticalPosition(), 1.0f);
  EXPECT_FALSE(Object::FindInScenes<platform::Image>(Button(11004) + "/ImageBadge")->enabled());
}

}  // namespace

namespace {

// The shipped assets with one preview clip left out: every folder linked, "Video" rebuilt
// without "Skill05".
class SkillScreenWithoutAClip : public SkillScreen {
 protected:
  // The base set-up comes first because dataDir() is used here. The asset root is switched last,
  // once the tree is complete and before a test loads the scene.
  void SetUp() override {
    SkillScreen::SetUp();
    namespace fs = std::filesystem;
    root_ = dataDir() / "assets";
    const fs::path shipped = LINKBATTLE_SOURCE_DIR "/assets";
    // "Video" is a real folder, not a link, so one clip can be left out without touching the
    // shipped folder. It must exist before the links are put in it.
    fs::create_directories(root_ / "Video");
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "Video") fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    // Comparing the stem leaves the clip out whatever its extension.
    for (const auto& entry : fs::directory_iterator(shipped / "Video"))
      if (entry.path().stem() != "Skill05") fs::create_symlink(entry.path(), root_ / "Video" / entry.path().filename());
    platform::Resources::SetRoot(root_);
  }
  // Scrolls the list so that the skill's row is in full view, as a drag would.
  static void ScrollTo(std::int32_t number) {
    const auto& all = SkillData::GetAllNum();
    // Three skills to a row, by integer division: the eighth skill, index 7, is in row 2.
    const auto row = static_cast<float>((std::find(all.begin(), all.end(), number) - all.begin()) / 3);
    auto* view = Object::FindInScenes<platform::RectTransform>(std::string(kHolder) + "/Panel/SkillPanel/View");
    auto* content = Object::FindInScenes<platform::RectTransform>(std::string(kHolder) + "/Panel/SkillPanel/View/Content");
    // The list must be taller than its view: clamp needs a limit that is not negative, and the
    // last line divides by this.
    const float hidden = content->rect().height - view->rect().height;
    const float rowTop = 10 + row * 418;
    // Row 2 starts at 10 + 2 * 418 = 846, giving an offset of 546 that leaves 300 above the row;
    // the clamp holds the first and last rows within the scroll range.
    const float offset = std::clamp(rowTop - 300, 0.f, hidden);
    Object::FindInScenes<platform::ScrollView>(std::string(kHolder) + "/Panel/SkillPanel/View")->SetVerticalPosition(1 - offset / hidden);
  }
  std::filesystem::path root_;
};

TEST_F(SkillScreenWithoutAClip, EveryOtherSkillPreviewsItsOwnClip) {
  // Level 1 makes every button clickable without any cards.
  Enter([] {
    for (std::int32_t number : SkillData::GetAllNum()) Own(number, 1, 0);
  });
  auto* video = Screen().skillVideo.get();
  ASSERT_TRUE(video);
  for (std::int32_t number : SkillData::GetAllNum()) {
    SCOPED_TRACE(number);
    // The press goes through the mouse, so the button has to be in view; the step after it lets
    // the new position take effect.
    ScrollTo(number);
    Step();
    ASSERT_TRUE(testsupport::PressButton(Button(number)));
    StepSeconds(0.3);
    if (number == 11005) {
      EXPECT_FALSE(video->clip()) << "no preview rather than another skill's";
      EXPECT_FALSE(video->isPlaying());
      // The picture must be emptied too, or the last frame of the preview opened before would stay
      // on show.
      EXPECT_TRUE(video->picture()->pixels->empty());
    } else {
      ASSERT_TRUE(video->clip());
      // 11007 gives 7, padded to "Video/Skill07".
      EXPECT_EQ(video->clip()->path(), "Video/Skill" + Util::GetTwoDigits(number - 11000));
      EXPECT_TRUE(video->isPlaying());
      EXPECT_GE(video->frame(), 1) << "the preview runs";
    }
    ASSERT_TRUE(testsupport::PressButton(kWindow + "/ButtonClose"));
    EXPECT_FALSE(video->isPlaying()) << "closing stops the preview";
  }
}

}  // namespace
