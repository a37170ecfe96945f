/*
 * Builds small trees of rectangles under a canvas and checks where anchors, layout groups, fitters
 * and images put them. Reading a rectangle reflects new anchors or a new screen size at once, but
 * groups place their children only in a frame's layout pass (Step) or in Layout::RebuildNow, so
 * the group tests run one of these before reading. Screen y points up, so distances from a list's
 * top are differences of yMax. The Rect helper takes the anchor minimum and maximum, the pivot,
 * the anchored position and the size delta, in that order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/input/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

class RectLayout : public UiWorld {};

// Canvas units are 1080 across: a 540-pixel-wide screen shows them at half scale, and the
// canvas height follows the screen's shape.
TEST_F(RectLayout, AnchorsAndPivotsPlaceRectsOnTwoScreenShapes) {
  struct Case {
    int w, h;
    UiRect topRightCorner, bottomStretch, centred;
  };
  // On the second shape the scale is 540 / 1080 = 0.5. The 200-unit corner box becomes 100 pixels
  // and starts at 540 - 100 = 440 and 1200 - 100 = 1100. The centred box starts at (270, 600) less
  // half of (100, 50), which is (220, 575).
  const Case cases[] = {
      // 1080 x 1920: scale 1, canvas 1080 x 1920.
      {1080, 1920, {880, 1720, 200, 200}, {10, 0, 1060, 300}, {440, 910, 200, 100}},
      // 540 x 1200: scale 0.5, canvas 1080 x 2400.
      {540, 1200, {440, 1100, 100, 100}, {5, 0, 530, 150}, {220, 575, 100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    Screen::SetSize(c.w, c.h);
    // Anchored to the top-right corner with its pivot there, pulled in by nothing.
    auto* tr = Rect("TopRight", canvas, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200});
    // Stretched along the bottom edge with 10 units of margin on each side.
    auto* bottom = Rect("Bottom", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 300});
    // Centred, pivot at its lower-left, moved by (-100, -50).
    auto* mid = Rect("Mid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, -50}, {200, 100});
    ExpectRect(tr->ScreenRect(), c.topRightCorner);
    // The size delta adds to the span of the anchors: 1080 - 20 = 1060 units, and the middle pivot
    // splits the missing 20 into 10 on each side.
    ExpectRect(bottom->ScreenRect(), c.bottomStretch);
    ExpectRect(mid->ScreenRect(), c.centred);
    // A screen point maps back into the rect's local space around its pivot.
    Vec2 local = mid->ScreenToLocal(c.centred.center());
    // The pivot is the lower-left corner, so the centre of the 200 x 100 box is (100, 50) on both
    // screens: local points are in canvas units, not pixels.
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
    Object::DestroyImmediate(tr->object());
    Object::DestroyImmediate(bottom->object());
    Object::DestroyImmediate(mid->object());
  }
}

TEST_F(RectLayout, ChildrenFollowTheirAnchorsWhenTheScreenChanges) {
  auto* panel = Rect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* badge = Rect("Badge", panel->object(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
  ExpectRect(badge->ScreenRect(), {1020, 10, 50, 50});
  Screen::SetSize(2160, 3840);
  // The new size shows without a frame in between. The scale is now 2, so the margin is 20 pixels,
  // the badge 100, and its left edge 2160 - 20 - 100 = 2040.
  ExpectRect(badge->ScreenRect(), {2040, 20, 100, 100});
  // The stored position stays in canvas units; only the scale changed.
  EXPECT_EQ(badge->anchoredPosition(), (Vec2{-10, 10}));
}

// Screen changes seen by a listener of our own (listeners stay for the whole process).
int ScreenChanges() {
  static int n = 0;
  // A static initialiser runs once, so calling this again adds no second listener, which would
  // count every change twice. The comma expression just supplies a value to initialise with.
  [[maybe_unused]] static const bool added = (Screen::AddChangeListener([] { ++n; }), true);
  return n;
}

TEST_F(RectLayout, TheSafeAreaLivesWithTheScreenAndEveryChangeRefitsTheCanvas) {
  // The counter runs on for the whole process, so refits are measured from here. This first call
  // also makes sure the listener is in place before anything changes.
  const int before = ScreenChanges();
  auto refits = [before] { return ScreenChanges() - before; };
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 1920}));
  Screen::SetSafeArea({0, 60, 1080, 1800});
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 60, 1080, 1800}));
  Screen::SetSafeArea({0, 60, 1080, 1800});
  EXPECT_EQ(refits(), 1) << "only a change refits";
  Screen::SetSize(540, 960);
  EXPECT_EQ(refits(), 2);
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 540, 960})) << "a new size starts from the whole screen";
  ExpectRect(canvas->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 540, 960});
  Screen::SetSize(0, 960);
  EXPECT_EQ(refits(), 2) << "a refused size changes nothing";
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  auto* r = Rect("R", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  r->transform().SetPosition({600, 1000, 0});
  // The anchors sit at the canvas centre, (540, 960), and the scale is 1, so the offset is 600 -
  // 540 = 60 and 1000 - 960 = 40.
  EXPECT_EQ(r->anchoredPosition(), (Vec2{60, 40}));
}

// The card bar: the right offset of "Fill" is the area's width times (fraction - 1).
TEST_F(RectLayout, RightOffsetDrawsACardBar) {
  auto* area = Rect("FillArea", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  auto* fill = Rect("Fill", area->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  float w = area->rect().width;
  // For a quarter full bar this is 400 * (0.25 - 1) = -300: the right edge moves 300 units in and
  // leaves 100, while the left edge stays on the area's.
  fill->SetOffsetMax({w * (0.25f - 1), 0});
  UiRect a = area->ScreenRect(), f = fill->ScreenRect();
  EXPECT_NEAR(f.x, a.x, 1e-3f);
  EXPECT_NEAR(f.width, 100, 1e-3f);
  EXPECT_NEAR(f.height, 40, 1e-3f);
  EXPECT_EQ(fill->offsetMin(), (Vec2{0, 0}));
}

TEST_F(RectLayout, VerticalGroupReordersAfterSiblingChangeAndImmediateRebuild) {
  auto* list = Rect("List", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 100});
  auto* group = list->object()->AddComponent<VerticalLayout>();
  group->spacing = 10;
  group->padding.top = 5;
  // The fitter replaces the height of 100 given above with what the group asks for, 175 here.
  list->object()->AddComponent<SizeFitter>()->verticalFit = SizeFitter::Fit::PreferredSize;
  RectTransform* rows[3];
  for (int i = 0; i < 3; ++i)
    rows[i] = Rect(("Row" + std::to_string(i)).c_str(), list->object(), {0.5f, 0.5f}, {0.5f, 0.5f},
                   {0.5f, 0.5f}, {0, 0}, {300, 50});
  Step();  // the frame's layout pass
  // Distance from the list's top edge down to a row's top. The first row sits at the padding, 5,
  // and each further one 50 + 10 lower, so 65 and 125.
  auto topOf = [&](RectTransform* r) { return list->ScreenRect().yMax() - r->ScreenRect().yMax(); };
  EXPECT_NEAR(topOf(rows[0]), 5, 1e-3f);
  EXPECT_NEAR(topOf(rows[1]), 65, 1e-3f);
  EXPECT_NEAR(topOf(rows[2]), 125, 1e-3f);
  EXPECT_NEAR(list->rect().height, 5 + 3 * 50 + 2 * 10, 1e-3f);

  rows[2]->transform().SetAsFirstSibling();
  EXPECT_NEAR(topOf(rows[2]), 125, 1e-3f);  // not yet laid out again
  // Does the layout pass inside the call, so the new sibling order shows without waiting for a
  // frame.
  Layout::RebuildNow(*list);
  EXPECT_NEAR(topOf(rows[2]), 5, 1e-3f);
  EXPECT_NEAR(topOf(rows[0]), 65, 1e-3f);
  EXPECT_NEAR(topOf(rows[1]), 125, 1e-3f);

  // An inactive child leaves no gap.
  rows[0]->object()->SetActive(false);
  Layout::RebuildNow(*list);
  // The order is now row 2, row 0 (hidden), row 1, so row 1 follows row 2 directly: 5 + 50 + 10 =
  // 65.
  EXPECT_NEAR(topOf(rows[1]), 65, 1e-3f);
}

// The frame lays a canvas out again only when something under it changed; each change that
// moves the rows must show after the next frame.
TEST_F(RectLayout, FrameLaysOutAgainAfterEveryChangeThatMovesRows) {
  struct Case {
    const char* what;
    std::function<void(Object* list, RectTransform* rows[3])> change;
    std::vector<float> tops;  // of rows 0, 1 and 2 (a hidden row is not checked: -1)
  };
  // Rows are 50 high with a spacing of 10, hence 0, 60 and 120 when nothing changes. Growing row 0
  // to 80 pushes the others to 80 + 10 = 90 and 90 + 60 = 150. Moving row 2 first puts it at 0 and
  // the others at 60 and 120.
  const Case cases[] = {
      {"nothing", [](Object*, RectTransform**) {}, {0, 60, 120}},
      {"a row grown", [](Object*, RectTransform** r) { r[0]->SetSizeDelta({300, 80}); }, {0, 90, 150}},
      {"a row hidden", [](Object*, RectTransform** r) { r[1]->object()->SetActive(false); }, {0, -1, 60}},
      {"a row moved first", [](Object*, RectTransform** r) { r[2]->transform().SetAsFirstSibling(); }, {60, 120, 0}},
      {"a row destroyed", [](Object*, RectTransform** r) { Object::Destroy(r[0]->object()); }, {-1, 0, 60}},
      {"a row added first",
       [](Object* list, RectTransform**) {
         // The new row takes 20 + 10 units at the top, so the three others start at 30.
         auto* extra = CreateUiObject("Extra", list)->GetComponent<RectTransform>();
         extra->SetSizeDelta({300, 20});
         extra->transform().SetAsFirstSibling();
       },
       {30, 90, 150}},
      {"a field written in code, marked", [](Object* list, RectTransform**) {
         // The write is paired with MarkDirty, which asks for the list to be laid out again; the
         // step from row to row becomes 50 + 20 = 70.
         list->GetComponent<VerticalLayout>()->spacing = 20;
         Layout::MarkDirty(*list->GetComponent<RectTransform>());
       }, {0, 70, 140}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* list = Rect("List", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 500});
    list->object()->AddComponent<VerticalLayout>()->spacing = 10;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = Rect("Row", list->object(), {}, {}, {0.5f, 0.5f}, {}, {300, 50});
    // The first layout settles here, so what moves afterwards moves because of the change under
    // test.
    Step(2);
    c.change(list->object(), rows);
    // One frame has to be enough in every case, including the row removed with Object::Destroy.
    Step();
    for (int i = 0; i < 3; ++i) {
      // This skip also keeps the loop from touching the pointer to a destroyed row.
      if (c.tops[i] < 0) continue;
      EXPECT_NEAR(list->ScreenRect().yMax() - rows[i]->ScreenRect().yMax(), c.tops[i], 1e-3f) << "row " << i;
    }
    Object::DestroyImmediate(list->object());
  }
}

// A frame lays out only where something changed, but a change inside a group's child reaches
// every group above that places it: the inner column grows with its cell, and the outer column
// moves the row below.
TEST_F(RectLayout, AChangeDeepInsideNestedGroupsMovesWhatTheGroupsAbovePlace) {
  auto* list = Rect("List", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 500});
  list->object()->AddComponent<VerticalLayout>()->spacing = 10;
  auto* inner = Rect("Inner", list->object(), {}, {}, {0.5f, 0.5f}, {}, {300, 10});
  inner->object()->AddComponent<VerticalLayout>();
  inner->object()->AddComponent<SizeFitter>()->verticalFit = SizeFitter::Fit::PreferredSize;
  auto* box = Rect("Box", inner->object(), {}, {}, {0.5f, 0.5f}, {}, {300, 10});
  box->object()->AddComponent<VerticalLayout>();
  box->object()->AddComponent<SizeFitter>()->verticalFit = SizeFitter::Fit::PreferredSize;
  auto* cell = Rect("Cell", box->object(), {}, {}, {0.5f, 0.5f}, {}, {300, 50});
  auto* below = Rect("Below", list->object(), {}, {}, {0.5f, 0.5f}, {}, {300, 50});
  auto topOf = [&](RectTransform* r) { return list->ScreenRect().yMax() - r->ScreenRect().yMax(); };
  Step(2);
  // The cell's 50 passes up through the fitted box and inner column, replacing their initial 10,
  // and the list adds its spacing: 50 + 10 = 60.
  EXPECT_NEAR(topOf(below), 60, 1e-3f);
  // Only the innermost rectangle is touched. Its new height has to climb through two fitted groups
  // before the list can move "Below" to 80 + 10 = 90.
  cell->SetSizeDelta({300, 80});
  Step();
  EXPECT_NEAR(inner->rect().height, 80, 1e-3f);
  EXPECT_NEAR(topOf(below), 90, 1e-3f);
}

TEST_F(RectLayout, GridAndRowPlaceBySiblingIndex) {
  auto* grid = Rect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {330, 400});
  auto* g = grid->object()->AddComponent<GridLayout>();
  g->cellSize = {100, 100};
  g->spacing = {10, 10};
  g->constraint = GridLayout::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  std::vector<RectTransform*> cells;
  // The initial size of 1 x 1 is a throwaway: the grid gives its children the cell size.
  for (int i = 0; i < 5; ++i) cells.push_back(Rect("C", grid->object(), {}, {}, {0.5f, 0.5f}, {}, {1, 1}));
  Layout::RebuildNow(*grid);
  UiRect origin = grid->ScreenRect();
  // Index 4 in three columns is the second column of the second row. Its left edge is 100 + 10 =
  // 110 from the grid's, and its bottom 110 + 100 = 210 below the grid's top.
  ExpectRect(cells[4]->ScreenRect(), {origin.x + 110, origin.yMax() - 210, 100, 100});
  // Three columns and two rows: 3 * 100 + 2 * 10 = 320 wide and 2 * 100 + 10 = 210 high, whatever
  // size the rectangle itself has.
  EXPECT_EQ(g->PreferredSize(), (Vec2{320, 210}));

  auto* row = Rect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 60});
  auto* h = row->object()->AddComponent<HorizontalLayout>();
  h->controlChildWidth = true;
  h->expandChildWidth = true;
  h->spacing = 20;
  auto* a = Rect("A", row->object(), {}, {}, {0.5f, 0.5f}, {}, {0, 60});
  auto* b = Rect("B", row->object(), {}, {}, {0.5f, 0.5f}, {}, {0, 60});
  Layout::RebuildNow(*row);
  // The children start with no width, so all of it comes from the group: (400 - 20) / 2 = 190
  // each. The second one then begins at 190 + 20 = 210.
  EXPECT_NEAR(a->ScreenRect().width, 190, 1e-3f);
  EXPECT_NEAR(b->ScreenRect().x - row->ScreenRect().x, 210, 1e-3f);
}

TEST_F(RectLayout, FilledAndAspectImagesDrawPartOfTheirRect) {
  auto* rt = Rect("Bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* img = rt->object()->AddComponent<Image>();
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Vertical);
  img->SetFillAmount(0.25f);
  auto draws = Canvas::CollectDraws();
  ASSERT_EQ(draws.size(), 1u);
  // The box starts at (540 - 100, 960 - 50) = (440, 910). A vertical fill of 0.25 keeps the bottom
  // 25 of its 100 units, and the texture range is cut by the same share, so the picture isn't
  // squashed.
  ExpectRect(draws[0].rect, {440, 910, 200, 25});
  ExpectRect(draws[0].uv, {0, 0, 1, 0.25f});

  auto sprite = std::make_shared<Sprite>();
  sprite->pixelSize = {50, 100};
  img->SetSprite(sprite);
  img->SetType(Image::Type::Simple);
  img->SetKeepAspect(true);
  draws = Canvas::CollectDraws();
  // A 50 x 100 sprite fits the 200 x 100 box at full height and 50 wide, centred: 540 - 25 = 515.
  ExpectRect(draws[0].rect, {515, 910, 50, 100});
  img->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta(), (Vec2{50, 100}));
}

}  // namespace

namespace {

TEST_F(RectLayout, ALabelScaledToNothingDrawsNothing) {
  // A pop-up put away at scale 0 (the stage panel's level label) must leave no speck behind.
  auto* panel = Rect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto* label = Rect("Label", panel->object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  label->object()->AddComponent<Text>()->SetText("Level 01");
  // Proves that the label draws at normal scale, so the empty results below are due to the
  // scaling.
  ASSERT_EQ(Canvas::CollectDraws().size(), 1u);
  // Zero on either axis alone is enough to leave no area, so each is tried as well as both
  // together.
  for (Vec3 scale : {Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{0, 1, 1}}) {
    // The scale is set on the panel, not the label, so the label has to take it from its parent.
    panel->transform().SetLocalScale(scale);
    EXPECT_TRUE(Canvas::CollectDraws().empty()) << scale.x << "," << scale.y;
  }
}

}  // namespace
