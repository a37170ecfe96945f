// A headless world with one screen-overlay canvas named "Canvas".
#pragma once

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/headless_world.h"

class UiWorld : public testsupport::HeadlessWorld {
 protected:
  // A fixture that overrides this must call it before using the canvas, as the base world has to
  // be set up first.
  void SetUp() override {
    HeadlessWorld::SetUp();
    canvas = platform::CreateUiObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }

  // A child with the given anchors, pivot, position and size.
  platform::RectTransform* Rect(const char* name, platform::Object* parent, platform::Vec2 anchorMin,
                                platform::Vec2 anchorMax, platform::Vec2 pivot, platform::Vec2 pos,
                                platform::Vec2 size) {
    // Relies on a new UI object already having its rect transform, so none is added here.
    auto* rt = platform::CreateUiObject(name, parent)->GetComponent<platform::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  // Null until SetUp has run. Tests pass it to Rect as the parent for top-level elements.
  platform::Object* canvas = nullptr;
};

// Checks the fields one by one without stopping, so a failure shows each side that is off by more
// than eps.
inline void ExpectRect(platform::UiRect a, platform::UiRect b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.width, b.width, eps);
  EXPECT_NEAR(a.height, b.height, eps);
}
