// The character screen: list, sort orders, preview, equip, level-ups and leaving, played with
// the mouse in the battle scene's menu.
#include "tests/screens/char_screen.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "battle/char_anim_event.h"
#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "core/float_text.h"
#include "platform/assets/resources.h"
#include "platform/assets/sprite.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/card_bar.h"

using namespace chartest;
using platform::Object;

namespace {

// These strings are built during static initialisation from the header's inline strings, which is
// sound because the inline ones are defined earlier in this translation unit and so are
// initialised first.
const std::string kSortButton = kHolder + "/Panel/SortBar/SortButton";
const std::string kOpenPopup = kInfo + "ButtonLevelUp";
const std::string kEquip = kInfo + "ButtonSelect";
const std::string kLvUp1 = kPopup + "ButtonLevelUp1";
const std::string kLvUpMax = kPopup + "ButtonLevelUpMax";

// Reads the raw bytes of the save file, so that two snapshots show whether anything was written
// differently. A file that can't be opened gives an empty string, not an error, so a caller has to
// check that a snapshot isn't empty before comparing: two failed reads would match.
std::string SaveFileBytes() {
  std::ifstream f(std::filesystem::path(SaveDataObject::dataPath) / SaveDataObject::saveFileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every hero of the table at level 0 without cards, but the one equipped (12001, level 1).
void OnlyTheEquippedHero() {
  // The writes go straight into the save data, so the tests call this after LoadScene() and before
  // Open(). 12001 is skipped entirely: its level and its cards stay as the scene set them.
  for (std::int32_t n : CharacterData::GetAllNum())
    if (n != 12001) SetHero(n, 0, 0);
}

// Gives the index in `order` of each hero of `heroes`, in the sequence of `heroes`. A hero that
// isn't listed gets order.size(), one past the last index, and no failure: order {12001, 12002}
// with heroes {12002, 12003} gives {1, 2}.
std::vector<std::int32_t> Positions(const std::vector<std::int32_t>& order, const std::vector<std::int32_t>& heroes) {
  std::vector<std::int32_t> at;
  for (std::int32_t h : heroes)
    at.push_back(static_cast<std::int32_t>(std::find(order.begin(), order.end(), h) - order.begin()));
  return at;
}

TEST_F(CharScreen, OpensWithEveryHeroAndPreviewsAPressedOne) {
  LoadScene();
  EXPECT_FALSE(Shown(kHolder + "/Panel")) << "panels start hidden";
  // Set between loading and opening: the scene's own setup has run by then, and the list has yet
  // to be shown.
  SetHero(12003, 4, 0);
  Open();
  ASSERT_TRUE(Shown(kHolder + "/Panel"));
  std::vector<std::int32_t> shown = ShownOrder();
  // Sorted because only membership matters here; the display order has tests of its own. The
  // comparison relies on GetAllNum() being in ascending order.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, CharacterData::GetAllNum());
  EXPECT_EQ(TextAt(ButtonPath(12003) + "/Text_Level"), "Lv.4");

  ASSERT_TRUE(PressHero(12003));
  EXPECT_EQ(ui->pushedCharNum, 12003);
  EXPECT_EQ(TextAt(kInfo + "TextLevel"), "Lv : 4");
  // Mind the argument order: GetPower and GetHp take the level first and the hero second, while
  // the gold cost calls take the hero first. Both are plain integers, so a swap would compile.
  EXPECT_EQ(TextAt(kInfo + "TextPwr"), FloatText(CharacterData::GetPower(4, 12003)));
  EXPECT_FALSE(Shown(kInfo + "SelectedBecon")) << "the marker is for the equipped hero";
  EXPECT_NE(hero_->ShownModel()->object()->name().find("12003"), std::string::npos) << "the battle hero shows it";
  // A preview swaps only the model. The hero whose stats the battle uses changes by equipping, not
  // by pressing a list entry.
  EXPECT_EQ(hero_->selectedChar, 12001) << "with the equipped hero's stats";
  EXPECT_FALSE(PressHero(12004)) << "a hero neither owned nor with cards has no button to press";
}

// Three heroes in table order: A owned at level 5, B not owned with 3 cards, C not owned
// without. A comes first, then B, then C, under every order; B's level key is the level its
// cards would buy (2), so under "LEVEL" it passes D (1 card, level 1) which outranks it by grade.
TEST_F(CharScreen, SortsOwnedThenWithCardsThenWithoutUnderEveryOrder) {
  LoadScene();
  OnlyTheEquippedHero();
  const std::int32_t A = 12002, B = 12003, C = 12004, D = 12005, E = 12010;
  SetHero(A, 5, 0);
  SetHero(B, 0, 3);
  SetHero(D, 0, 1);
  Open();
  // Inside this test the struct's name hides the fixture's Step() method, so frames are advanced
  // through Press(), which steps one frame itself.
  struct Step {
    const char* label;
    SortType type;
    bool bBeforeD;
  };
  // A new player's stored order is POWER; four presses go round once.
  const Step steps[] = {{"POWER", SortType::pwr, false}, {"HP", SortType::hp, false}, {"RARE", SortType::grd, false},
                        {"LEVEL", SortType::lvl, true}, {"POWER", SortType::pwr, false}};
  // The first row is checked without a press, since it is the order already stored. Each later row
  // costs one press, and the closing POWER row shows that the cycle wraps around.
  bool first = true;
  for (const Step& s : steps) {
    if (!first) {
      ASSERT_TRUE(Press(kSortButton));
    }
    first = false;
    SCOPED_TRACE(s.label);
    EXPECT_EQ(TextAt(kSortButton + "/Text"), s.label);
    EXPECT_EQ(SaveDataObject::GetSortType(), s.type);
    const auto order = ShownOrder();
    // From here at[0] to at[4] stand for A, B, C, D and E; keep the indices below in step with
    // this list.
    const auto at = Positions(order, {A, B, C, D, E});
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    // Compares two booleans, so a row with false demands that D comes before B, and doesn't merely
    // leave their order open.
    EXPECT_EQ(at[1] < at[3], s.bBeforeD);
    // Without cards a hero sorts by grade whatever the order: E (grade 4) before C (grade 1).
    EXPECT_LT(at[4], at[2]);
    // The owned come first: the equipped hero and A.
    EXPECT_EQ(std::min(at[0], Positions(order, {12001})[0]), 0);
  }
}

TEST_F(CharScreen, OrderKeysTruncateTheirStats) {
  // A key is the integer part of the stat: 45.1 becomes 45 and 88.15 becomes 88. The grade order
  // ignores the level, so 12010 at level 3 gives its grade 4, and the level order returns the
  // level itself.
  struct Case {
    SortType order;
    std::int32_t number, level, key;
  };
  LoadScene();
  // 2147483520 is 2^31 - 128, the largest single-precision value that fits a 32-bit int; the next
  // one up is 2^31 itself. Converting a float that is out of range to int is undefined in C++, so
  // the keys have to be capped before the conversion, and the rows one level higher expect
  // INT_MAX.
  const Case cases[] = {
      {SortType::grd, 12010, 3, 4},
      {SortType::lvl, 12001, 17, 17},
      {SortType::pwr, 12004, 2, 45},   // 41 + 4.1
      {SortType::hp, 12004, 2, 88},    // (820 + 61.5) / 5 x 0.5 = 88.15
      {SortType::hp, 12001, 0, 0},
      // The last levels whose keys fit, and the first beyond them, which hold at the int top.
      {SortType::pwr, 12001, 536870896, 2147483520},
      {SortType::pwr, 12001, 536870897, INT_MAX},
      {SortType::hp, 12001, 357913937, 2147483392},
      {SortType::hp, 12001, 357913938, INT_MAX},
      {SortType::lvl, 12001, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CharUIManager::GetOrderStyleSortKey(c.order, c.number, c.level), c.key)
        << static_cast<int>(c.order) << " " << c.number << " lv " << c.level;
  // From level 0 the first level takes 1 card and the second takes 2. Three cards therefore reach
  // level 2, while two cards pay for level 1 and leave one card, too few for the next.
  EXPECT_EQ(CharUIManager::GetMaxUpgradeLevelWithCards(0, 1), 1);
  EXPECT_EQ(CharUIManager::GetMaxUpgradeLevelWithCards(0, 3), 2);
  EXPECT_EQ(CharUIManager::GetMaxUpgradeLevelWithCards(0, 2), 1);
}

TEST_F(CharScreen, HpOrderPutsAHeroWithoutCardsByGradeAfterEveryHeroWithCards) {
  LoadScene();
  OnlyTheEquippedHero();
  // A hero of the lowest grade is chosen on purpose: its single card has to lift it above 12010,
  // which has grade 4 and no cards.
  SetHero(12002, 0, 1);   // grade 1, 760 HP at level 1
  Open();
  ASSERT_TRUE(Press(kSortButton));  // POWER -> HP
  ASSERT_EQ(TextAt(kSortButton + "/Text"), "HP");
  const auto order = ShownOrder();
  // This must stop the test on a mismatch, because order[0], order[1] and begin() + 2 below would
  // be out of range on a short list.
  ASSERT_EQ(order.size(), CharacterData::GetAllNum().size());
  EXPECT_EQ(order[0], 12001);
  EXPECT_EQ(order[1], 12002);
  // The rest have no cards: by grade, highest first, table order among equals.
  EXPECT_EQ(std::vector<std::int32_t>(order.begin() + 2, order.end()),
            (std::vector<std::int32_t>{12010, 12008, 12009, 12005, 12006, 12007, 12003, 12004}));
}

// Level 9 with 20 cards: the Max offer is 5 levels for 19 cards (3 + 4 + 4 + 4 + 4), priced
// at the gold of levels 9 to 13: 8 x "GoldCost".
TEST_F(CharScreen, MaxLevelUpSpendsTheCardsAndGoldItShows) {
  LoadScene();
  const std::int32_t goldCost = CharacterData::GetGoldCost(12001, 1);
  SetHero(12001, 9, 20);
  // Adding the difference sets the balance to exactly 1000, whatever the scene started with.
  SaveDataObject::AddGold(1000 - SaveDataObject::GetGoldAmount());
  Open();
  ASSERT_TRUE(Press(kOpenPopup));
  ASSERT_TRUE(Shown(kPopup));
  // The offer shows gains, not totals: the stats at level 14 less those at level 9.
  EXPECT_EQ(TextAt(kPopup + "TextLevelUpMax"),
            "Lv +5\n<sprite name=Pwr>+" + FloatText(CharacterData::GetPower(14, 12001) - CharacterData::GetPower(9, 12001)) +
                "\n<sprite name=Hp>+" + FloatText(CharacterData::GetHp(14, 12001) - CharacterData::GetHp(9, 12001)));
  EXPECT_EQ(TextAt(kLvUpMax + "/TextCost"), std::to_string(8 * goldCost));
  EXPECT_EQ(TextColorAt(kLvUpMax + "/TextCost"), (platform::Color{1, 1, 1, 1}));

  ASSERT_TRUE(Press(kLvUpMax));
  // A quarter of a second after the press the purchase is already booked and the texts follow it,
  // but the button is still locked. That gap is what the refused second press below depends on.
  StepSeconds(0.25);
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(12001), 14);
  EXPECT_EQ(SaveDataObject::GetCharCollected(12001), 1);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 1000 - 8 * goldCost);
  EXPECT_EQ(TextAt(kPopup + "Top/TextLevel"), "Lv.14") << "the popup follows";
  // One card is left of the 20, and the step from level 14 needs 4.
  EXPECT_EQ(TextAt(kPopup + "Top/Slider/TextCollectCnt"), "1/4");
  EXPECT_EQ(TextAt(ButtonPath(12001) + "/Text_Level"), "Lv.14");
  EXPECT_FALSE(Press(kLvUpMax)) << "one level-up at a time";
  StepSeconds(0.4);
  // With 1 card of 4 no further level can be bought, so once the lock has ended the Max offer is a
  // dash with an empty cost.
  EXPECT_EQ(TextAt(kPopup + "TextLevelUpMax"), "-");
  EXPECT_EQ(TextAt(kLvUpMax + "/TextCost"), "");
}

TEST_F(CharScreen, TooLittleGoldShowsTheWarningAndChangesNothing) {
  LoadScene();
  const std::int32_t goldCost = CharacterData::GetGoldCost(12001, 1);
  SetHero(12001, 9, 20);
  // Six times the base cost lies between the two offers: enough for the single level, short of the
  // 8 x goldCost that the five levels take.
  SaveDataObject::AddGold(6 * goldCost - SaveDataObject::GetGoldAmount());
  SaveDataObject::SaveImmediate();
  Open();
  ASSERT_TRUE(Press(kOpenPopup));
  EXPECT_EQ(TextColorAt(kLvUpMax + "/TextCost"), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(TextColorAt(kLvUp1 + "/TextCost"), (platform::Color{1, 1, 1, 1})) << "one level is affordable";
  // The wait comes before the snapshot, so that a write caused by opening the popup isn't mistaken
  // for one caused by the press.
  StepSeconds(1);
  const std::string before = SaveFileBytes();
  ASSERT_FALSE(before.empty());

  // The press must land even though the purchase is refused. An offer lacking cards behaves
  // differently: its button can't be pressed at all.
  ASSERT_TRUE(Press(kLvUpMax)) << "the offer stays pressable: it is the gold that is short";
  Step(4);
  EXPECT_TRUE(Shown("Canvas/Warnings/NoGold"));
  // A successful level-up is booked within a quarter of a second, so a full second would bring to
  // light one that had started in spite of the warning.
  StepSeconds(1);
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(12001), 9);
  EXPECT_EQ(SaveDataObject::GetCharCollected(12001), 20);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 6 * goldCost);
  EXPECT_EQ(SaveFileBytes(), before);
}

// Max pressed, then within its wait the player leaves for another tab, comes back and previews
// another hero: the level-up is the one priced for the hero shown at the press, and the popup
// the player left stays shut.
TEST_F(CharScreen, ALevelUpKeepsToThePressedHeroWhateverHappensDuringItsWait) {
  LoadScene();
  SetHero(12001, 9, 20);
  // Level 1 without cards makes a mix-up visible: a level-up applied to 12002 would raise its
  // level or push its card count below zero, and both are checked at the end.
  SetHero(12002, 1, 0);
  SaveDataObject::AddGold(1000 - SaveDataObject::GetGoldAmount());
  // Read before the press, while the hero is still at level 9: the call is given only the hero and
  // the number of levels.
  const std::int32_t price = CharacterData::GetGoldCostSum(12001, 5);
  Open();
  ASSERT_TRUE(Press(kOpenPopup));
  ASSERT_TRUE(Press(kLvUpMax));
  // Leaving, reopening and previewing take only the few frames of the presses, with no seconds
  // stepped in between, so that they fall inside the level-up's wait. A longer pause here would
  // let it finish first and the test would prove nothing.
  Leave();
  EXPECT_FALSE(Shown(kHolder + "/PopupWindow")) << "leaving closes the popup even mid level-up";
  Open();
  ASSERT_TRUE(PressHero(12002));
  ASSERT_EQ(ui->pushedCharNum, 12002);
  StepSeconds(0.7);
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(12001), 14);
  EXPECT_EQ(SaveDataObject::GetCharCollected(12001), 1);
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(12002), 1);
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 1000 - price);
  for (std::int32_t n : CharacterData::GetAllNum()) EXPECT_GE(SaveDataObject::GetCharCollected(n), 0) << n;
  EXPECT_FALSE(Shown(kHolder + "/PopupWindow"));
  // The flag has to come down even though the popup was closed before the wait ended.
  EXPECT_FALSE(ui->isChanging);
  EXPECT_EQ(TextAt(kInfo + "TextLevel"), "Lv : 1") << "the info panel still shows the previewed hero";
}

TEST_F(CharScreen, AHeroWithOneCardIsBoughtIntoTheRosterByItsFirstLevel) {
  LoadScene();
  // Level 0 with one card is the state between the two others: not owned, yet listed as available
  // because the card pays for level 1.
  SetHero(12006, 0, 1);
  SaveDataObject::AddGold(500 - SaveDataObject::GetGoldAmount());
  Open();
  EXPECT_FALSE(Shown(ButtonPath(12006) + "/ImageBlock"));
  EXPECT_TRUE(Shown(ButtonPath(12006) + "/ImageUpgrade"));
  // Brackets mark stats the hero doesn't have yet: those of level 1, which its card would buy.
  EXPECT_EQ(TextAt(ButtonPath(12006) + "/Text_Power"), "(" + FloatText(CharacterData::GetPower(1, 12006)) + ")");
  ASSERT_TRUE(PressHero(12006));
  EXPECT_EQ(TextAt(kInfo + "TextLevel"), "Lv : (1)");
  EXPECT_FALSE(Press(kEquip)) << "a hero not owned cannot be equipped";
  EXPECT_EQ(TextColorAt(kEquip + "/TextSelect"), (platform::Color{0.5f, 0.5f, 0.5f, 1}));

  ASSERT_TRUE(Press(kOpenPopup));
  // At level 0 there is nothing to subtract, so the first level's gain is the whole of the basic
  // stats.
  EXPECT_EQ(TextAt(kPopup + "TextLevelUp1"), "Lv +1\n<sprite name=Pwr>+" + std::to_string(CharacterData::GetBasicPwr(12006)) +
                                                 "\n<sprite name=Hp>+" + std::to_string(CharacterData::GetBasicHp(12006)));
  // Max is offered only if it goes further than the single level. One card buys level 1 and the
  // next level needs 2 more, so it stays a dash.
  EXPECT_EQ(TextAt(kPopup + "TextLevelUpMax"), "-");
  EXPECT_EQ(TextAt(kLvUpMax + "/TextCost"), "");
  EXPECT_FALSE(Press(kLvUpMax));
  ASSERT_TRUE(Press(kLvUp1));
  StepSeconds(0.7);
  EXPECT_EQ(SaveDataObject::GetCharUpgrade(12006), 1);
  EXPECT_EQ(SaveDataObject::GetCharCollected(12006), 0);
  // The gold cost is looked up by the level being left, hence 0 for the step from 0 to 1.
  EXPECT_EQ(SaveDataObject::GetGoldAmount(), 500 - CharacterData::GetGoldCost(12006, 0));
  EXPECT_EQ(SaveDataObject::GetSelectedChar(), 12001) << "bought, not equipped";
  EXPECT_TRUE(log->Contains(std::to_string(CharacterData::GetGoldCost(12006, 0)) + "\t1\t12006"));
  ASSERT_TRUE(Press(kHolder + "/PopupWindow/LevelUpWindow/ButtonClose"));
  EXPECT_TRUE(Press(kEquip)) << "owned now";
  EXPECT_EQ(SaveDataObject::GetSelectedChar(), 12006);
}

TEST_F(CharScreen, EquippingChangesTheHeroOfTheNextStage) {
  LoadScene();
  SetHero(12008, 3, 0);
  Open();
  ASSERT_TRUE(PressHero(12008));
  ASSERT_TRUE(Press(kEquip));
  EXPECT_EQ(SaveDataObject::GetSelectedChar(), 12008);
  EXPECT_TRUE(Shown(kInfo + "SelectedBecon"));
  EXPECT_TRUE(Object::FindInScenes<platform::Text>(ButtonPath(12008) + "/TextSelected")->enabled());
  EXPECT_FALSE(Object::FindInScenes<platform::Text>(ButtonPath(12001) + "/TextSelected")->enabled());
  // Stored at once: a reload would start with it.
  SaveDataObject::data.reset();
  // The in-memory data was dropped just before, so the equipped hero read next can come only from
  // what was stored.
  ASSERT_TRUE(SaveDataObject::LoadData());
  EXPECT_EQ(SaveDataObject::GetSelectedChar(), 12008);

  Leave();
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(1);
  ASSERT_TRUE(StageController::IsPlayerInput());
  EXPECT_EQ(hero_->selectedChar, 12008);
  // The battle hero's attack is an integer, so the expected power is truncated in the same way.
  EXPECT_EQ(hero_->myChar->attPower, static_cast<std::int32_t>(CharacterData::GetPower(3, 12008)));
  EXPECT_NE(hero_->ShownModel()->object()->name().find("12008"), std::string::npos);
}

TEST_F(CharScreen, LeavingRestoresTheEquippedModelAndClearsNewFlagsOnlyWhenShown) {
  LoadScene();
  SetHero(12002, 2, 0);
  // Uses AddCharCollected and not SetHero, because this test needs the new flag, which the next
  // line confirms is set.
  SaveDataObject::AddCharCollected(12003, 1);
  ASSERT_TRUE(SaveDataObject::IsCharNew(12003));
  // Has to run before the first Open(): it stands for a hide without a preceding show, which must
  // not clear the flags.
  ui->OnUIDisabled();  // the tab bar hides every other panel when it starts
  EXPECT_TRUE(SaveDataObject::IsCharNew(12003)) << "never shown: the flags stay";
  Open();
  EXPECT_TRUE(Object::FindInScenes<platform::Image>(ButtonPath(12003) + "/ImageBadge")->enabled());
  ASSERT_TRUE(PressHero(12002));
  EXPECT_NE(hero_->ShownModel()->object()->name().find("12002"), std::string::npos);
  Leave();
  EXPECT_FALSE(SaveDataObject::IsCharNew(12003));
  EXPECT_NE(hero_->ShownModel()->object()->name().find("12001"), std::string::npos);
  EXPECT_EQ(ui->pushedCharNum, 12001);
  // Opening again checks the list itself: the highlight is back on the equipped hero, not on the
  // one last previewed, and the badge is gone.
  Open();
  EXPECT_TRUE(Object::FindInScenes<platform::Image>(ButtonPath(12001) + "/BgButton_Pushed")->enabled());
  EXPECT_FALSE(Object::FindInScenes<platform::Image>(ButtonPath(12002) + "/BgButton_Pushed")->enabled());
  EXPECT_FALSE(Object::FindInScenes<platform::Image>(ButtonPath(12003) + "/ImageBadge")->enabled());
}

// The bar's right edge: width x (clamp(cards / needed, 0, 1) - 1), top 0, on list and popup.
TEST_F(CharScreen, CardBarsShowTheShareOfTheNextLevelsCards) {
  LoadScene();
  struct Case {
    std::int32_t hero, level, cards;
    float share;
  };
  // The cards needed depend on the level: 2 from level 1, 3 from level 2, 4 from level 10. So 1
  // card fills half and 2 of 3 fill two thirds, while 7 of 3 is clamped to a full bar.
  const Case cases[] = {
      {12002, 0, 0, 0}, {12003, 1, 1, 0.5f}, {12004, 2, 2, 2 / 3.f}, {12005, 2, 7, 1}, {12001, 10, 4, 1},
  };
  for (const Case& c : cases) SetHero(c.hero, c.level, c.cards);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero);
    auto* area = Object::FindInScenes<platform::RectTransform>(ButtonPath(c.hero) + "/Slider/FillMask/FillArea");
    auto* fill = Object::FindInScenes<platform::RectTransform>(ButtonPath(c.hero) + "/Slider/FillMask/FillArea/Fill");
    ASSERT_TRUE(area && fill);
    const float w = area->rect().width;
    // With a width of zero every check below would hold for any share, so an area without layout
    // has to fail here.
    ASSERT_GT(w, 0);
    // The offset is measured from the area's right edge, so it is zero or negative: a width of 100
    // and a share of 0.5 give -50.
    EXPECT_FLOAT_EQ(fill->offsetMax().x, w * (c.share - 1));
    EXPECT_FLOAT_EQ(fill->offsetMax().y, 0);
    EXPECT_NEAR(fill->rect().width, w * c.share, 1e-3f);
  }
  ASSERT_TRUE(PressHero(12003));
  ASSERT_TRUE(Press(kOpenPopup));
  auto* area = Object::FindInScenes<platform::RectTransform>(kPopup + "Top/Slider/FillMask/FillArea");
  auto* fill = Object::FindInScenes<platform::RectTransform>(kPopup + "Top/Slider/FillMask/FillArea/Fill");
  ASSERT_TRUE(area && fill);
  EXPECT_NEAR(fill->rect().width, area->rect().width * 0.5f, 1e-3f);
  EXPECT_EQ(TextAt(kPopup + "Top/Slider/TextCollectCnt"), "1/2");
  EXPECT_EQ(CardBarShare(0, 0), 1.f) << "a level that costs nothing is in reach";
}

TEST_F(CharScreen, GradesColourTheCardsAndLookupsStayInTheList) {
  LoadScene();
  Open();
  const auto colours = ui->btnColors;
  // Grades count from 1 and go up to 4, and grade g uses entry g - 1, so fewer than four colours
  // would make the lookup below read past the end.
  ASSERT_GE(colours.size(), 4u);
  for (std::int32_t n : CharacterData::GetAllNum()) {
    auto* bg = Object::FindInScenes<platform::Image>(ButtonPath(n) + "/BgButton");
    EXPECT_EQ(bg->color(), colours[static_cast<std::size_t>(CharacterData::GetGrade(n) - 1)]) << n;
  }
  const std::int32_t count = static_cast<std::int32_t>(colours.size());
  // Grades outside the list are held at its ends: too high gives the last colour, 0 the first.
  EXPECT_EQ(ui->GetGradeColor(count + 3), colours.back());
  EXPECT_EQ(ui->GetGradeColor(0), colours.front());
  // Emptied last, since the checks above need the colours. With no entry to fall back on, the
  // lookup has to return a fully transparent colour.
  ui->btnColors.clear();
  EXPECT_EQ(ui->GetGradeColor(1).a, 0.f);
}

TEST_F(CharScreen, HeroIconsAndInlineSpritesComeFromFiles) {
  LoadScene();
  Open();
  for (std::int32_t n : CharacterData::GetAllNum()) {
    for (const std::string& path : {CharUIManager::kIconPath + std::to_string(n), CharUIManager::kShapePath + std::to_string(n)}) {
      auto s = platform::Resources::Load<platform::Sprite>(path);
      // Two separate conditions: a sprite object may be returned and still be flagged as missing,
      // so a non-null result alone doesn't prove that the picture exists.
      ASSERT_TRUE(s) << path;
      EXPECT_FALSE(s->missing()) << path << " has no picture of its own";
      EXPECT_TRUE(std::filesystem::exists(s->imageFile)) << path;
    }
    EXPECT_EQ(Object::FindInScenes<platform::Image>(ButtonPath(n) + "/ItemIcon")->sprite(),
              platform::Resources::Load<platform::Sprite>(CharUIManager::kIconPath + std::to_string(n)));
  }
  // These are the names the level-up texts use in their <sprite name=...> tags.
  for (const char* name : {"Pwr", "Hp"}) {
    auto s = platform::Resources::Load<platform::Sprite>(std::string("Sprites/Inline/") + name);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->missing()) << name;
  }
}

}  // namespace
