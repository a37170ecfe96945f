// The world pass of the headless recorder: what each camera draws, in which order, and where.
#include <functional>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "tests/render/render_fixture.h"

using namespace platform;

namespace {

// Builds small scenes in front of orthographic cameras and checks the draw items recorded for
// them: which objects appear, in what order, and at which pixels. The helpers create cameras and
// shapes, Step records a frame, and Sources turns it into a list of names that a test compares
// whole, so a surplus item fails as surely as a lacking one. A change to the scene shows only in
// the frame of the next Step. Expected positions are worked out by hand from the fixture's screen
// size and the camera's height, so changing either one shifts the numbers in the tests.
class WorldPass : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    // Pixel values in the tests rest on this size: 1920 px over 10 units is 192 px per unit, and
    // the 1080 px width shows about 2.8 units to either side of the camera.
    RenderSystem::SetScreenSize({1080, 1920});
  }
  // An orthographic camera 10 units high (192 px per unit on 1080 x 1920) looking along +z.
  Camera* MakeCamera(const std::string& name, Vec3 at, float depth = 0,
                     std::vector<std::string> layers = {std::string(Camera::kEveryLayer)}) {
    auto* o = Object::Create(name);
    o->transform().SetPosition(at);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the visible height: 5 units above the camera's centre and 5 below.
    cam->orthographicSize = 5;
    cam->depth = depth;
    cam->cullingLayers = std::move(layers);
    return cam;
  }
  // Hands back the renderer rather than the object, so a test can set its size, colour or
  // materials directly and still reach the object through it.
  MeshRenderer* Sphere(const std::string& name, Vec3 at, Object* parent = nullptr) {
    auto* o = Object::Create(name, parent);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = ShapeKind::Sphere;
    return r;
  }
  // Names in drawing order. A camera that clears its background adds an item under its own name
  // ahead of what it draws, and an object with two drawing renderers is listed twice.
  std::vector<std::string> Sources() const {
    std::vector<std::string> out;
    for (auto& item : frame().items) out.push_back(item.source);
    return out;
  }
};

}  // namespace

TEST_F(WorldPass, InactiveObjectsDisabledRenderersAndHiddenLayersDrawNothing) {
  const int hidden = Layers::NameToLayer("Hidden");  // not among the camera's layers
  MakeCamera("Cam", {0, 0, -10}, 0, {"Default"});
  Sphere("Shown", {0, 0, 0});
  Sphere("Inactive", {0, 0, 0})->object()->SetActive(false);
  auto* parent = Object::Create("Parent");
  // This object stays active itself; only its parent is switched off. It must vanish with the
  // parent and return once the parent is active again, without being touched.
  Sphere("UnderInactive", {0, 0, 0}, parent);
  parent->SetActive(false);
  Sphere("Disabled", {0, 0, 0})->SetEnabled(false);
  Sphere("OnHiddenLayer", {0, 0, 0})->object()->SetLayer(hidden);
  // The view ends about 2.8 units from the centre, so x = 40 is far outside it. The next sphere is
  // on the camera's axis but at z = -20, behind the camera at z = -10.
  Sphere("OffScreen", {40, 0, 0});
  Sphere("BehindCamera", {0, 0, -20});
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "Shown"}));

  parent->SetActive(true);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "Shown", "UnderInactive"}));
}

TEST_F(WorldPass, SortingOrderFirstThenFarBeforeNear) {
  MakeCamera("Cam", {0, 0, -10});
  auto sprite = std::make_shared<Sprite>();
  struct Case {
    const char* name;
    std::int32_t order;
    float z;
  };
  // Created in neither the expected order nor its reverse. Bottom is nearest to the camera and
  // still draws first, because order -1000 outranks depth; within order 0, Far at z = 3 comes
  // before Near at z = -2.
  for (Case c : {Case{"TopNear", 1, -1}, Case{"Near", 0, -2}, Case{"Far", 0, 3}, Case{"Bottom", -1000, -5},
                 Case{"BottomLater", -999, 5}}) {
    auto* o = Object::Create(c.name);
    o->transform().SetPosition({0, 0, c.z});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = c.order;
  }
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "Bottom", "BottomLater", "Far", "Near", "TopNear"}));
}

// Items at one depth and one sorting order keep the order of the hierarchy, however objects
// move among their siblings, change parent, come, go or wake up again.
TEST_F(WorldPass, EqualDepthsDrawInHierarchyOrderAsObjectsMoveComeAndGo) {
  MakeCamera("Cam", {0, 0, -10});
  auto sprite = std::make_shared<Sprite>();
  auto make = [&](const char* name, Object* parent = nullptr) {
    Object* o = Object::Create(name, parent);
    o->AddComponent<SpriteRenderer>()->sprite = sprite;
    return o;
  };
  Object* a = make("A");
  Object* b = make("B");
  Object* c = make("C");
  // Created last but a child of A, so it draws straight after A and before B: the order is that of
  // a walk down the tree, not of creation.
  Object* d = make("D", a);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "A", "D", "B", "C"}));

  c->transform().SetSiblingIndex(0);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "C", "A", "D", "B"})) << "moved first among its siblings";

  d->transform().SetParent(&b->transform());
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "C", "A", "B", "D"})) << "under another parent";

  a->SetActive(false);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "C", "B", "D"}));
  a->SetActive(true);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "C", "A", "B", "D"})) << "woken up in its old place";

  make("E", c);
  // D was moved under B above, so it is destroyed along with it.
  Object::DestroyImmediate(b);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Cam", "C", "E", "A"})) << "a new child, a parent gone with its child";

  // C swaps its sprite for a shape and keeps its place, while A now has both kinds. That makes
  // items 3 and 4 the two of A: the sprite added first, then the shape.
  c->GetComponent<SpriteRenderer>()->SetEnabled(false);
  c->AddComponent<MeshRenderer>()->center = {0, 0, 0};
  a->AddComponent<MeshRenderer>();
  Step();
  ASSERT_EQ(Sources(), (std::vector<std::string>{"Cam", "C", "E", "A", "A"}));
  EXPECT_EQ(frame().items[3].kind, DrawKind::Image) << "an object's renderers in the order they were added";
  EXPECT_EQ(frame().items[4].kind, DrawKind::Rect);
}

// A sprite drawn frame after frame reuses where it landed while nothing it depends on changes;
// after each kind of change it must land exactly where a sprite new this frame lands.
TEST_F(WorldPass, AKeptPlaceFollowsEveryChangeOfPoseSizeCameraAndScreen) {
  Camera* cam = MakeCamera("Cam", {0, 0, -10});
  auto sprite = std::make_shared<Sprite>();
  sprite->pixelSize = {100, 50};
  Object* top = Object::Create("Top");
  // Two levels of parents, so that a change to either one has to reach the kept sprite and the box
  // below it.
  Object* mid = Object::Create("Mid", top);
  Object* other = Object::Create("Other");
  other->transform().SetLocalPosition({2, -1, 0});
  auto* kept = Object::Create("Kept", mid)->AddComponent<SpriteRenderer>();
  kept->sprite = sprite;
  kept->object()->transform().SetLocalPosition({0.5f, 0.25f, 0});
  // A shape keeps its place alike: a box on a child, tilted so that its corners spread.
  auto addBox = [](Object* owner, const std::string& name) {
    Object* o = Object::Create(name, owner);
    o->transform().SetLocalEulerAngles({20, 35, 10});
    auto* box = o->AddComponent<MeshRenderer>();
    box->size = {0.6f, 0.4f, 0.3f};
    box->center = {0.1f, -0.05f, 0};
    return box;
  };
  MeshRenderer* keptBox = addBox(kept->object(), "KeptBox");
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: each case starts from the state the earlier ones left, so the order of the
  // list matters. The first changes nothing and shows that a reused place equals a newly computed
  // one.
  const Case cases[] = {
      {"nothing", [] {}},
      {"the parent moved", [&] { mid->transform().SetLocalPosition({1.5f, -0.75f, 0}); }},
      {"the top turned", [&] { top->transform().SetLocalEulerAngles({0, 0, 33}); }},
      {"the sprite scaled", [&] { kept->object()->transform().SetLocalScale({1.5f, 0.5f, 1}); }},
      {"the picture grew", [&] { sprite->pixelSize = {140, 60}; }},
      {"the box grew", [&] { keptBox->size = {0.7f, 0.4f, 0.3f}; }},
      {"the box moved off its centre", [&] { keptBox->center = {0.2f, -0.05f, 0}; }},
      {"the box became a capsule", [&] { keptBox->shape = ShapeKind::Capsule; }},
      {"the capsule became a sphere", [&] { keptBox->shape = ShapeKind::Sphere; }},
      {"the camera moved", [&] { cam->object()->transform().SetPosition({0.3f, 0.2f, -12}); }},
      {"the camera zoomed", [&] { cam->orthographicSize = 4; }},
      {"the screen changed", [&] { RenderSystem::SetScreenSize({720, 1280}); }},
      {"moved under another parent", [&] { kept->object()->transform().SetParent(&other->transform(), false); }},
      {"asleep and awake again", [&] {
         kept->object()->SetActive(false);
         // A frame has to pass while the object sleeps; otherwise the renderer would be awake
         // again before any frame had seen it gone.
         Step();
         kept->object()->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Step();  // the place is worked out and kept
    c.change();
    // The twin gets the same parent and local pose after the change, but has never been drawn, so
    // it has no earlier place to reuse. The sprite is shared by both; the box's shape, size and
    // centre must be copied.
    Object* fresh = Object::Create("Fresh", kept->object()->parent());
    fresh->transform().SetLocalPosition(kept->object()->transform().localPosition());
    fresh->transform().SetLocalRotation(kept->object()->transform().localRotation());
    fresh->transform().SetLocalScale(kept->object()->transform().localScale());
    fresh->AddComponent<SpriteRenderer>()->sprite = sprite;
    MeshRenderer* freshBox = addBox(fresh, "FreshBox");
    freshBox->shape = keptBox->shape;
    freshBox->size = keptBox->size;
    freshBox->center = keptBox->center;
    Step();
    for (auto [keptName, freshName] : {std::pair{"Kept", "Fresh"}, std::pair{"KeptBox", "FreshBox"}}) {
      ASSERT_EQ(frame().From(keptName).size(), 1u) << keptName;
      ASSERT_EQ(frame().From(freshName).size(), 1u) << freshName;
      const DrawItem& a = *frame().From(keptName)[0];
      const DrawItem& b = *frame().From(freshName)[0];
      EXPECT_EQ(a.kind, b.kind) << keptName;
      // Compared exactly, not within a tolerance: a reused place has to be the very value a new
      // computation gives.
      EXPECT_EQ(a.center, b.center) << keptName;
      EXPECT_EQ(a.size, b.size) << keptName;
      EXPECT_EQ(a.depth, b.depth) << keptName;
      EXPECT_EQ(a.cornerRadius, b.cornerRadius) << keptName;
    }
    // Without this, the next round would find two objects named Fresh and fail the size check
    // above.
    Object::DestroyImmediate(fresh);
  }
}

TEST_F(WorldPass, CamerasDrawInDepthOrderEachWithItsLayers) {
  const int board = Layers::NameToLayer("Circle");
  auto* front = MakeCamera("Board2D", {0, 0, -10}, 5, {"Circle"});
  front->backgroundColor = Color::Clear();  // draws over the view below it
  // Created second but with depth -1 against 5, so it has to draw first; creation order must not
  // decide.
  auto* back = MakeCamera("Battle", {0, 0, -10}, -1, {"Default"});
  back->rect = {0, 0.5f, 1, 0.5f};          // the upper half of the screen
  Sphere("Hero", {0, 2, 0});
  Sphere("Circle", {0, 0, 0})->object()->SetLayer(board);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Battle", "Hero", "Circle"}))
      << "a clear background draws no clear";
  const DrawItem& clear = frame().items[0];
  EXPECT_EQ(clear.kind, DrawKind::Clear);
  // The camera's rect counts y from the bottom, while draw items count pixels from the top. The
  // upper half is therefore y 0 to 960, with its centre at 480.
  EXPECT_EQ(clear.center, (Vec2{540, 480}));
  EXPECT_EQ(clear.size, (Vec2{1080, 960}));
  const DrawItem& hero = frame().items[1];
  EXPECT_TRUE(hero.hasClip);
  EXPECT_EQ(hero.clipMax, (Vec2{1080, 960})) << "clipped to its camera's viewport";

  back->SetEnabled(false);
  Step();
  EXPECT_EQ(Sources(), (std::vector<std::string>{"Circle"}));
}

TEST_F(WorldPass, ShapesLinesAndTextLandWhereTheCameraProjectsThem) {
  // Orthographic, 192 px per unit, world (0, 0) at pixel (540, 960), y down on screen.
  MakeCamera("Cam", {0, 0, -10});
  auto* sphere = Sphere("Ball", {1, 1, 0});
  sphere->size = {2, 2, 2};
  // Size and scale multiply: 2 x 0.5 is 1 unit, or 192 px across.
  sphere->object()->transform().SetLocalScale({0.5f, 0.5f, 0.5f});

  auto* box = Object::Create("Crate")->AddComponent<MeshRenderer>();
  box->object()->transform().SetPosition({-1, 0, 0});
  box->size = {1, 2, 1};
  auto* capsule = Object::Create("Pill")->AddComponent<SkinnedMeshRenderer>();
  capsule->shape = ShapeKind::Capsule;
  capsule->size = {1, 3, 1};

  auto* holder = Object::Create("Holder");
  holder->transform().SetPosition({0, -2, 0});
  auto* line = Object::Create("Beam", holder)->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  // Only the second point is set; the first is expected to stay at the line's own origin.
  line->SetPosition(1, {1, 0, 0});
  line->SetPosition(7, {9, 9, 9});  // out of range: ignored
  line->startWidth = 0.5f;
  line->endWidth = 0.25f;
  line->colorGradient = {{1, 0, 0, 1}, {0, 0, 1, 1}};

  auto* text = Object::Create("Damage")->AddComponent<WorldText>();
  text->object()->transform().SetPosition({0, 3, 0});
  text->text = "1.2K";
  text->fontSize = 0.5f;
  text->outlineColor = Color::Black();
  Step();

  const DrawItem& ball = *frame().From("Ball").at(0);
  EXPECT_EQ(ball.kind, DrawKind::Circle);
  EXPECT_NEAR(ball.center.x, 540 + 192, 0.01f);
  EXPECT_NEAR(ball.center.y, 960 - 192, 0.01f);
  EXPECT_NEAR(ball.size.x, 192, 0.01f) << "diameter 2 at scale 0.5";

  const DrawItem& crate = *frame().From("Crate").at(0);
  EXPECT_EQ(crate.kind, DrawKind::Rect);
  EXPECT_NEAR(crate.center.x, 540 - 192, 0.01f);
  EXPECT_NEAR(crate.size.x, 192, 0.01f);
  EXPECT_NEAR(crate.size.y, 384, 0.01f);

  const DrawItem& pill = *frame().From("Pill").at(0);
  EXPECT_EQ(pill.kind, DrawKind::RoundedRect);
  EXPECT_NEAR(pill.size.y, 3 * 192, 0.01f);
  // The ends are half circles, so the radius is half the width: 192 / 2 = 96.
  EXPECT_NEAR(pill.cornerRadius, 96, 0.01f);

  const DrawItem& beam = *frame().From("Beam").at(0);
  ASSERT_EQ(beam.points.size(), 2u);
  // The holder is at y = -2 and y grows downwards on screen, so the point lands at 960 + 384 =
  // 1344.
  EXPECT_NEAR(beam.points[0].y, 960 + 2 * 192, 0.01f) << "local points follow the parent";
  EXPECT_NEAR(beam.points[1].x, 540 + 192, 0.01f);
  EXPECT_NEAR(beam.widths[0], 96, 0.01f);
  EXPECT_NEAR(beam.widths[1], 48, 0.01f);
  EXPECT_EQ(beam.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(beam.endColor, (Color{0, 0, 1, 1}));

  line->useWorldSpace = true;
  Step();
  // Looked up again, since the beam read above belongs to the frame before the switch. The same
  // point is now the world origin, at pixel y 960.
  EXPECT_NEAR(frame().From("Beam").at(0)->points[0].y, 960, 0.01f) << "world points ignore the parent";

  const DrawItem& dmg = *frame().From("Damage").at(0);
  EXPECT_EQ(dmg.kind, DrawKind::Text);
  EXPECT_EQ(dmg.text, "1.2K");
  // The font size is in world units: 0.5 x 192 = 96 px.
  EXPECT_NEAR(dmg.fontPixels, 96, 0.01f);
  EXPECT_EQ(dmg.outlineColor, Color::Black());
}

TEST_F(WorldPass, MaterialsReplacedAtRunTimeChangeTheLook) {
  MakeCamera("Cam", {0, 0, -10});
  auto* r = Sphere("Clone", {0, 0, 0});
  r->color = {1, 0.5f, 1, 1};
  Step();
  EXPECT_EQ(frame().From("Clone").at(0)->color, (Color{1, 0.5f, 1, 1})) << "no material: the shape's colour";

  auto glow = std::make_shared<Material>();
  glow->color = {0, 1, 1, 1};
  r->SetMaterials({glow, glow});
  Step();
  // Material and shape colours multiply channel by channel: (0, 1, 1) by (1, 0.5, 1) gives (0,
  // 0.5, 1).
  EXPECT_EQ(frame().From("Clone").at(0)->color, (Color{0, 0.5f, 1, 1})) << "tinted by the first material";
  auto red = std::make_shared<Material>();
  red->color = {1, 0, 0, 1};
  // Replaces only the first slot; the second keeps the earlier material and the list its length.
  // The drawn colour becomes (1, 0, 0) by (1, 0.5, 1), which is plain red.
  r->SetMaterial(red);
  EXPECT_EQ(r->materials.size(), 2u);
  EXPECT_EQ(r->materials[1], glow);
  Step();
  EXPECT_EQ(frame().From("Clone").at(0)->color, (Color{1, 0, 0, 1}));
}

TEST_F(WorldPass, ParticlesBurstFlyAndEndOnGameTime) {
  MakeCamera("Cam", {0, 0, -10});
  auto* o = Object::Create("Hit");
  // Switched off before the component is added, so that the burst, lifetime and duration are all
  // set by the time activation starts the effect.
  o->SetActive(false);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burst = 6;
  ps->lifetime = 0.5f;
  ps->duration = 0.2f;
  ps->speed = 0.1f;
  o->SetActive(true);  // plays on activation
  Step();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 6);
  EXPECT_EQ(frame().From("Hit").size(), 6u);
  Step(12);  // 0.2 s
  // The duration of 0.2 s is over but the particles live 0.5 s, so the effect has stopped playing
  // and is still alive.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // 18 more steps bring the total to 31, about 0.52 s, just beyond the 0.5 s lifetime.
  Step(18);  // past the lifetime
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(frame().From("Hit").empty());

  ps->Play();
  Time::SetTimeScale(0);
  // 60 steps would be a full second, twice the lifetime, so the particles can only survive if they
  // age by scaled time.
  Step(60);
  EXPECT_EQ(ps->particleCount(), 6) << "held while game time stands";
  o->SetActive(false);
  // Checked without another Step: the particles go at the moment of deactivation, not at the next
  // frame.
  EXPECT_EQ(ps->particleCount(), 0) << "deactivation clears the effect";
}
