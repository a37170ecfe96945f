/*
 * Turns raw pointer events into clicks, drags and wheel scrolling. A press records the clickable
 * and the scroll view under it in that pointer's slot; moving past the threshold makes it a drag
 * and gives up the click; a release clicks if the pressed component is still the one under the
 * pointer. The slots are shared static state, one per pointer id, and Reset clears them all.
 */
#include "platform/ui/ui_input.h"

#include <array>

#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/scroll_view.h"

namespace platform {

namespace {

struct PointerState {
  bool down = false;
  bool dragging = false;
  Vec2 position{};
  Vec2 pressPosition{};
  Handle<Component> pressed;   // the clickable under the press, as a component
  Handle<ScrollView> scroll;   // the scroll view a drag would move
};

constexpr int kPointers = 10;

std::array<PointerState, kPointers>& Pointers() {
  static std::array<PointerState, kPointers> p;
  return p;
}

// Null for an id outside 0..9; callers then ignore the event or report a default.
PointerState* Get(int id) { return id >= 0 && id < kPointers ? &Pointers()[id] : nullptr; }

// Climbs from the hit object to the first enabled Clickable, so a label inside a button finds the
// button. IsClickable() is not asked here: one that refuses clicks still ends the search, and
// nothing above it gets the press.
Component* ClickableAbove(Graphic* g) {
  for (Object* o = g ? g->object() : nullptr; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* k = As<Clickable>(c.get()); k && !c->IsBeingDestroyed() && c->enabled()) return c.get();
  return nullptr;
}

}  // namespace

Graphic* UiInput::RaycastTop(Vec2 screen) {
  auto hits = CollectHitCandidates();
  // Walked from the back, so the later candidate wins where two overlap. A point outside a
  // graphic's clip falls through to those before it.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (it->hasClip && !it->clip.Contains(screen)) continue;
    auto* rt = it->graphic->rectTransform();
    if (rt && rt->ContainsScreenPoint(screen)) return it->graphic;
  }
  return nullptr;
}

Component* UiInput::ClickableAt(Vec2 screen) { return ClickableAbove(RaycastTop(screen)); }

void UiInput::PointerDown(Vec2 screen, int pointerId) {
  Gui::OnPointerDown(screen, pointerId);
  PointerState* p = Get(pointerId);
  if (!p) return;
  *p = PointerState{};
  p->down = true;
  p->position = p->pressPosition = screen;
  Graphic* hit = RaycastTop(screen);
  Component* k = ClickableAbove(hit);
  if (k && As<Clickable>(k)->IsClickable()) p->pressed.Reset(k);
  // Recorded even when a clickable was pressed, so a press on a button in a list can still become
  // a drag.
  if (hit) p->scroll.Reset(hit->object()->GetComponentInParent<ScrollView>());
}

void UiInput::PointerMove(Vec2 screen, int pointerId) {
  PointerState* p = Get(pointerId);
  if (!p) return;
  Vec2 last = p->position;
  p->position = screen;
  if (!p->down) return;
  // Without a scroll view the pointer never starts a drag, so the press can still click however
  // far it wanders.
  if (!p->dragging && p->scroll && Vec2::Distance(screen, p->pressPosition) > kDragThreshold) {
    p->dragging = true;
    p->pressed.Reset();  // a drag is not a click
    // The first drag step covers the whole way from the press: pressed at y = 100 and crossing the
    // threshold at 120, the content moves by 20, whatever moves came between.
    last = p->pressPosition;
  }
  if (p->dragging)
    if (ScrollView* s = p->scroll.get()) s->DragBy(screen - last);
}

void UiInput::PointerUp(Vec2 screen, int pointerId) {
  Gui::OnPointerUp(screen, pointerId);
  PointerState* p = Get(pointerId);
  if (!p) return;
  // Handles the last stretch first: if it crosses the threshold, the press becomes a drag and no
  // click follows.
  PointerMove(screen, pointerId);
  p->down = false;
  Component* pressed = p->pressed.get();
  p->pressed.Reset();
  p->scroll.Reset();
  p->dragging = false;
  if (!pressed) return;
  // Clicks land only when the release is over the same clickable that was pressed.
  if (ClickableAbove(RaycastTop(screen)) != pressed) return;
  auto* k = As<Clickable>(pressed);
  // Asked again because the answer may have changed since the press. The slot is already cleared,
  // so OnClick sees this pointer as up.
  if (k->IsClickable()) k->OnClick();
}

void UiInput::Wheel(Vec2 screen, float steps) {
  Graphic* hit = RaycastTop(screen);
  if (!hit) return;
  if (auto* s = hit->object()->GetComponentInParent<ScrollView>()) s->Wheel(steps);
}

bool UiInput::IsPointerOverUi(int pointerId) {
  PointerState* p = Get(pointerId);
  return p && IsOverUi(p->position);
}

bool UiInput::IsPointerDown(int pointerId) {
  PointerState* p = Get(pointerId);
  return p && p->down;
}

Vec2 UiInput::PointerPosition(int pointerId) {
  PointerState* p = Get(pointerId);
  return p ? p->position : Vec2{};
}

void UiInput::Reset() { Pointers() = {}; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::UiInput::Reset);
