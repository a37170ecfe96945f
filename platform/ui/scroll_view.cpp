/*
 * Scrolls by moving the content's anchored position while the viewport stays put. Measuring is
 * done in the viewport's local space, where content and window can be compared whatever their
 * scales. Drag and wheel input is turned into a change of normalised position and ends in
 * SetPosition, whose clamp keeps the content within its bounds.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace platform {

RectTransform* ScrollView::View() {
  if (RectTransform* v = viewport.get()) return v;
  return object()->GetComponent<RectTransform>();
}

bool ScrollView::Bounds(UiRect& contentRect, UiRect& viewRect) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return false;
  viewRect = v->rect();
  // All four corners are mapped, so the result is the box around the content even when it is
  // scaled or rotated relative to the viewport.
  auto corners = c->WorldCorners();
  Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (auto& w : corners) {
    Vec3 l = v->transform().InverseTransformPoint(w);
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  contentRect = UiRect::FromMinMax(mn, mx);
  return true;
}

float ScrollView::GetPosition(int axis) {
  UiRect cr, vr;
  if (!Bounds(cr, vr)) return 0;
  float cmin = axis == 0 ? cr.x : cr.y, csize = axis == 0 ? cr.width : cr.height;
  float vmin = axis == 0 ? vr.x : vr.y, vsize = axis == 0 ? vr.width : vr.height;
  float hidden = csize - vsize;
  // With nothing hidden: 0 when the content starts at or above the viewport's start.
  if (hidden <= 0) return vmin > cmin ? 1.f : 0.f;
  // With the viewport from -100 to 100 and content of size 400 starting at -300, 200 units are
  // hidden and the position is (-100 + 300) / 200 = 1: the far ends meet. The result is not
  // clamped.
  return (vmin - cmin) / hidden;
}

void ScrollView::SetPosition(int axis, float value) {
  UiRect cr, vr;
  RectTransform* c = content.get();
  if (!c || !Bounds(cr, vr)) return;
  value = Clamp01(value);
  float cmin = axis == 0 ? cr.x : cr.y, csize = axis == 0 ? cr.width : cr.height;
  float vmin = axis == 0 ? vr.x : vr.y, vsize = axis == 0 ? vr.width : vr.height;
  float hidden = std::max(0.f, csize - vsize);
  // The inverse of GetPosition: in the same example value 0.5 wants the content to start at -100 -
  // 0.5 * 200 = -200, a move of 100. Content smaller than the viewport has hidden = 0 and is lined
  // up with the viewport's start.
  float want = vmin - value * hidden;
  float deltaView = want - cmin;  // in viewport local units
  if (deltaView == 0) return;
  // Viewport units to the content's parent units.
  RectTransform* v = View();
  // Mapping two points and subtracting them cancels the translation, leaving just the scaled and
  // rotated move.
  Vec3 a = v->transform().TransformPoint({0, 0, 0});
  Vec3 b = v->transform().TransformPoint(axis == 0 ? Vec3{deltaView, 0, 0} : Vec3{0, deltaView, 0});
  Transform* parent = c->transform().parent();
  Vec3 pa = parent ? parent->InverseTransformPoint(a) : a;
  Vec3 pb = parent ? parent->InverseTransformPoint(b) : b;
  Vec2 ap = c->anchoredPosition();
  c->SetAnchoredPosition(ap + Vec2{pb.x - pa.x, pb.y - pa.y});
}

float ScrollView::verticalPosition() { return GetPosition(1); }
void ScrollView::SetVerticalPosition(float v) { SetPosition(1, v); }
float ScrollView::horizontalPosition() { return GetPosition(0); }
void ScrollView::SetHorizontalPosition(float h) { SetPosition(0, h); }

void ScrollView::DragBy(Vec2 screenDelta) {
  UiRect cr, vr;
  if (!Bounds(cr, vr)) return;
  RectTransform* v = View();
  Vec3 origin = v->transform().InverseTransformPoint({0, 0, 0});
  Vec3 moved = v->transform().InverseTransformPoint({screenDelta.x, screenDelta.y, 0});
  Vec2 d{moved.x - origin.x, moved.y - origin.y};
  for (int axis = 0; axis < 2; ++axis) {
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
    float hidden = axis == 0 ? cr.width - vr.width : cr.height - vr.height;
    // Content that fits does not move, and the division below never sees zero.
    if (hidden <= 0) continue;
    float shift = axis == 0 ? d.x : d.y;
    // Moving the content up by `shift` lowers the normalised position by shift / hidden.
    SetPosition(axis, GetPosition(axis) - shift / hidden);
  }
}

void ScrollView::Wheel(float steps) {
  auto* v = View();
  if (!v) return;
  float s = v->transform().lossyScale().y;
  // Wheeling up brings the content down, hence the minus. DragBy takes screen pixels and divides
  // the scale out again: one step at speed 60 and scale 2 passes -120 and moves the content by -60
  // viewport units.
  DragBy({0, -steps * wheelSpeed * s});
}

void ScrollView::VisitFields(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("wheelSpeed", wheelSpeed);
}

}  // namespace platform
