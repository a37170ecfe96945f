/*
 * Draws links on a settled board with the mouse and follows them from the first press to the
 * attack. Pressing and sliding change the selector's link, its colour and its running score.
 * Releasing either drops the link or hands it to the board, which scores it, removes the circles
 * one at a time while the pile is frozen, and then passes score and colour to the hero. Tests that
 * play several links wait for the hand-over and settle the board again before painting the next
 * one, because the removed circles must be replaced first.
 */
#include "tests/board/board_scene.h"

#include "board/move_disapear_shadow.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "screens/tutorial_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace board_test {
namespace {

using C = PropColor;
constexpr int X2 = CircleProperty::kDoublingValue;

class Link : public BoardScene {
 protected:
  // Circles are addressed by index and touched where they lie, so the board has to be full and at
  // rest before a test paints or drags.
  void SetUp() override {
    BoardScene::SetUp();
    Settle();
    ASSERT_TRUE(StageController::IsPlayerInput());
  }
  std::string ScoreText() const {
    Object* label = board->estScoreUIAnim->object()->Find("TextScore");
    return label->GetComponent<platform::Text>()->text();
  }
  std::string PopupState() { return board->estScoreUIAnim->Inspect().state; }
  // True while either line is enabled, so a false result means both are off.
  bool LinesShown() const {
    return selector->connectionLine->enabled() || selector->guideLine->enabled();
  }
};

TEST_F(Link, AnAcceptedLinkScoresItsValuesWithEachDoublingCircleDoublingTheSum) {
  struct Case {
    std::vector<int> values;
    int score;
  };
  // The sum runs in link order, and a doubling circle in first place counts as 2 instead of
  // doubling nothing: X2, 3, 4 gives 2 + 3 + 4 = 9, and three of them give 2, 4, 8. Placed last,
  // it doubles all before it: (3 + 4) * 2 = 14.
  const Case cases[] = {{{3, 4, 5}, 12}, {{X2, 3, 4}, 9}, {{3, X2, 4}, 10}, {{3, 4, X2}, 14}, {{X2, X2, X2}, 8}};
  PlayerController* hero = AddHero();
  for (const Case& c : cases) {
    // Cleared for each case, like the log below, so that a result left by the previous link cannot
    // satisfy the checks.
    hero->attackCnt = 0;
    std::vector<std::pair<PropColor, int>> looks;
    for (int v : c.values) looks.push_back({C::Red, v});
    auto path = PaintAll(looks);
    log->Clear();
    Drag(path);
    EXPECT_EQ(board->tmpScore.ToInt(), c.score) << "values from " << c.values.front();
    EXPECT_EQ(ScoreText(), std::to_string(c.score));
    EXPECT_TRUE(log->Contains("FinishSelect ()\tcolor : Red\tcnt : 3"));
    EXPECT_TRUE(StageController::IsPlayerAction());
    for (Object* o : path) EXPECT_FALSE(OnBoard(o));
    // Three circles need 3 * 0.08 + 0.7 = 0.94 s until the hand-over, so 1.2 s is past it.
    StepSeconds(1.2f);
    EXPECT_EQ(hero->attackCnt, c.score);  // the battle got the score
    EXPECT_EQ(hero->attackColor, C::Red);
    Settle();
  }
}

TEST_F(Link, ALinkOfTwoIsRefusedAndEverythingLooksNormalAgain) {
  auto path = PaintAll({{C::Blu, 2}, {C::Blu, 3}});
  // The button stays down so that the selected look and the lines can be checked before the
  // release undoes them.
  Drag(path, false);
  EXPECT_EQ(Linked(), path);
  EXPECT_EQ(Prop(path[0])->BodyColor(), Prop(path[0])->selectedOutColor[1]);
  EXPECT_TRUE(LinesShown());
  Release(path.back());
  EXPECT_TRUE(Linked().empty());
  EXPECT_TRUE(StageController::IsPlayerInput());
  Step();
  EXPECT_EQ(PopupState(), "Idle");
  // Together with the frame above this is still short of 0.5 s; the 0.15 s that follow go past it.
  StepSeconds(0.4f);
  EXPECT_TRUE(LinesShown());  // the lines stay for 0.5 s after the release
  StepSeconds(0.15f);
  EXPECT_FALSE(LinesShown());
  for (Object* o : path) {
    EXPECT_TRUE(OnBoard(o));
    EXPECT_EQ(Prop(o)->BodyColor(), Prop(o)->colors[1]);
    EXPECT_FALSE(o->Find("CircleBright")->activeSelf());
  }
}

TEST_F(Link, TouchingTheCircleBeforeTheLastTakesTheLastBackAndNothingElseDoes) {
  auto p = PaintAll({{C::Red, 1}, {C::Red, 2}, {C::Red, 3}, {C::Red, 4}});
  Drag({p[0], p[1], p[2]}, false);
  MoveTo(p[0]);  // two places back: nothing
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[1], p[2]}));
  MoveTo(p[1]);  // the one before the last
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[1]}));
  // One marker per linked circle, on it.
  ASSERT_EQ(selector->nodes.size(), 2u);
  EXPECT_EQ(selector->nodes[1]->transform().position(), p[1]->transform().position());
  MoveTo(p[3]);
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[1], p[3]}));
  // 1 + 2 + 4: the 3 that was taken back has left the running score as well.
  EXPECT_EQ(selector->score.ToInt(), 7);
}

TEST_F(Link, BacktrackingOffTheCircleThatFixedTheColourFreesIt) {
  auto p = PaintAll({{C::RedBlu, 1}, {C::Red, 1}, {C::Blu, 1}, {C::Red, 1}});
  Drag({p[0], p[1]}, false);
  // The index is the place in the link of the circle that fixed the colour, and -1 while none has.
  // RedBlu at place 0 leaves Red and Blu open, so the Red circle at place 1 decides.
  EXPECT_EQ(selector->colorSelectedIdx, 1);
  MoveTo(p[2]);  // Blu cannot follow a Red link
  EXPECT_EQ(Linked().size(), 2u);
  MoveTo(p[0]);  // back onto the two-colour circle: the colour is free again
  EXPECT_EQ(selector->colorSelectedIdx, -1);
  MoveTo(p[2]);
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[2]}));
  EXPECT_EQ(selector->selectedColor, C::Blu);
  MoveTo(p[3]);  // now a Red circle cannot join
  EXPECT_EQ(Linked().size(), 2u);
}

TEST_F(Link, BacktrackingOntoASingleColourKeepsItFixed) {
  auto p = PaintAll({{C::Red, 1}, {C::RedBlu, 1}, {C::Red, 1}});
  Drag({p[0], p[1]}, false);
  MoveTo(p[0]);
  // Here the first circle fixed the colour and is still linked, so taking back the RedBlu circle
  // frees nothing.
  EXPECT_EQ(selector->colorSelectedIdx, 0);
  EXPECT_EQ(selector->selectedColor, C::Red);
  MoveTo(p[2]);
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[2]}));
}

// Once a single colour is fixed, later circles are matched against that colour and not against
// their neighbour. That is how Yel, BluYel, YelRed, Yel links all four, although BluYel and YelRed
// do not match each other.
TEST_F(Link, ATwoColourCircleJoinsOnlyALinkOfAColourItHolds) {
  struct Case {
    std::vector<PropColor> path;
    std::size_t linked;
    PropColor fixed;
  };
  const Case cases[] = {
      {{C::Red, C::Red, C::RedBlu, C::Red}, 4, C::Red},
      {{C::Red, C::Red, C::BluYel}, 2, C::Red},
      {{C::Red, C::YelRed, C::Red}, 3, C::Red},
      {{C::RedBlu, C::RedBlu, C::Blu}, 3, C::Blu},
      {{C::RedBlu, C::BluYel}, 1, C::Red},
      {{C::Yel, C::BluYel, C::YelRed, C::Yel}, 4, C::Yel},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<PropColor, int>> looks;
    for (PropColor col : c.path) looks.push_back({col, 1});
    auto p = PaintAll(looks);
    // Paint the rest Blu for the Yel case, so the stray circles never match.
    for (std::size_t i = p.size(); i < board->circles.size(); ++i) Paint(i, C::Blu, 1);
    // A known leftover colour, so the Blu and Yel cases pass only if the link itself changes it.
    selector->selectedColor = C::Red;
    Drag(p, false);
    EXPECT_EQ(Linked().size(), c.linked) << "path from " << PropColorName(c.path.front());
    // RedBlu followed by BluYel links one circle and fixes no colour, so that case checks the
    // length alone.
    if (selector->colorSelectedIdx != -1) {
      EXPECT_EQ(selector->selectedColor, c.fixed);
    }
    Mouse(platform::WindowEvent::Kind::MouseUp, WindowPixel({0, 3.5f, 0}));
    // Long enough for the longest link here: four circles take 4 * 0.08 + 0.7 = 1.02 s.
    StepSeconds(1.2f);
    Settle();
  }
}

TEST_F(Link, HighlightsShowTheCirclesThatMayJoinNext) {
  auto p = PaintAll({{C::Blu, 1}, {C::Blu, 1}, {C::BluYel, 1}, {C::RedBlu, 1}, {C::Red, 1}});
  Drag({p[0]}, false);
  auto bright = [&](Object* o) { return o->Find("CircleBright")->activeSelf(); };
  // The circle already linked is no candidate. BluYel and RedBlu both light up because each holds
  // Blu.
  EXPECT_FALSE(bright(p[0]));
  EXPECT_TRUE(bright(p[1]));
  EXPECT_TRUE(bright(p[2]));
  EXPECT_TRUE(bright(p[3]));
  EXPECT_FALSE(bright(p[4]));
}

TEST_F(Link, ALinkOfTwoColourCirclesAttacksInTheEnemysColourWhenItHoldsIt) {
  struct Case {
    PropColor enemy;
    PropColor attack;
  };
  // RedBlu holds Red and Blu; against Yel the colour stays what an earlier link left (Red).
  PlayerController* hero = AddHero();
  for (const Case c : {Case{C::Blu, C::Blu}, {C::Red, C::Red}, {C::Yel, C::Red}}) {
    StageController::sc->enemyColor = c.enemy;
    // No circle in this link fixes a colour, so the value set here is what remains when the
    // enemy's colour is not held. It also forces the Blu case to make a real change.
    selector->selectedColor = C::Red;
    auto p = PaintAll({{C::RedBlu, 1}, {C::RedBlu, 2}, {C::RedBlu, 3}});
    Drag(p);
    EXPECT_TRUE(StageController::IsPlayerAction());
    EXPECT_EQ(selector->selectedColor, c.attack) << "enemy " << PropColorName(c.enemy);
    StepSeconds(1.2f);
    EXPECT_EQ(hero->attackColor, c.attack);
    Settle();
  }
}

TEST_F(Link, TheRemovalTakesOneCircleEvery80msAndHandsOverAfter700msMore) {
  PlayerController* hero = AddHero();
  auto p = PaintAll({{C::Red, 1}, {C::Red, 1}, {C::Red, 1}});
  Drag(p, false);
  // The release is followed by a single Step, so that the waits below are measured from the
  // release.
  platform::ApplyWindowEvent({platform::WindowEvent::Kind::MouseUp, WindowPixel(p[2]->transform().position())});
  Step();
  const int countAfterRelease = static_cast<int>(board->circles.size());
  EXPECT_TRUE(board->isCircleStop);
  // 0.08 s later the first circle is gone; each 0.08 s another.
  StepSeconds(0.09f);
  // The linked circles leave board->circles at the release; what disappears one by one afterwards
  // is their objects.
  EXPECT_FALSE(p[0]->activeSelf());
  EXPECT_TRUE(p[1]->activeSelf());
  StepSeconds(0.16f);
  EXPECT_FALSE(p[2]->activeSelf());
  // Frozen until 0.94 s after release, and nothing drops meanwhile.
  std::vector<platform::Vec3> moved;
  for (const auto& c : board->circles) moved.push_back(c->transform().position());
  // The waits round to whole frames: 5, 10 and 36 so far, about 0.87 s with the release frame and
  // so still before 0.94 s. The 9 frames of the last wait go past it.
  StepSeconds(0.6f);
  EXPECT_TRUE(board->isCircleStop);
  EXPECT_EQ(static_cast<int>(board->circles.size()), countAfterRelease);
  for (std::size_t i = 0; i < board->circles.size(); ++i) EXPECT_EQ(board->circles[i]->transform().position(), moved[i]);
  EXPECT_EQ(hero->attackCnt, 0);
  StepSeconds(0.15f);
  EXPECT_FALSE(board->isCircleStop);
  EXPECT_EQ(hero->attackCnt, 3);  // handed over 0.94 s after the release
}

TEST_F(Link, AReleaseOverAButtonKeepsTheLinkAndAPressOverOneNeverReachesTheBoard) {
  auto p = PaintAll({{C::Red, 1}, {C::Red, 2}, {C::Red, 3}});
  // A button over the circle p[2].
  Object* canvas = Object::FindInScenes("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto* button = Object::Create("Button", canvas);
  auto* rect = button->AddComponent<platform::RectTransform>();
  button->AddComponent<platform::Image>();
  button->AddComponent<platform::Button>();
  platform::Vec3 at = board->cam->WorldToScreenPoint(p[2]->transform().position());
  // The canvas is 1080 units wide, so k turns screen pixels into canvas units: on a 540 pixel wide
  // screen k is 2 and pixel 100 becomes 200. Both anchors are at the lower left corner, where
  // screen points start too.
  float k = 1080.0f / static_cast<float>(platform::Screen::width());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetSizeDelta({60, 60});
  rect->SetAnchoredPosition({at.x * k, at.y * k});
  Step();

  Press(p[2]);  // under the button
  EXPECT_TRUE(Linked().empty());
  Release(p[2]);
  Drag({p[0], p[1]}, false);
  MoveTo(p[2]);  // over the button: the board does not see it
  Release(p[2]);
  // Had the board seen the release, a link of two would have been refused and emptied. That it is
  // still there shows the button took the event.
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[1]}));
  // The next touch goes on with the kept link.
  Press(p[1]);
  // Moved 0.3 to the side, which is clear of the button but still touches the circle under it.
  Mouse(platform::WindowEvent::Kind::MouseMove, WindowPixel(p[2]->transform().position() + platform::Vec3{0.3f, 0, 0}));
  EXPECT_EQ(Linked(), (std::vector<Object*>{p[0], p[1], p[2]}));
}

TEST_F(Link, EachRemovedCircleLeavesAShadowThatShrinksAndGoesBack) {
  auto p = PaintAll({{C::Blu, 1}, {C::Blu, 1}, {C::Blu, 1}});
  Drag(p);
  const platform::Vec3 where = p[0]->transform().position();  // the pile is frozen now
  const platform::Vec3 size = p[0]->transform().localScale();
  StepSeconds(0.09f);  // the first circle just went
  ASSERT_FALSE(p[0]->activeSelf());
  auto shadows = Object::FindAllOfType<MoveDisapearShadow>();
  // Exactly one, because the second circle goes only 0.16 s after the release.
  ASSERT_EQ(shadows.size(), 1u);
  Object* shadow = shadows.front()->object();
  EXPECT_EQ(shadow->transform().position(), where);
  EXPECT_EQ(shadow->transform().localScale().x, size.x);
  EXPECT_EQ(shadow->Find("Circle")->GetComponent<platform::SpriteRenderer>()->color, Prop(p[0])->selectedOutColor[1]);
  StepSeconds(0.15f);  // shrinking in place
  EXPECT_LT(shadow->transform().localScale().x, size.x);
  EXPECT_EQ(shadow->transform().position(), where);
  StepSeconds(0.2f);  // gone 0.325 s after it appeared
  // The shadow is switched off and not destroyed, so the pointer taken earlier can still be asked.
  EXPECT_FALSE(shadow->activeSelf());
}

TEST_F(Link, TheLessonSeesTheLinkAsDrawnBeforeTheSelectAllBuffGrowsIt) {
  HoldBuffs({{"13010", "100"}}, {{13010, 1}});
  SetStage(4);  // the lesson asks for 3 to 5 Red circles
  // Reset first, so that a true value afterwards comes from this link.
  TutorialManager::tutor->tutEnd = false;
  auto p = PaintAll({{C::Red, 1}, {C::Red, 1}, {C::Red, 1}});
  Drag(p);
  // The buff grows the link to the whole board of 20 circles, far over the lesson's limit of 5.
  // The lesson can therefore end only if it judges the three circles as drawn.
  EXPECT_TRUE(TutorialManager::tutor->tutEnd);
  EXPECT_TRUE(board->circles.empty());
  EXPECT_EQ(board->tmpScore.ToInt(), 20);
}

TEST_F(Link, TheMainColourCirclesAreListedForTheTutorialPointer) {
  SetStage(2);  // main colour Blu
  PaintAll({{C::Blu, 1}, {C::BluYel, 1}, {C::Red, 1}, {C::Blu, 2}});
  // Only circles of exactly the main colour are listed, in board order. BluYel at index 1 holds
  // Blu but is left out.
  auto main = StageController::GetMainCircles();
  EXPECT_EQ(main.size(), 2u);
  EXPECT_EQ(main[0].get(), At(0));
  EXPECT_EQ(main[1].get(), At(3));
}

}  // namespace
}  // namespace board_test
