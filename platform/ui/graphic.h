// The base of every drawn UI part (image, text): a colour, the raycast-target flag and the
// rectangle of its object. Graphics draw in hierarchy order inside their canvas; the last drawn
// is on top and is the first a pointer hits.
#pragma once

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct UiDraw;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Whether pointers hit this graphic (a hidden or disabled graphic is never hit).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The object's rectangle, or nullptr when the object has none.
  RectTransform* rectTransform() const;

  // Fills the draw record the renderer reads (kind-specific part; geometry is set by the caller).
  virtual void FillDraw(UiDraw& draw) = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

// Draws its graphic once more underneath, offset and tinted (the icon shadows of the cards).
class Shadow : public Component {
  PLATFORM_COMPONENT(Shadow)
 public:
  Color effectColor{0, 0, 0, 0.5f};  // tint of the copy
  Vec2 effectDistance{4, -4};        // offset in canvas units (x right, y up)
  void VisitFields(FieldVisitor& v) override;
};

// Clips everything below it to its rectangle, for drawing and for pointers (scroll viewports).
class Mask : public Component {
  PLATFORM_COMPONENT(Mask)
 public:
  bool showMaskGraphic = true;  // whether the mask's own graphic is drawn
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace platform
