// The battle scene as shipped, drawn headless: what lies over what. The buff offer covers the
// battle's numbers and leaves the fighters and their HP bars in sight; the damage numbers are drawn
// over the models and stack upward, apart, as a combo lands; the chain's score sits on its plate
// over the circles.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/text_anim_player.h"
#include "board/circle_manager.h"
#include "board/circle_property.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "tests/battle/stage_scene.h"
#include "tests/render/drawn_items.h"
#include "tests/support/board_finger.h"
#include "tests/support/ui_driver.h"

using namespace platform;

namespace {

using rendertest::PixelBox;

class BattleLayers : public stagetest::StageScene {
 protected:
  void SetUp() override {
    StageScene::SetUp();
    RenderSystem::Install();
    RenderSystem::SetScreenSize({1080, 1920});
  }

  void Start() {
    Load(7);
    ASSERT_TRUE(StepUntil([] { return StageController::GetCircleManager()->circles.size() >= 19; }, 5));
    ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
    ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 2));
  }
  // The link handed over as the board hands it over.
  void Attack(std::int32_t score, PropColor color) {
    ASSERT_TRUE(StepUntil([] { return StageController::IsPlayerInput(); }, 5));
    StageController::SetPlayerAction();
    stage_->CircleSelectAttack(score, color);
  }

  // Where in the last frame the items `pick` takes were drawn (back to front).
  static std::vector<std::size_t> Drawn(const std::function<bool(const DrawItem&)>& pick) {
    std::vector<std::size_t> at;
    const auto& items = RenderSystem::lastFrame().items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (pick(items[i])) at.push_back(i);
    return at;
  }
  static std::vector<std::size_t> DrawnFrom(const std::string& source) {
    return Drawn([&](const DrawItem& item) { return item.source == source; });
  }
  static const DrawItem& Item(std::size_t i) { return RenderSystem::lastFrame().items[i]; }
  // What the renderers under `root` draw through `camera`, as one box.
  static PixelBox DrawnBox(const std::string& root, const char* camera) {
    const RenderView view = RenderSystem::ViewOf(*Object::FindInScenes<Camera>(camera));
    PixelBox box;
    for (const DrawItem& item : rendertest::DrawnItems(Object::FindInScenes(root), view)) box.Add(item);
    return box;
  }
  // A canvas object's rectangle (y up) in the draw list's pixels (y down).
  static PixelBox CanvasBox(const std::string& path) {
    const UiRect r = Object::FindInScenes<RectTransform>(path)->ScreenRect();
    const float h = static_cast<float>(Screen::height());
    PixelBox box;
    box.Add(Vec2{r.x, h - r.yMax()});
    box.Add(Vec2{r.xMax(), h - r.y});
    return box;
  }
};

TEST_F(BattleLayers, TheBuffOfferCoversTheCombosCountAndLeavesTheFightersInSight) {
  Start();
  // The first enemy falls and the second wave's comes: the offer opens; a link is made under it.
  NextWave();
  StepSeconds(1.0);
  ASSERT_TRUE(Object::FindInScenes("Canvas/BuffSelect/Panel")->activeInHierarchy());
  Attack(6, PropColor::Red);
  ASSERT_TRUE(StepUntil([] { return !DrawnFrom("TextCnt").empty(); }, 3)) << "no combo count";
  StepSeconds(0.2);

  const auto combo = DrawnFrom("TextCnt");
  ASSERT_FALSE(combo.empty());
  for (const char* card : {"ButtonBuff01", "ButtonBuff02", "ButtonBuff03"}) {
    const auto drawn = DrawnFrom(card);
    ASSERT_EQ(drawn.size(), 1u) << card;
    EXPECT_GT(drawn.front(), combo.back()) << card << " is drawn over the combo count";
    EXPECT_EQ(Item(drawn.front()).color.a, 1.0f) << card << " is opaque";
  }
  const PixelBox offer = CanvasBox("Canvas/BuffSelect/Panel");
  for (const char* bar : {"Canvas/HealthBars/HeroHpBar", "Canvas/HealthBars/EnemyHpBar"})
    EXPECT_FALSE(offer.Overlaps(CanvasBox(bar))) << bar;
  for (const char* fighter : {"Hero", "Enemy"})
    EXPECT_FALSE(offer.Overlaps(DrawnBox(fighter, "CameraRig/BattleCamera"))) << fighter;
}

TEST_F(BattleLayers, DamageNumbersAreDrawnOverTheFightersAndStackApart) {
  Start();
  const std::int32_t modelLayer = Object::FindInScenes("Enemy")->GetComponentsInChildren<Renderer>().front()->object()->layer();
  Attack(9, PropColor::Yel);

  // Frame by frame through the combo: each number by its sorting order, first seen when.
  std::map<std::int32_t, double> shownAt;
  int framesWithSeveral = 0;
  const double end = Time::timeAsDouble() + 4;
  while (Time::timeAsDouble() < end) {
    Step();
    struct Shown {
      std::int32_t order;
      const DrawItem* item;
      float scale;
    };
    std::vector<Shown> shown;
    for (TextAnimPlayer* n : Object::FindAllOfType<TextAnimPlayer>()) {
      if (!n->object()->activeInHierarchy() || n->textUI->text.empty()) continue;
      const auto drawn = Drawn([&](const DrawItem& item) {
        return item.kind == DrawKind::Text && item.pass == DrawPass::World && item.text == n->textUI->text &&
               item.layer == n->textUI->object()->layer() && item.sortingOrder == n->textUI->sortingOrder;
      });
      if (drawn.empty()) continue;
      const auto models = Drawn([&](const DrawItem& item) { return item.layer == modelLayer; });
      ASSERT_FALSE(models.empty());
      EXPECT_GT(drawn.front(), models.back()) << "the number " << n->textUI->text << " is drawn over the models";
      shownAt.try_emplace(n->textUI->sortingOrder, Time::timeAsDouble());
      shown.push_back({n->textUI->sortingOrder, &Item(drawn.front()), n->textUI->transform().localScale().y});
    }
    // Two readable numbers of hits a beat apart, the newer at rest: the older has made room.
    for (const Shown& older : shown)
      for (const Shown& newer : shown) {
        const double now = Time::timeAsDouble(), newerAge = now - shownAt[newer.order];
        if (newer.order <= older.order || shownAt[newer.order] - shownAt[older.order] < 0.25) continue;
        if (newerAge < 0.1 || newerAge > 0.16 || older.scale < 0.5f) continue;
        ++framesWithSeveral;
        const float apart = newer.item->center.y - older.item->center.y;  // y runs down
        EXPECT_GE(apart, 0.7f * 0.5f * (newer.item->fontPixels + older.item->fontPixels))
            << older.item->text << " above " << newer.item->text << " at " << now;
      }
  }
  EXPECT_GE(shownAt.size(), 9u) << "a number for each hit";
  EXPECT_GT(framesWithSeveral, 0);
}

TEST_F(BattleLayers, TheChainsScoreSitsOnItsPlateOverTheCircles) {
  Start();
  StepSeconds(1.0);  // the pile settles
  CircleManager* board = StageController::GetCircleManager();
  // The lowest circle and the nearest of its colour: the finger presses one and slides on.
  std::vector<Object*> circles;
  for (const auto& h : board->circles)
    if (h.get() && h.get()->GetComponent<CircleProperty>()) circles.push_back(h.get());
  ASSERT_FALSE(circles.empty());
  Object* first = *std::min_element(circles.begin(), circles.end(), [](auto* a, auto* b) {
    return a->transform().position().y < b->transform().position().y;
  });
  const PropColor colour = first->GetComponent<CircleProperty>()->colorValue;
  Object* next = nullptr;
  for (Object* c : circles)
    if (c != first && c->GetComponent<CircleProperty>()->colorValue == colour &&
        (!next || (c->transform().position() - first->transform().position()).Length() <
                      (next->transform().position() - first->transform().position()).Length()))
      next = c;
  ASSERT_TRUE(next);
  testsupport::BoardFinger(board->cam.get()).Drag({first, next}, /*release=*/false);
  StepSeconds(0.3);

  const auto plate = DrawnFrom("Plate"), score = DrawnFrom("TextScore");
  ASSERT_EQ(plate.size(), 1u);
  ASSERT_EQ(score.size(), 1u);
  const std::int32_t circleLayer = first->layer();
  const auto drawnCircles = Drawn([&](const DrawItem& item) { return item.layer == circleLayer && item.pass == DrawPass::World; });
  ASSERT_FALSE(drawnCircles.empty());
  EXPECT_GT(plate.front(), drawnCircles.back()) << "the plate is drawn over the circles";
  EXPECT_GT(score.front(), plate.front()) << "the score over its plate";
  EXPECT_GE(Item(plate.front()).color.a, 0.8f);
  const DrawItem& p = Item(plate.front());
  const Vec2 c = Item(score.front()).center;
  EXPECT_TRUE(c.x > p.center.x - p.size.x * 0.5f && c.x < p.center.x + p.size.x * 0.5f &&
              c.y > p.center.y - p.size.y * 0.5f && c.y < p.center.y + p.size.y * 0.5f)
      << "the score is on its plate";
  const DrawItem& shown = Item(score.front());
  EXPECT_TRUE(!shown.text.empty() || !shown.spans.empty()) << "the score is written";
}

}  // namespace
