/*
 * Keeps a list of canvases, fits the root ones to the screen and flattens the graphics under them
 * into records for drawing and for pointer hits. A canvas joins the list when it is enabled;
 * RootCanvases filters and sorts that list, and the screen listener, UpdateAll and both collectors
 * start from its result. The collectors share one tree walk, so drawing and hit testing agree on
 * order and on mask clips. They read rects as they stand, so after a change UpdateAll has to run
 * before them for the geometry to be current.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

// Entries are handles, and one whose canvas is gone tests as null, so readers must check each
// before use.
std::vector<Handle<Canvas>>& Registry() {
  static std::vector<Handle<Canvas>> list;
  return list;
}

void EnsureFrameSystem() {
  static const bool once = [] {
    // The static's initialiser runs once however many canvases are created, so UpdateAll is
    // registered a single time.
    Engine::Get().AddSystem(Phase::Gui, [] { Canvas::UpdateAll(); });
    return true;
  }();
  (void)once;
}

// A new screen size or safe area refits the canvases at once, not only at the next frame.
[[maybe_unused]] const bool g_refitOnScreenChange = [] {
  // Refits the root rects alone; layout groups below them wait for the next UpdateAll.
  Screen::AddChangeListener([] {
    for (auto* c : Canvas::RootCanvases()) c->Fit();
  });
  return true;
}();

// Walks an active object's canvas tree in drawing order with the clip of the masks above each
// object (below an active object, a child's own flag says whether it is active).
template <class Fn>
void WalkActive(Object* o, bool hasClip, UiRect clip, Fn& fn) {
  // A mask clips what lies below it, not the graphics on its own object: those get the clip handed
  // in from above.
  bool childClip = hasClip;
  UiRect childRect = clip;
  if (auto* m = o->GetComponent<Mask>(); m && m->enabled()) {
    if (auto* rt = o->GetComponent<RectTransform>()) {
      UiRect r = rt->ScreenRect();
      // Nested masks narrow the clip: one spanning x 0 to 100 around one spanning 50 to 150 leaves
      // 50 to 100. Without an outer mask the incoming rect is empty and must not be intersected.
      childRect = hasClip ? clip.Intersect(r) : r;
      childClip = true;
    }
  }
  // The graphics there are now, by index: a graphic's step may add components to its object.
  const auto& components = o->components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto* g = As<Graphic>(components[i].get());
    if (g && !g->IsBeingDestroyed() && g->enabled()) fn(*g, hasClip, clip);
  }
  // Children come after the object's own graphics and so draw over them.
  for (std::size_t i = 0; i < o->children().size(); ++i)
    if (Object* child = o->children()[i].get(); child->activeSelf()) WalkActive(child, childClip, childRect, fn);
}

template <class Fn>
void Walk(Object* o, bool hasClip, UiRect clip, Fn&& fn) {
  if (o->activeInHierarchy()) WalkActive(o, hasClip, clip, fn);
}

}  // namespace

float Canvas::scaleFactor() const {
  // A reference width of zero or less falls back to 1080. A screen 540 pixels wide then gives 0.5;
  // the height plays no part.
  float ref = referenceWidth > 0 ? referenceWidth : 1080;
  return Screen::size().x / ref;
}

bool Canvas::isRootCanvas() const {
  // A canvas on an ancestor counts even when it is disabled.
  for (Object* p = object()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Fit() {
  if (!isRootCanvas()) return;
  auto* rt = object()->GetComponent<RectTransform>();
  if (!rt) return;
  float s = scaleFactor();
  // Written as a negated test so that NaN is caught as well as zero; the size below divides by
  // this.
  if (!(s > 0)) s = 1;
  Vec2 screen = Screen::size();
  Transform& t = transform();
  Vec3 scale{s, s, 1};
  // Here and below a setter runs only for a real difference, so a canvas that already fits is not
  // written to and its layout can rest.
  if (!(t.localScale() == scale)) t.SetLocalScale(scale);
  if (!(t.localRotation() == Quat::Identity())) t.SetLocalRotation(Quat::Identity());
  // On a 540 by 960 screen at scale 0.5 the rect becomes 1080 by 1920 units, which scales back to
  // the whole screen.
  Vec2 size{screen.x / s, screen.y / s};
  if (!(rt->anchorMin() == Vec2{}) || !(rt->anchorMax() == Vec2{})) rt->SetAnchors({}, {});
  if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
  if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
  Vec2 centre{screen.x * 0.5f, screen.y * 0.5f};
  if (!(rt->anchoredPosition() == centre)) rt->SetAnchoredPosition(centre);
}

void Canvas::VisitFields(FieldVisitor& v) {
  v.Field("mode", mode);
  v.Field("camera", camera);
  v.Field("planeDistance", planeDistance);
  v.Field("sortingOrder", sortingOrder);
  v.Field("referenceWidth", referenceWidth);
}

void Canvas::OnCreate() {
  EnsureFrameSystem();
  if (!object()->GetComponent<RectTransform>()) object()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& reg = Registry();
  // Drops dead entries, then adds this canvas only if it is absent: a second entry after a
  // re-enable would draw everything twice.
  reg.erase(std::remove_if(reg.begin(), reg.end(), [](const Handle<Canvas>& h) { return !h; }), reg.end());
  if (std::find(reg.begin(), reg.end(), Handle<Canvas>(this)) == reg.end()) reg.emplace_back(this);
  Fit();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (auto& h : Registry()) {
    Canvas* c = h.get();
    if (c && c->isActiveAndEnabled() && !c->IsBeingDestroyed() && c->isRootCanvas()) out.push_back(c);
  }
  // Stable, so canvases with equal sortingOrder keep the order in which they were first enabled.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::UpdateAll() {
  for (auto* c : RootCanvases()) {
    c->Fit();
    // At rest nothing under the canvas changed, and its layout stands as it is.
    if (auto* rt = c->object()->GetComponent<RectTransform>()) Layout::RebuildChanged(*rt);
  }
}

std::vector<UiDraw> Canvas::CollectDraws() {
  std::vector<UiDraw> out;
  for (auto* c : RootCanvases()) {
    Walk(c->object(), false, {}, [&](Graphic& g, bool hasClip, UiRect clip) {
      auto* rt = g.rectTransform();
      if (!rt) return;
      // A hidden mask graphic is skipped for drawing, yet it still clips its children and can
      // still be a hit candidate.
      if (auto* m = g.object()->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) return;
      // Scaled to nothing: nothing to draw (a text would still get the painter's smallest font).
      if (Vec3 s = g.transform().lossyScale(); s.x == 0 || s.y == 0) return;
      UiDraw d;
      d.graphic = &g;
      // Must come before the tint and the font scaling, which multiply what it wrote.
      g.FillDraw(d);
      if (auto* b = g.object()->GetComponent<Button>(); b && !b->interactable() && b->targetGraphic == &g) {
        const Color k = b->disabledColor;
        d.color = {d.color.r * k.r, d.color.g * k.g, d.color.b * k.b, d.color.a * k.a};
      }
      UiRect local = rt->rect();
      UiRect uv{0, 0, 1, 1};
      if (auto* img = As<class Image>(&g)) img->DrawnArea(local, uv);
      d.uv = uv;
      Transform& t = g.transform();
      // Corners run lower left, lower right, upper right, upper left in local space.
      Vec3 c3[4] = {{local.x, local.y, 0}, {local.xMax(), local.y, 0}, {local.xMax(), local.yMax(), 0}, {local.x, local.yMax(), 0}};
      t.TransformPointsForDrawing(c3, 4);
      Vec2 mn = UiWorldToScreenPoint(c3[0]), mx = mn;
      for (int i = 0; i < 4; ++i) {
        d.corners[i] = UiWorldToScreenPoint(c3[i]);
        mn = {std::min(mn.x, d.corners[i].x), std::min(mn.y, d.corners[i].y)};
        mx = {std::max(mx.x, d.corners[i].x), std::max(mx.y, d.corners[i].y)};
      }
      // The upright box around the four corners; for a rotated graphic it is larger than the
      // graphic itself.
      d.rect = UiRect::FromMinMax(mn, mx);
      float ez = t.rotation().EulerAngleZ();
      // Turns 350 degrees into -10.
      d.rotationDegrees = ez > 180 ? ez - 360 : ez;
      Vec3 ls = t.lossyScale();
      // The absolute value keeps the size positive for a graphic mirrored by a negative scale.
      d.fontSize *= std::fabs(ls.y);
      d.hasClip = hasClip;
      d.clip = clip;
      if (auto* sh = g.object()->GetComponent<Shadow>(); sh && sh->enabled()) {
        d.hasShadow = true;
        d.shadowColor = sh->effectColor;
        // Canvas units to pixels: at scale 0.5 the default offset (4, -4) becomes (2, -2).
        d.shadowOffset = {sh->effectDistance.x * ls.x, sh->effectDistance.y * ls.y};
      }
      out.push_back(std::move(d));
    });
  }
  return out;
}

std::vector<UiHitCandidate> CollectHitCandidates() {
  std::vector<UiHitCandidate> out;
  for (auto* c : Canvas::RootCanvases())
    Walk(c->object(), false, {}, [&](Graphic& g, bool hasClip, UiRect clip) {
      if (g.raycastTarget()) out.push_back({&g, hasClip, clip});
    });
  return out;
}

Object* CreateUiObject(std::string name, Object* parent) {
  Object* o = Object::Create(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

}  // namespace platform

