// The battle HUD in a fight: damage numbers with their colours, looks and drawing order, back to
// the pool by their lifetime, and the combo counter for the landed normal hits of a combo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/buff_manager.h"
#include "battle/text_anim_player.h"
#include "battle/ui_anim_controller.h"
#include "platform/anim/animator.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using namespace platform;

namespace {

// Fixture for a fight with both popups in place. Damage numbers are made and pooled by the fight
// itself, so the tests look them up in the scene, while the popups are reached through the
// controller kept here.
class Hud : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    popups = Popups("Hud");
    Step();  // the popups' controller starts and claims the scene's one instance
    StartStage();
    // With 100 here a share of 30 comes out as 30 damage, so the tests can read the expected
    // number straight from the share.
    hero->InitChar(100, 100000, PropColor::none);
    foe->InitChar(100, 100000, PropColor::Red);
  }

  // The combo and score popups under a controller, as the battle scene lays them out.
  static UIAnimController* Popups(const std::string& name) {
    Object* root = CreateUiObject(name);
    root->AddComponent<Canvas>();
    Object* combo = CreateUiObject("Combo", root);
    auto* comboAnim = combo->AddComponent<Animator>();
    comboAnim->SetController(Resources::Load<AnimatorController>("Animators/Combo"));
    CreateUiObject("TextCnt", combo)->AddComponent<Text>();
    CreateUiObject("Title", combo)->AddComponent<Text>();
    Object* score = CreateUiObject("EstScore", root);
    auto* scoreAnim = score->AddComponent<Animator>();
    scoreAnim->SetController(Resources::Load<AnimatorController>("Animators/EstScore"));
    CreateUiObject("TextScore", score)->AddComponent<Text>();
    // Added last, when both animators and their labels exist. Its two fields are filled before the
    // next frame, on which the controller starts.
    auto* c = root->AddComponent<UIAnimController>();
    c->comboAnim = comboAnim;
    c->estimScoreAnim = scoreAnim;
    return c;
  }

  std::string ComboText() const { return popups->comboAnim->object()->Find<Text>("TextCnt")->text(); }

  // Finds only numbers in use: one that went back to the pool is inactive and is left out, which
  // is why a single new hit after the pooling gives a list of one.
  static std::vector<TextAnimPlayer*> Numbers() { return Object::FindAllOfType<TextAnimPlayer>(); }

  UIAnimController* popups = nullptr;
};

TEST_F(Hud, DamageNumbersTakeTheirColourLookAndOrderAndGoBackToThePool) {
  struct Case {
    PropColor foeColor;
    PropColor attack;
    bool critical;
    float share;
    const char* text;   // nullptr: the damage in digits
    // A pointer to the member rather than a colour value, so the expectation is read from the
    // number itself and follows whatever the designers set there.
    Color TextAnimPlayer::*color;
    const char* state;  // the animation it plays
  };
  // A plain share of 30 gives 30. An attack in the enemy's own colour doubles it to 60, and so
  // does a critical hit, which keeps the normal colour but changes the animation. A share of 0
  // gives the dodge text even with the critical buff held.
  const Case cases[] = {
      {PropColor::Red, PropColor::Blu, false, 30, nullptr, &TextAnimPlayer::nor, "Rise"},
      {PropColor::Red, PropColor::Red, false, 30, "60", &TextAnimPlayer::red, "Rise"},  // doubled: the enemy's colour
      {PropColor::Blu, PropColor::Blu, false, 30, "60", &TextAnimPlayer::blu, "Rise"},
      {PropColor::Yel, PropColor::Yel, false, 30, "60", &TextAnimPlayer::yel, "Rise"},
      {PropColor::Red, PropColor::Blu, true, 30, "60", &TextAnimPlayer::nor, "Crit"},
      {PropColor::Red, PropColor::Blu, true, 0, "DODGE", &TextAnimPlayer::yel, "Rise"},  // never the critical look
  };
  std::vector<TextAnimPlayer*> shown;
  for (const Case& c : cases) {
    // Both colours are set before the hit, since the pair decides doubling and text colour.
    foe->color = c.foeColor;
    hero->attColor = c.attack;
    if (c.critical) Collect(13016);  // every hit critical
    hero->HitEnemy(foe->MidlePos(), c.share, "NR");
    // Drops the critical buff right after its hit, so that it can't reach the next case.
    BuffManager::GetCollectedBuffs()->clear();
    // Takes in whichever number was not there before this hit, so shown[i] belongs to cases[i]
    // whatever order the search returns. No frame runs inside the loop, so no number can expire
    // and be reused for a later case.
    for (TextAnimPlayer* n : Numbers())
      if (std::find(shown.begin(), shown.end(), n) == shown.end()) shown.push_back(n);
  }
  ASSERT_EQ(shown.size(), std::size(cases)) << "each hit shows a number of its own";
  Step();  // the animators take the triggers
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Case& c = cases[i];
    TextAnimPlayer* n = shown[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(n->textUI->text, c.text ? c.text : "30");
    EXPECT_EQ(n->textUI->color, n->*c.color);
    EXPECT_EQ(n->textUI->outlineColor, Color::Black());
    EXPECT_EQ(n->anim->Inspect().state, c.state);
    // The order starts at -1000 and rises by one for each number: the first of the six gets -1000,
    // the sixth -995.
    EXPECT_EQ(n->textUI->sortingOrder, -1000 + static_cast<std::int32_t>(i)) << "later numbers draw on top";
    EXPECT_NEAR(n->transform().position().y, foe->dmgTextLoc->transform().position().y, 1e-5);
  }
  EXPECT_NE(shown[0]->textUI->color, shown[1]->textUI->color) << "the designers' colours differ";

  // Together with the step above these two waits put the lifetime between about 0.7 and 0.9 s.
  StepSeconds(0.7);
  for (TextAnimPlayer* n : shown) EXPECT_TRUE(n->object()->activeSelf()) << "still rising";
  StepSeconds(0.2);
  for (TextAnimPlayer* n : shown) EXPECT_FALSE(n->object()->activeSelf()) << "back in the pool by its lifetime";
  hero->HitEnemy(foe->MidlePos(), 30, "NR");
  auto again = Numbers();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(std::find(shown.begin(), shown.end(), again.front()), shown.end()) << "a parked number is reused";
  // The count runs on when a number is reused: six were shown before, so this one gets -1000 + 6 =
  // -994 and still draws above all earlier ones.
  EXPECT_EQ(again.front()->textUI->sortingOrder, -1000 + static_cast<std::int32_t>(std::size(cases)));
}

// Runs a whole combo of four normal hits and a closing skill hit, and follows the label frame by
// frame.
TEST_F(Hud, TheComboCountsEachLandedNormalHitButNoSkillHit) {
  std::vector<std::string> counts;
  StageController::SetPlayerAction();
  stage->CircleSelectAttack(4, PropColor::Blu);
  for (int frame = 0; frame < 240; ++frame) {
    Step(1, step);
    std::string now = ComboText();
    // Keeps only changes of the label, so the list is its history. A skipped count, a repeated
    // start or a "5" for the skill hit would each show up as a different list.
    if (counts.empty() || counts.back() != now) counts.push_back(now);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"", "1", "2", "3", "4"}));
  int heroHits = 0;
  // Adds one for each "Hit" event of the hero's model, leaving out those of other models. This
  // proves the skill hit did happen, so its missing count is no accident.
  for (const ClipCall& c : Calls("Hit")) heroHits += c.who == heroModel->object()->name();
  ASSERT_EQ(heroHits, 5) << "four normal hits and the skill's";
  EXPECT_EQ(hero->hitCnt, 0) << "the skill hit starts the count again";

  // The popup pops again on every count and rests on a stage reset.
  popups->comboAnim->SetTrigger("idle");
  // Lets the animator take the idle trigger first; otherwise the "Combo" state below could be left
  // over from the fight.
  Step();
  UIAnimController::ShowCombo(7);
  Step();
  EXPECT_EQ(popups->comboAnim->Inspect().state, "Combo");
  EXPECT_EQ(ComboText(), "7");
  UIAnimController::SetAnimsIdle();
  Step();
  EXPECT_EQ(popups->comboAnim->Inspect().state, "Idle");
  EXPECT_EQ(popups->estimScoreAnim->Inspect().state, "Idle");
}

TEST_F(Hud, ADodgedHitShowsNoComboCount) {
  Collect(13024);  // the hero dodges every hit
  // Set so that the empty label can't be put down to the attacker simply not being in a combo.
  foe->showHitCombo = true;  // as if the enemy were in a combo
  foe->HitEnemy(hero->MidlePos(), 50, "NR");
  Step();
  EXPECT_EQ(ComboText(), "");
  EXPECT_EQ(popups->comboAnim->Inspect().state, "Idle");
  // The dodge still shows a number of its own; it is only the combo popup that stays at rest.
  ASSERT_EQ(Numbers().size(), 1u);
  EXPECT_EQ(Numbers().front()->textUI->text, "DODGE");
}

TEST_F(Hud, TheScoreEstimateShowsTheChainsScore) {
  UIAnimController::ShowEstScore("1.25K");
  // The label is written by the call, but the state changes only once the animator has run a
  // frame.
  Step();
  EXPECT_EQ(popups->estimScoreAnim->object()->Find<Text>("TextScore")->text(), "1.25K");
  EXPECT_EQ(popups->estimScoreAnim->Inspect().state, "ScoreUp");
}

TEST_F(Hud, ALaterPopupControllerRemovesItselfUntilTheKeptOneIsGone) {
  UIAnimController* second = Popups("Copy");
  // A handle, because the object is destroyed during the next frames: the handle then tests false,
  // where a plain pointer would dangle.
  Handle<Object> secondObject = second->object();
  Step(2);
  EXPECT_FALSE(secondObject) << "a second copy removes its object";
  EXPECT_EQ(UIAnimController::uiAnim.get(), popups);

  // The next scene's copy starts while the old one is still on its way out.
  Object::Destroy(popups->object());
  // Made with no frame between it and the Destroy call, so the kept instance is still marked for
  // removal when this one appears. The new copy must not take itself for a duplicate.
  UIAnimController* next = Popups("NextScene");
  Step(2);
  EXPECT_EQ(UIAnimController::uiAnim.get(), next) << "the next scene's copy takes over";
  UIAnimController::ShowCombo(3);
  // Read without a step: the text is set inside the call, and it must land on the new scene's
  // label.
  EXPECT_EQ(next->comboAnim->object()->Find<Text>("TextCnt")->text(), "3");
}

}  // namespace
