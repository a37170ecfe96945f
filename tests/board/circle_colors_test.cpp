/*
 * Checks which circle colours match and how a circle is painted for its colour, without a board or
 * a drag. The matching tests ask CircleProperty about plain colour values; the look tests clone
 * the circle prefab and read back the colours of its body, half and inner renderers. Both sides
 * rest on one index order for the property's colour arrays: Red 0, Blu 1, Yel 2.
 */
#include <gtest/gtest.h>

#include "board/circle_property.h"
#include "platform/assets/clone.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/object.h"
#include "tests/support/battle_world.h"

namespace {

using C = PropColor;
// This order is also the row and column order of the link table below. The single colours must
// stay in the first three places, because the j < 3 check relies on it.
constexpr C kCircle[] = {C::Red, C::Blu, C::Yel, C::RedBlu, C::BluYel, C::YelRed};

class CircleColors : public testsupport::BattleWorld {
 protected:
  // The colour is set before the reset, since the reset paints the renderers from it.
  CircleProperty* MakeCircle(C color) {
    auto tmpl = platform::Resources::Load<platform::Template>("Prefabs/Board/Circle");
    EXPECT_NE(tmpl, nullptr);
    auto* cp = platform::Clone(*tmpl)->GetComponent<CircleProperty>();
    cp->colorValue = color;
    cp->ResetCircleColor();
    return cp;
  }
  static platform::Color Half(CircleProperty* cp) {
    return cp->object()->Find("CircleHalf")->GetComponent<platform::SpriteRenderer>()->color;
  }
  static bool HalfShown(CircleProperty* cp) { return cp->object()->Find("CircleHalf")->activeSelf(); }
  static platform::Color Inner(CircleProperty* cp) {
    return cp->object()->Find("InnerCircle")->GetComponent<platform::SpriteRenderer>()->color;
  }
};

// Two different two-colour circles do not link even though they share a colour: RedBlu then BluYel
// is 0 despite the common Blu.
TEST_F(CircleColors, EveryPairOfCircleColoursLinksAsTheRulesSay) {
  // Rows and columns: Red, Blu, Yel, RedBlu, BluYel, YelRed.
  const bool links[6][6] = {
      {1, 0, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 0}, {0, 0, 1, 0, 1, 1},
      {1, 1, 0, 1, 0, 0}, {0, 1, 1, 0, 1, 0}, {1, 0, 1, 0, 0, 1},
  };
  CircleProperty a, b;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      a.colorValue = kCircle[i];
      b.colorValue = kCircle[j];
      EXPECT_EQ(a.IsSameColor(b), links[i][j]) << PropColorName(kCircle[i]) << " then " << PropColorName(kCircle[j]);
      // Against a link's fixed single colour, a circle matches as it would a circle of it.
      if (j < 3) {
        EXPECT_EQ(a.IsSameColor(kCircle[j]), links[i][j]) << PropColorName(kCircle[i]);
      }
    }
  }
}

TEST_F(CircleColors, ATwoColourValueContainsEveryColourButTheOneItLacks) {
  struct Case {
    C multi;
    bool red, blu, yel;
  };
  // A single colour contains nothing, not even itself, so Red asked for Red is false and equality
  // has to be tested separately.
  const Case cases[] = {{C::RedBlu, 1, 1, 0}, {C::BluYel, 0, 1, 1}, {C::YelRed, 1, 0, 1},
                        {C::Red, 0, 0, 0},    {C::Blu, 0, 0, 0},    {C::Yel, 0, 0, 0}, {C::none, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CircleProperty::IsContainedColor(c.multi, C::Red), c.red) << PropColorName(c.multi);
    EXPECT_EQ(CircleProperty::IsContainedColor(c.multi, C::Blu), c.blu) << PropColorName(c.multi);
    EXPECT_EQ(CircleProperty::IsContainedColor(c.multi, C::Yel), c.yel) << PropColorName(c.multi);
  }
}

TEST_F(CircleColors, LooksShowTheFirstColourOnTheBodyAndTheOtherOnTheHalf) {
  CircleProperty* yr = MakeCircle(C::YelRed);
  // YelRed names Yel first, so the body takes index 2 and the half takes Red, index 0.
  EXPECT_EQ(yr->BodyColor(), yr->colors[2]);
  EXPECT_TRUE(HalfShown(yr));
  EXPECT_EQ(Half(yr), yr->colors[0]);
  EXPECT_EQ(Inner(yr), yr->wColor);

  yr->SetDark(true, C::Red);  // a Red link: selected Red, Yel on the half
  EXPECT_EQ(yr->BodyColor(), yr->selectedOutColor[0]);
  EXPECT_EQ(Inner(yr), yr->selectedColor[0]);
  EXPECT_EQ(Half(yr), yr->colors[2]);

  yr->SetDark(false, C::Red);
  yr->SetDark(true, C::Yel);  // a Yel link: selected Yel, Red on the half
  EXPECT_EQ(yr->BodyColor(), yr->selectedOutColor[2]);
  EXPECT_EQ(Half(yr), yr->colors[0]);

  // There is no SetDark(false) since the Yel look, so this call itself has to put the normal body
  // colour back.
  yr->SetDark(true, C::RedBlu);  // not a single colour: the normal look
  EXPECT_EQ(yr->BodyColor(), yr->colors[2]);

  CircleProperty* blu = MakeCircle(C::Blu);
  EXPECT_FALSE(HalfShown(blu));
  blu->SetDark(true, C::Blu);
  EXPECT_FALSE(HalfShown(blu));
  EXPECT_EQ(blu->BodyColor(), blu->selectedOutColor[1]);
}

TEST_F(CircleColors, TheThreeColoursAndTheirSelectedLooksAreFarApart) {
  CircleProperty* cp = MakeCircle(C::Red);
  // Sum of the channel differences, so black to white is 3; alpha is left out.
  auto distance = [](platform::Color a, platform::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(distance(cp->colors[i], cp->selectedOutColor[i]), 0.5f);
    for (int j = i + 1; j < 3; ++j) EXPECT_GT(distance(cp->colors[i], cp->colors[j]), 0.8f);
  }
}

}  // namespace
