// The offer panel as the player uses it: the buttons filled from the draw, taking one buff by
// pressing its button, the collected-buff slots, and an offer with fewer than three draws.
#include <gtest/gtest.h>

#include "core/buff_data.h"
#include "core/localization_manager.h"
#include "core/util.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/battle/buff_world.h"
#include "tests/support/ui_driver.h"

namespace bufftest {
namespace {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::Text;
using testsupport::PressButton;

// The colour expected on the icon of a level already held, given as 8-bit channel values over 255;
// levels not yet held are compared with white.
constexpr Color kHeld{1, 235 / 255.f, 4 / 255.f, 1};

// Lookups for the parts of the panel. Button, Path and Slot count from 1, as the object names do,
// while the offer list counts from 0, so button i always goes with Offered()[i - 1].
class BuffOffer : public BuffWorld {
 protected:
  Object* Button(int i) { return buffs->selectBuffUI->Find("ButtonBuff0" + std::to_string(i)); }
  std::string Path(int i) { return "Canvas/BuffSelect/ButtonBuff0" + std::to_string(i); }
  std::string TextOf(Object* o, const char* child) { return o->Find<Text>(child)->text(); }
  // The spelling and the unpadded number have to match the names BuffWorld::SetUp gives the slots,
  // Imgae_Buff1 to Imgae_Buff16.
  Image* Slot(int k) { return buffs->collectedBuffUI->Find<Image>("Imgae_Buff" + std::to_string(k)); }
  std::string SlotText(int k) { return TextOf(Slot(k)->object(), "TextBuffCount"); }
};

// With exactly three buffs in the table, an offer of three must hold each of them once, but in
// random order. The expectations are therefore chosen by buff number and never by button.
TEST_F(BuffOffer, TheButtonsShowTheDrawnBuffsWithTheirIconsTextsAndLevels) {
  // One buff of each kind of level row; the pool draws all three in some order.
  UseTable(Table({"13001,10,More Circles,The board holds more.,2/4/6,30/20/10, ",
                  "13011,10,First Aid,Heal at once.,30,25, ",
                  "13013,10,Second Life,Revive once.,1/1,8/8, "}));
  Begin();
  struct Expect {
    std::vector<float> lvX;  // the level icons shown, by x
    std::vector<bool> tint;  // whether each is tinted as held
  };
  // The levels are set before the offer opens, since the buttons are filled at that moment. Both
  // levelled buffs are held at 1, so only their first icon is tinted.
  BuffManager::GetCollectedBuffs()->Set(13001, 1);
  BuffManager::GetCollectedBuffs()->Set(13013, 1);
  BuffManager::BuffSelectStart();
  ASSERT_EQ(Offered().size(), 3u);
  // The row of level icons is centred on this point with 60 units between neighbours: three icons
  // stand at x -390, -330 and -270, two at -360 and -300.
  const platform::Vec2 mid = buffs->midlePos;
  EXPECT_EQ(mid, (platform::Vec2{-330, -100}));
  for (int i = 1; i <= 3; ++i) {
    const std::int32_t n = Offered()[i - 1];
    SCOPED_TRACE(n);
    Object* b = Button(i);
    auto* icon = b->Find<Image>("ImageBuff");
    ASSERT_TRUE(icon->enabled() && icon->sprite());
    EXPECT_FALSE(icon->sprite()->missing()) << "a drawn icon file";
    EXPECT_EQ(icon->sprite(), buffs->IconOf(n));
    // The icon file is numbered by the buff number less 13000, so 13011 looks for Buff11.png.
    EXPECT_TRUE(icon->sprite()->imageFile.ends_with("Sprites/Buffs/Buff" + Util::GetTwoDigits(n - 13000) + ".png"));
    EXPECT_EQ(TextOf(b, "TextName"), BuffData::GetName(n));
    EXPECT_EQ(TextOf(b, "TextBuff"), BuffData::GetDesc(n));
    const Expect e = n == 13001 ? Expect{{mid.x - 60, mid.x, mid.x + 60}, {true, false, false}}
                   : n == 13013 ? Expect{{mid.x - 30, mid.x + 30}, {true, false}}
                                : Expect{{}, {}};  // an immediate buff shows no levels
    for (int k = 1; k <= 3; ++k) {
      Object* lv = b->Find("LvIcon0" + std::to_string(k));
      const bool shown = k <= static_cast<int>(e.lvX.size());
      EXPECT_EQ(lv->activeSelf(), shown) << "LvIcon0" << k;
      if (!shown) continue;
      EXPECT_EQ(lv->GetComponent<platform::RectTransform>()->anchoredPosition(), (platform::Vec2{e.lvX[k - 1], mid.y}));
      EXPECT_EQ(lv->GetComponent<Image>()->color(), e.tint[k - 1] ? kHeld : Color::White());
    }
    EXPECT_TRUE(b->GetComponent<platform::Button>()->interactable());
  }
  // This is the first read of the triggers since SetUp, so it also shows that opening the offer
  // fired nothing but "show".
  EXPECT_EQ(OfferTriggers(), (std::vector<std::string>{"show"}));
  EXPECT_TRUE(buffs->collectedBuffUI->activeSelf());
}

// Uses the shipped table, which SetUp has already loaded. The language is changed before the offer
// opens, because the text is read off the button that the opening fills.
TEST_F(BuffOffer, TheDescriptionIsTheTranslatedText) {
  Object::Create("Localization")->AddComponent<LocalizationManager>();
  Begin();
  LocalizationManager::Instance->SetLanguage(Language::fr);
  BuffManager::BuffSelectStart();
  const std::string key = std::to_string(Offered()[0]);
  const std::string shown = TextOf(Button(1), "TextBuff");
  EXPECT_EQ(shown, LocalizationManager::Instance->GetText(key, ""));
  // Guards the comparison above: if both languages gave the same text, or both gave the empty
  // fallback, equality alone would prove nothing.
  LocalizationManager::Instance->SetLanguage(Language::en);
  EXPECT_NE(shown, LocalizationManager::Instance->GetText(key, ""));
}

// Taking a buff raises its level by exactly one and closes the offer. Draws are random, so a buff
// may come up again in a later offer; the test follows levels relative to what was held before and
// doesn't assume four different buffs.
TEST_F(BuffOffer, PressingAButtonTakesThatBuffOnceAndTheSlotsShowWhatWasTakenInOrder) {
  Begin();
  std::vector<std::int32_t> taken;
  for (int offer = 0; offer < 4; ++offer) {
    BuffManager::BuffSelectStart();
    // Discards the "show" of the opening, so that the next read holds only what the press fired.
    OfferTriggers();
    // Runs through buttons 1, 2, 3 and 1 again, so each button is used at least once.
    const int pick = offer % 3 + 1;
    const std::int32_t n = Offered()[pick - 1];
    const std::int32_t before = Level(n);
    ASSERT_TRUE(PressButton(Path(pick)));
    EXPECT_EQ(Level(n), before + 1);
    EXPECT_EQ(OfferTriggers(), (std::vector<std::string>{std::to_string(pick)}));
    EXPECT_FALSE(buffs->collectedBuffUI->activeSelf());
    // Only the first taking adds an entry. Taking a held buff again raises its level but must not
    // move it to another slot.
    if (before == 0) taken.push_back(n);
    // A second press of any button of the same offer takes nothing.
    const auto held = *BuffManager::GetCollectedBuffs();
    // Tries a neighbouring button first (1 leads to 2, 2 to 3, 3 to 1) and then the one already
    // pressed; neither may change the collected buffs or fire a trigger.
    PressButton(Path(pick % 3 + 1));
    PressButton(Path(pick));
    EXPECT_EQ(*BuffManager::GetCollectedBuffs(), held);
    EXPECT_TRUE(OfferTriggers().empty());
  }
  std::vector<std::int32_t> order;
  for (const auto& [n, level] : *BuffManager::GetCollectedBuffs()) order.push_back(n);
  EXPECT_EQ(order, taken);
  // Checks all sixteen slots, so the unused ones are proven to be hidden and without text. If one
  // buff was taken twice in the four offers, three slots are in use and one of them reads "x2".
  for (int k = 1; k <= 16; ++k) {
    const bool used = k <= static_cast<int>(taken.size());
    EXPECT_EQ(Slot(k)->enabled(), used) << k;
    if (used) {
      EXPECT_EQ(Slot(k)->sprite(), buffs->IconOf(taken[k - 1]));
      EXPECT_EQ(SlotText(k), "x" + std::to_string(Level(taken[k - 1])));
    } else {
      EXPECT_EQ(SlotText(k), "");
    }
  }
}

// Each pass takes one single-level buff, which can't be drawn again once held, so the offers
// shrink from three to none. The buff with chance 0 must not fill the gap.
TEST_F(BuffOffer, AnOfferWithFewerThanThreeDrawsShowsOnlyWhatItDrew) {
  // Three buffs of one level each and one that is never drawn.
  UseTable(Table({"13001,10,A,,1,10, ", "13002,10,B,,1,10, ", "13003,10,C,,1,10, ", "13004,10,D,,1,0, "}));
  SetStage(3);  // the yellow stage: 13004 excludes nothing
  // The take-all button can't be pressed without an ad service, and the presses further down need
  // to reach the manager to bring out its warning about the offer.
  MakeAds();
  Begin();
  for (std::size_t size : {3u, 2u, 1u, 0u}) {
    SCOPED_TRACE(size);
    BuffManager::BuffSelectStart();
    ASSERT_EQ(Offered().size(), size);
    for (int i = 1; i <= 3; ++i) {
      Object* b = Button(i);
      const bool filled = i <= static_cast<int>(size);
      EXPECT_EQ(b->GetComponent<platform::Button>()->interactable(), filled);
      EXPECT_EQ(b->Find<Image>("ImageBuff")->enabled(), filled);
      // The checks below are for empty buttons: texts and level icons left by the larger offer
      // before must be gone, and a press must not get through.
      if (filled) continue;
      EXPECT_EQ(TextOf(b, "TextName"), "") << "no buff of an earlier offer";
      EXPECT_EQ(TextOf(b, "TextBuff"), "");
      for (int k = 1; k <= 3; ++k) EXPECT_FALSE(b->Find("LvIcon0" + std::to_string(k))->activeSelf());
      EXPECT_FALSE(PressButton(Path(i)));
    }
    // A copy of the map, so a grant made later can't change the value it is compared with.
    const auto levels = *BuffManager::GetCollectedBuffs();
    if (size < 3) {
      // Take-all finds no full offer: the warning, no ad, nothing granted.
      log->Clear();
      EXPECT_TRUE(PressButton("Canvas/BuffSelect/ButtonGetAllBuff"));
      EXPECT_EQ(Count(platform::LogLevel::Warning, "[BuffManager] candidateBuffs가 준비되지 않았습니다."), 1);
      EXPECT_EQ(platform::AdNetwork::shownScreen(), platform::AdNetwork::Screen::None);
      // Longer than the one second after which MakeAds lets an ad screen close, so a reward
      // wrongly started by the press would have arrived by now.
      StepSeconds(2);
      EXPECT_EQ(*BuffManager::GetCollectedBuffs(), levels);
    }
    // Takes the last filled button: 3, then 2, then 1. The offer list is read after the press, so
    // taking a buff has to leave candidateBuffs in place. With size 0 there is nothing to press.
    if (size > 0) {
      ASSERT_TRUE(PressButton(Path(static_cast<int>(size))));
      EXPECT_EQ(Level(Offered()[size - 1]), 1);
    }
    EXPECT_EQ(Level(13004), 0);
  }
}

}  // namespace
}  // namespace bufftest
