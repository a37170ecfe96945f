/*
 * Works out a UI rectangle from its anchors and the parent's rectangle, and keeps it in step with
 * the object's Transform, whose local x, y may also be written directly. Sync settles the two in
 * both directions: setters run it before a change, to take in a move already made, and after it,
 * to write the result. rect() climbs through the parents and keeps its answer while the
 * Transform's derived flag holds, so a field changed without Changed() would leave a stale
 * rectangle.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <limits>

#include "platform/core/object.h"

namespace platform {

namespace detail {
void UiComponentTypesAnchor();
}

RectTransform::RectTransform() {
  // Ties the UI component registrations to every program that uses a UI rectangle.
  detail::UiComponentTypesAnchor();
}

// Looks at the direct parent only: a parent object without a RectTransform ends the chain, even if
// one sits higher up.
RectTransform* RectTransform::parentRect() const {
  Object* p = object() ? object()->parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// The pivot picks a point between the anchors. With anchors 0 and 1, pivot 0.5 and a parent from x
// = -100 with width 200, the reference x is -100 + 200 * 0.5 = 0.
Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
         anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

void RectTransform::Changed() {
  if (object()) transform().DerivedChanged();
}

void RectTransform::Sync() {
  if (!object()) return;
  Transform& t = transform();
  // Kept rectangle still current: neither this transform, its fields nor an ancestor changed.
  if (synced_ && t.derivedValid()) return;
  Vec3 local = t.localPosition();
  // A local position other than the one last written means code moved the Transform. It is
  // measured from the old reference, so that a parent resize is not mistaken for a move: reference
  // 50, written 60, moved to 75 gives an anchored x of 25; if the reference is now 80, 105 is
  // written below.
  if (synced_ && (local.x != lastWritten_.x || local.y != lastWritten_.y))
    anchoredPosition_ = Vec2{local.x, local.y} - lastReference_;
  RectTransform* pr = parentRect();
  UiRect parent = pr ? pr->rect() : UiRect{};
  Vec2 ref = AnchorReference(parent);
  Vec2 want = ref + anchoredPosition_;
  if (local.x != want.x || local.y != want.y) t.SetLocalPosition({want.x, want.y, local.z});
  lastWritten_ = want;
  lastReference_ = ref;
  synced_ = true;
}

Vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

// Without the first Sync, a pending move of the Transform would be picked up by the second one and
// overwrite p.
void RectTransform::SetAnchoredPosition(Vec2 p) {
  Sync();
  anchoredPosition_ = p;
  Changed();
  Sync();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Sync();
  anchorMin_ = v;
  Changed();
  Sync();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  anchorMax_ = v;
  Changed();
  Sync();
}

void RectTransform::SetAnchors(Vec2 mn, Vec2 mx) {
  Sync();
  anchorMin_ = mn;
  anchorMax_ = mx;
  Changed();
  Sync();
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  pivot_ = v;
  Changed();
  Sync();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  sizeDelta_ = v;
  Changed();
  Sync();
}

Vec2 RectTransform::offsetMin() {
  Sync();
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() {
  Sync();
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

// The size gives up d and the pivot point takes its share, which leaves the other corner in place.
// With size 100, pivot 0.5 and position 0 the corners are -50 and 50; setting -30 gives d = 20,
// size 80 and position 10, so they become -30 and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - offsetMin();
  sizeDelta_ = sizeDelta_ - d;
  anchoredPosition_ = anchoredPosition_ + Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  Changed();
  Sync();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta_ = sizeDelta_ + d;
  anchoredPosition_ = anchoredPosition_ + Vec2{d.x * pivot_.x, d.y * pivot_.y};
  Changed();
  Sync();
}

UiRect RectTransform::rect() {
  Transform* t = object() ? &transform() : nullptr;
  if (t && synced_ && t->derivedValid()) return rect_;
  Sync();
  RectTransform* pr = parentRect();
  Vec2 parentSize = pr ? pr->rect().size() : Vec2{};
  Vec2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  // The pivot is the local origin. A parent width of 200, anchors 0 and 1, and a size delta of -20
  // give width 180 and, at pivot 0.5, x = -90. The flag is set only once rect_ is stored, since
  // the early return above relies on it.
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  if (t) t->SetDerivedValid();
  return rect_;
}

// Solves the size formula for the size delta: parent width 200, anchors 0.25 and 0.75, and a
// wanted width of 150 give 150 - 100 = 50. Any axis other than 0 is taken as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* pr = parentRect();
  Vec2 parentSize = pr ? pr->rect().size() : Vec2{};
  Vec2 d = sizeDelta_;
  if (axis == 0) d.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else d.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

std::array<Vec3, 4> RectTransform::WorldCorners() {
  UiRect r = rect();
  Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.y, 0})};
}

UiRect RectTransform::ScreenRect() {
  auto c = WorldCorners();
  Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (auto& p : c) {
    Vec2 s = UiWorldToScreenPoint(p);
    mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
    mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
  }
  return UiRect::FromMinMax(mn, mx);
}

Vec2 RectTransform::ScreenPivot() {
  Sync();
  return UiWorldToScreenPoint(transform().position());
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
  // A rectangle scaled to nothing covers no point (the inverse would map every point to its pivot).
  const Vec3 scale = transform().lossyScale();
  if (scale.x == 0 || scale.y == 0) return false;
  Vec2 local = ScreenToLocal(screen);
  return rect().Contains(local);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) {
  Sync();
  Vec3 p = transform().InverseTransformPoint({screen.x, screen.y, transform().position().z});
  return {p.x, p.y};
}

void RectTransform::VisitFields(FieldVisitor& v) {
  // Lets a visitor that saves the fields see a move made through the Transform.
  Sync();
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
  // A reader may have replaced the anchored position: the transform follows it.
  synced_ = false;
  Changed();
}

Vec2 UiWorldToScreenPoint(Vec3 world) { return {world.x, world.y}; }

}  // namespace platform
