// The flying currency icons on a small canvas: a panel with 20 named icons, a gold target at the
// top, a reward button near the bottom.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/util.h"
#include "fx/resource_fly_effect.h"
#include "platform/assets/named_types.h"
#include "platform/assets/sprite.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/headless_world.h"
#include "tests/support/ui_driver.h"

namespace {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

// Shared set-up for the burst tests. The reward button is where flights start, and only gold gets
// a counter here, so the other kinds have to cope with an unset target. The tests start bursts
// through the static Play functions and read the outcome from the icons and from activeFlights.
class FlyEffectTest : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    canvas = platform::CreateUiObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    source = Rect("Reward", canvas, {0.5f, 0.2f}, {200, 120});
    clicks = 0;
    auto* button = source->object()->AddComponent<platform::Button>();
    source->object()->AddComponent<Image>();
    button->AddListener([this] { ++clicks; });
    goldTarget = Rect("GoldCounter", canvas, {0.3f, 0.95f}, {120, 80});

    panel = Rect("FlyIcons", canvas, {0.5f, 0.5f}, {0, 0});
    // Anchored to both corners with a size delta of zero, the panel covers exactly the canvas, so
    // icons can reach any corner of it.
    panel->SetAnchors({0, 0}, {1, 1});
    // Names count from 1, not 0. The tests look icons up by the same two-digit names when they
    // remove some.
    for (int i = 1; i <= ResourceFlyEffect::kMaxIcons; ++i)
      platform::CreateUiObject("Resources" + Util::GetTwoDigits(i), panel->object())->AddComponent<Image>();
    fly = panel->object()->AddComponent<ResourceFlyEffect>();
    fly->panel = panel;
    fly->goldTarget = goldTarget;
    // The position in this list selects the kind: the tests expect gold at 0, gem at 1 and the
    // quest point at 3. Each sprite is a separate object, so comparing pointers is enough to tell
    // the kinds apart.
    for (int kind = 0; kind < 4; ++kind)  // gold, gem, key, quest point
      fly->resourceSprites.push_back(std::make_shared<platform::Sprite>());
    // Lays the canvas out once, so that screen rectangles and pivots are already valid when a test
    // starts its first burst.
    platform::Canvas::UpdateAll();
  }

  // Both anchors are the same point, so the size delta is the full size of the rectangle and not
  // an addition to a stretched one.
  RectTransform* Rect(const char* name, Object* parent, Vec2 anchor, Vec2 size) {
    auto* rt = platform::CreateUiObject(name, parent)->GetComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    return rt;
  }

  // Keeps the order of the effect's own icon list, which the round-robin test relies on. The
  // handle is tested first because an icon may have been destroyed.
  std::vector<Image*> Shown() const {
    std::vector<Image*> out;
    for (const auto& h : fly->icons())
      if (h && h->enabled() && h->object()->activeInHierarchy()) out.push_back(h.get());
    return out;
  }
  // An icon's place in the panel's space.
  Vec2 InPanel(Image* img) const {
    const platform::Vec3 p = panel->transform().InverseTransformPoint(img->transform().position());
    return {p.x, p.y};
  }
  // Gives the point in the same panel space as the start, control and end of a FlyState, so they
  // can be compared directly.
  Vec2 PanelPointOf(RectTransform* rt) const { return panel->ScreenToLocal(rt->ScreenPivot()); }
  static float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

  // Real seconds in frames of 1/60 s.
  void StepReal(double seconds) {
    // Rounds instead of truncating: 0.3 + 0.55 + 0.05 seconds should be 54 frames, and a sum that
    // falls a hair short would otherwise lose one.
    Step(static_cast<int>(std::lround(seconds * 60)));
  }

  // Objects and components in every loaded scene, inactive ones included.
  static std::size_t ObjectCount() {
    std::size_t n = 0;
    // The lambda receives itself as an argument in order to recurse, and needs the written return
    // type because a deduced one is not yet known at the inner call. An object with two components
    // and no children adds 3.
    auto walk = [&n](auto& self, const Object& o) -> void {
      n += 1 + o.components().size();
      for (const auto& c : o.children()) self(self, *c);
    };
    for (platform::Scene* s : platform::SceneManager::LoadedScenes())
      for (const auto& r : s->roots()) walk(walk, *r);
    return n;
  }

  Object* canvas = nullptr;
  RectTransform* source = nullptr;
  RectTransform* goldTarget = nullptr;
  RectTransform* panel = nullptr;
  ResourceFlyEffect* fly = nullptr;
  int clicks = 0;
};

TEST_F(FlyEffectTest, ABurstFliesOneIconPerCountUpToTwentyAndNoneForNothing) {
  // 500 is cut to the twenty icons of the panel, while zero and negative counts start nothing.
  struct Case {
    std::int32_t count;
    std::size_t icons;
  } cases[] = {{500, 20}, {20, 20}, {3, 3}, {1, 1}, {0, 0}, {-4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // One second outlasts the 0.3 s hold and the 0.55 s flight together, so each case starts with
    // no icon showing.
    StepReal(1);  // the last burst has landed
    ASSERT_TRUE(Shown().empty());
    ResourceFlyEffect::PlayGold(source, c.count);
    EXPECT_EQ(Shown().size(), c.icons);
    EXPECT_EQ(fly->activeFlights().size(), c.icons);
    for (Image* img : Shown()) {
      EXPECT_EQ(img->sprite(), fly->resourceSprites[0]);
      EXPECT_FALSE(img->raycastTarget());
    }
  }
  // A panel of fewer icons flies as many as it has.
  for (int i = 20; i > 5; --i) Object::DestroyImmediate(panel->object()->Find("Resources" + Util::GetTwoDigits(i)));
  // Icons 20 down to 6 are gone, which leaves five. The panel is handed over again so that the
  // effect works with the remaining set, and 500 is then cut to 5.
  fly->SetPanel(panel);
  ResourceFlyEffect::PlayGold(source, 500);
  EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(FlyEffectTest, MissingPiecesMakeABurstDoNothing) {
  ResourceFlyEffect::PlayGold(nullptr, 5);
  EXPECT_TRUE(Shown().empty());

  // Cuts off index 3, the quest-point entry. The setter below therefore has to work when the list
  // is too short to hold that kind.
  fly->resourceSprites.resize(3);  // no quest-point sprite at all
  ResourceFlyEffect::PlayQuestPoint(source, 5);
  EXPECT_TRUE(Shown().empty());
  fly->SetQuestPointSprite(std::make_shared<platform::Sprite>());
  ResourceFlyEffect::PlayQuestPoint(source, 5);
  EXPECT_EQ(Shown().size(), 5u);

  // From here on fly and panel point at destroyed objects, so the check goes through the static
  // Find and not through Shown. The source still exists: the call has to notice that there is no
  // effect.
  Object::DestroyImmediate(panel->object());  // the effect went with its panel
  ResourceFlyEffect::PlayGold(source, 5);
  EXPECT_EQ(ResourceFlyEffect::Find(), nullptr);
}

TEST_F(FlyEffectTest, AnIconHoldsThenFliesAlongTheBowedCurveToItsCounter) {
  // A fixed seed makes draws from this generator repeat between runs. The checks do not depend on
  // the particular scatter, since they are worked out from the start point recorded in the flight.
  platform::Random::InitState(2024);
  ResourceFlyEffect::PlayGold(source, 1);
  ASSERT_EQ(fly->activeFlights().size(), 1u);
  // Taken as a copy because the list of flights is empty once the icon lands, while these points
  // are still needed between the steps.
  const ResourceFlyEffect::FlyState f = fly->activeFlights()[0];
  Image* icon = f.img.get();

  // It springs up within the scatter radius of the button and is bound for the gold counter.
  EXPECT_LE(Distance(f.start, PanelPointOf(source)), fly->scatterRadius + 1e-3f);
  EXPECT_NEAR(f.end.x, PanelPointOf(goldTarget).x, 1e-3f);
  EXPECT_NEAR(f.end.y, PanelPointOf(goldTarget).y, 1e-3f);
  // The control point stands off the midpoint, square to the path, by 0.35 of its length.
  const Vec2 mid{(f.start.x + f.end.x) / 2, (f.start.y + f.end.y) / 2};
  const Vec2 path = f.end - f.start;
  const Vec2 off = f.control - mid;
  EXPECT_NEAR(Distance(f.control, mid), 0.35f * Distance(f.start, f.end), 1e-2f);
  // A dot product of zero means the offset is at right angles to the path. The tolerance is wider
  // here because the product grows with both lengths.
  EXPECT_NEAR(off.x * path.x + off.y * path.y, 0, 1e-1f);

  // Held in place for 0.3 s...
  Step(1, 0.15);
  // Two single frames of 0.15 s make up the whole hold, so after the second one the icon is just
  // about to leave and must still be at its start.
  EXPECT_LT(Distance(InPanel(icon), f.start), 1e-3f);
  Step(1, 0.15);
  EXPECT_LT(Distance(InPanel(icon), f.start), 1e-3f);
  // ...then half of the 0.55 s flight: the eased time is one half, the blend 1/4, 1/2, 1/4.
  Step(1, 0.275);
  // With the control point 0.35 of the path length off the midpoint, the icon is half of that,
  // 0.175 of the length, off the straight line here. A straight flight would miss this point.
  const Vec2 expected = f.start * 0.25f + f.control * 0.5f + f.end * 0.25f;
  EXPECT_LT(Distance(InPanel(icon), expected), 0.05f);
  EXPECT_TRUE(icon->object()->activeSelf());
  // At the end it is hidden and the flight is over.
  Step(1, 0.275);
  // The steps now add up to 0.15 + 0.15 + 0.275 + 0.275 = 0.85 s, the full hold and flight. Both
  // the object and its image must be switched off.
  EXPECT_FALSE(icon->object()->activeSelf());
  EXPECT_FALSE(icon->enabled());
  EXPECT_TRUE(fly->activeFlights().empty());
}

TEST_F(FlyEffectTest, IconsFlyOnRealTimeWhileTheGameIsPaused) {
  // With a time scale of zero, scaled time stands still, so the icons can land only if the effect
  // counts unscaled time.
  platform::Time::SetTimeScale(0);
  ResourceFlyEffect::PlayKey(source, 8);
  ASSERT_EQ(Shown().size(), 8u);
  // The extra 0.05 s is three frames of slack past the landing.
  StepReal(0.3 + 0.55 + 0.05);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(fly->activeFlights().empty());
}

TEST_F(FlyEffectTest, KindsWithoutATargetFlyToTheCanvasCorners) {
  const platform::UiRect screen = canvas->GetComponent<RectTransform>()->ScreenRect();
  // The inset of 24 is in canvas units. The scale factor turns it into pixels, to match the screen
  // rectangle.
  const float units = canvas->GetComponent<platform::Canvas>()->scaleFactor();
  struct Case {
    const char* what;
    void (*play)(RectTransform*, std::int32_t);
    Vec2 corner;  // screen point
  } cases[] = {
      {"keys: bottom-left, 24 in", &ResourceFlyEffect::PlayKey, {screen.x + 24 * units, screen.y + 24 * units}},
      {"gems: top-right, 24 in", &ResourceFlyEffect::PlayGem,
       {screen.x + screen.width - 24 * units, screen.y + screen.height - 24 * units}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.play(source, 2);
    // Two flights and not four on the second pass, because a new burst replaces the one before it.
    ASSERT_EQ(fly->activeFlights().size(), 2u);
    // The end point is stored in panel space. Taken to world space it is compared with pixels
    // directly, which relies on the canvas using screen pixels as its world units.
    const platform::Vec3 end = panel->transform().TransformPoint({fly->activeFlights()[0].end.x, fly->activeFlights()[0].end.y, 0});
    EXPECT_NEAR(end.x, c.corner.x, 1e-2f);
    EXPECT_NEAR(end.y, c.corner.y, 1e-2f);
  }
  // With its counter unset, gold goes to the top-right corner too.
  fly->goldTarget = nullptr;
  ResourceFlyEffect::PlayGold(source, 1);
  // Copied before the gem burst, which replaces the flights. The gem target is never set in this
  // fixture, so gems mark the corner to compare with.
  const Vec2 goldEnd = fly->activeFlights()[0].end;
  ResourceFlyEffect::PlayGem(source, 1);
  EXPECT_NEAR(goldEnd.x, fly->activeFlights()[0].end.x, 1e-3f);
  EXPECT_NEAR(goldEnd.y, fly->activeFlights()[0].end.y, 1e-3f);
}

TEST_F(FlyEffectTest, ASecondBurstHidesTheFirstAndTakesTheNextIcons) {
  // Takes icons 0 to 9 and leaves the cursor at 10. The 0.2 s that follow are still within the
  // hold, so the gem burst interrupts icons that are showing.
  ResourceFlyEffect::PlayGold(source, 10);
  StepReal(0.2);
  ResourceFlyEffect::PlayGem(source, 3);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(fly->activeFlights().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i], fly->icons()[10 + i].get()) << "round-robin goes on from the cursor";
    EXPECT_EQ(shown[i]->sprite(), fly->resourceSprites[1]);
  }
  // Past the end of the pool it wraps around.
  ResourceFlyEffect::PlayKey(source, 9);
  // The gems used 10 to 12, so nine keys take 13 to 19 and then 0 and 1. Icon 0 is therefore on
  // again and icon 2 stays off.
  EXPECT_EQ(Shown().size(), 9u);
  EXPECT_TRUE(fly->icons()[0]->object()->activeSelf());
  EXPECT_FALSE(fly->icons()[2]->object()->activeSelf());
}

TEST_F(FlyEffectTest, AClickUnderAFlyingIconStillReachesTheButton) {
  fly->scatterRadius = 0;  // every icon sits right on the button while it holds
  ResourceFlyEffect::PlayGold(source, 20);
  Step();
  platform::Canvas::UpdateAll();
  const Vec2 centre = source->ScreenRect().center();
  // Makes sure an icon really covers the point of the click, as otherwise the press would say
  // nothing about icons letting it through.
  ASSERT_TRUE(fly->icons()[0]->rectTransform()->ContainsScreenPoint(centre));
  EXPECT_TRUE(testsupport::PressButton("Canvas/Reward"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FlyEffectTest, ABurstCreatesNoObjects) {
  // A first burst runs before the count, so one-time set-up is not mistaken for objects made per
  // burst.
  ResourceFlyEffect::PlayGold(source, 1);  // the icon set is found
  StepReal(1);
  const std::size_t objects = ObjectCount();
  ResourceFlyEffect::PlayGold(source, 500);
  // Half a second falls inside the flight, so the gem burst also covers the case of replacing
  // icons on the move.
  StepReal(0.5);
  ResourceFlyEffect::PlayGem(source, 500);
  EXPECT_EQ(ObjectCount(), objects);
  StepReal(1);
  EXPECT_EQ(ObjectCount(), objects);
}

TEST_F(FlyEffectTest, TheShopReachesGoldAndKeyBurstsByName) {
  for (const char* method : {"PlayGold", "PlayKey"}) {
    SCOPED_TRACE(method);
    const platform::NamedType* type = platform::NamedTypes::Find(ResourceFlyEffect::kTypeName);
    ASSERT_TRUE(type);
    // Arguments are matched by their exact types. The any values below must hold a RectTransform
    // pointer and a 32-bit integer.
    EXPECT_TRUE(type->HasMethod(method, {typeid(RectTransform*), typeid(std::int32_t)}));
    auto r = platform::NamedTypes::CallStatic(ResourceFlyEffect::kTypeName, method,
                                              {std::any(source), std::any(std::int32_t{4})});
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(Shown().size(), 4u);
  }
  // A float is refused instead of being converted to the integer count.
  auto wrong = platform::NamedTypes::CallStatic(ResourceFlyEffect::kTypeName, "PlayGold", {std::any(source), std::any(4.0f)});
  EXPECT_EQ(wrong.failure, platform::NamedFailure::WrongArguments);
}

}  // namespace

// The battle scene's icons as the game ships them.
namespace {

// Runs on the shipped battle scene, so it checks the scene's own wiring and sprites instead of
// those built by the fixture above.
class FlyIconsInScene : public stagetest::StageScene {};

TEST_F(FlyIconsInScene, TheSceneFliesItsDrawnIconsOverEverythingToTheCountersItHas) {
  Load(1);
  ResourceFlyEffect* fly = ResourceFlyEffect::Find();
  ASSERT_TRUE(fly);
  Object* canvas = Object::FindInScenes("Canvas");
  ASSERT_TRUE(canvas && !canvas->children().empty());
  EXPECT_EQ(canvas->children().back()->name(), "FlyIcons") << "drawn last, over every screen";
  EXPECT_EQ(fly->icons().size(), 20u);
  for (const auto& icon : fly->icons()) EXPECT_FALSE(icon->object()->activeSelf());
  ASSERT_EQ(fly->resourceSprites.size(), 4u);
  for (const auto& sprite : fly->resourceSprites) {
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->imageFile.empty()) << "drawn by the icon script, not a stand-in";
  }
  struct Case {
    const char* path;
    // A reference to the effect's own handle, so the effect must outlive the table of cases.
    const platform::Handle<RectTransform>& target;
  } cases[] = {{"Canvas/Menu/TopMenu/GoldCounter", fly->goldTarget},
               {"Canvas/Menu/TopMenu/GemCounter", fly->gemTarget},
               {"Canvas/Menu/TopMenu/KeyCounter", fly->keyTarget},
               {"Canvas/Menu/Overlays/DailyQuestUI/Panel/QuestPointTarget", fly->questPointTarget}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Object* counter = Object::FindInScenes(c.path);
    // If the scene has no object at this path, the matching target must be empty too. A counter
    // added without being wired up fails here.
    EXPECT_EQ(c.target.get(), counter ? counter->GetComponent<RectTransform>() : nullptr);
  }
}

TEST_F(FlyIconsInScene, StartStillWorksUnderABurst) {
  Load(1);
  // Start is pressed once the board has at least 19 circles, with a limit on the wait.
  ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
  ResourceFlyEffect* fly = ResourceFlyEffect::Find();
  fly->scatterRadius = 0;
  auto* start = Object::FindInScenes<RectTransform>("Canvas/Menu/StartButton");
  ResourceFlyEffect::PlayGold(start, 20);
  Step();
  platform::Canvas::UpdateAll();
  ASSERT_TRUE(fly->icons()[0]->rectTransform()->ContainsScreenPoint(start->ScreenRect().center()));
  EXPECT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  // This wait is shorter than the 0.85 s of hold and flight, so the game has to reach player input
  // without waiting for the icons to land.
  StepSeconds(0.6);
  EXPECT_EQ(stage_->gameState, GameState::PlayerInput);
}

}  // namespace
