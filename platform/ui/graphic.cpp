/*
 * Lists the fields of graphics, shadows and masks for a visitor, and finds a graphic's rectangle.
 */
#include "platform/ui/graphic.h"

#include "platform/core/object.h"

namespace platform {

// Looked up on each call; also null while the graphic has no object.
RectTransform* Graphic::rectTransform() const { return object() ? object()->GetComponent<RectTransform>() : nullptr; }

void Graphic::VisitFields(FieldVisitor& v) {
  v.Field("color", color_);
  v.Field("raycastTarget", raycastTarget_);
}

void Shadow::VisitFields(FieldVisitor& v) {
  v.Field("effectColor", effectColor);
  v.Field("effectDistance", effectDistance);
}

void Mask::VisitFields(FieldVisitor& v) { v.Field("showMaskGraphic", showMaskGraphic); }

}  // namespace platform
