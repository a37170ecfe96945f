// A scroll view: moves its content inside its viewport. Normalised positions run 0..1; vertical
// 1 is the top of the content, horizontal 0 its left edge. Dragging and the wheel move it too.
#pragma once

#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class ScrollView : public Component {
  PLATFORM_COMPONENT(ScrollView)
 public:
  Handle<RectTransform> content;    // the moving rectangle (children are the rows)
  Handle<RectTransform> viewport;   // the visible window; its own rect when unset
  bool horizontal = false;          // may move along x
  bool vertical = true;             // may move along y
  float wheelSpeed = 60;            // canvas units per wheel step

  float verticalPosition();
  void SetVerticalPosition(float v);
  float horizontalPosition();
  void SetHorizontalPosition(float h);

  // Moves the content by a screen-pixel delta, kept inside its bounds.
  void DragBy(Vec2 screenDelta);
  // Wheel steps (positive: up).
  void Wheel(float steps);

  void VisitFields(FieldVisitor& v) override;

 private:
  RectTransform* View();
  // Content and viewport bounds in the viewport's local space.
  bool Bounds(UiRect& contentRect, UiRect& viewRect);
  float GetPosition(int axis);
  void SetPosition(int axis, float value);
};

}  // namespace platform
