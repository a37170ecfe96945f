// The rectangle of a UI object: anchors in the parent's rectangle, a pivot, an anchored position
// and a size delta. The object's Transform keeps the local scale and rotation; its local x, y are
// kept in step with the anchored position (either may be written; the other follows).
//
//   rect size      = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot point    = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   offsetMin/Max  = the rect's lower-left / upper-right corner relative to the anchor corners
//
// UI world space is screen pixels (origin bottom-left, y up) under a root Canvas.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class RectTransform : public Component {
  PLATFORM_COMPONENT(RectTransform)
 public:
  RectTransform();

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Keeps the anchored position and size delta (the rect follows the new anchors).
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 mn, Vec2 mx);
  // Keeps the anchored position: the rect moves around the new pivot.
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);

  Vec2 anchoredPosition();
  void SetAnchoredPosition(Vec2 p);

  Vec2 offsetMin();
  Vec2 offsetMax();
  // Moves one corner, keeping the other where it is.
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in this object's local space (relative to the pivot).
  UiRect rect();
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Corners in UI world space (screen pixels for a canvas), counter-clockwise from lower-left.
  std::array<Vec3, 4> WorldCorners();
  // The axis-aligned screen rectangle covering the world corners.
  UiRect ScreenRect();
  // The pivot's screen point.
  Vec2 ScreenPivot();
  bool ContainsScreenPoint(Vec2 screen);
  // A screen point in this rect's local space (z ignored: UI parts rotate about z only).
  Vec2 ScreenToLocal(Vec2 screen);

  // The parent's RectTransform, or nullptr.
  RectTransform* parentRect() const;

  void VisitFields(FieldVisitor& v) override;

 private:
  // Brings the anchored position up to date with the transform (moved by code) and writes the
  // transform's local x, y from the anchored position in the parent's current rect.
  void Sync();
  // A field changed: the kept rectangle here and below is dropped.
  void Changed();
  Vec2 AnchorReference(const UiRect& parent) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 lastWritten_{};     // local x, y the last Sync wrote
  Vec2 lastReference_{};   // anchor reference used for it
  bool synced_ = false;
  UiRect rect_{};          // kept while the transform's derived value is current
};

// Screen-space helpers that take the canvas camera for shape; UI world space is screen pixels.
Vec2 UiWorldToScreenPoint(Vec3 world);

}  // namespace platform
