/*
 * Works out which part of an image's rectangle is drawn and with which part of the sprite, and
 * passes sprite and colour on for drawing. DrawnArea first shrinks the rect to the sprite's
 * aspect, then cuts it to the fill amount.
 */
#include "platform/ui/image.h"

#include "platform/ui/ui_draw.h"

namespace platform {

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite_) return;
  Vec2 s = sprite_->NativeUiSize();
  rt->SetSizeWithCurrentAnchors(0, s.x);
  rt->SetSizeWithCurrentAnchors(1, s.y);
}

void Image::DrawnArea(UiRect& local, UiRect& uv) {
  uv = {0, 0, 1, 1};
  if (keepAspect_ && sprite_ && sprite_->pixelSize.x > 0 && sprite_->pixelSize.y > 0 && local.width > 0 &&
      local.height > 0) {
    float spriteAspect = sprite_->pixelSize.x / sprite_->pixelSize.y;
    float rectAspect = local.width / local.height;
    auto* rt = rectTransform();
    Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    if (spriteAspect > rectAspect) {
      float h = local.width / spriteAspect;
      // The pivot decides how the unused room is split. A square sprite in a 200 by 100 rect with
      // pivot 0.5 is drawn 100 wide, moved right by 50.
      local.y += (local.height - h) * pivot.y;
      local.height = h;
    } else {
      float w = local.height * spriteAspect;
      local.x += (local.width - w) * pivot.x;
      local.width = w;
    }
  }
  if (type_ != Type::Filled) return;
  float a = fillAmount_;
  if (fillMethod_ == FillMethod::Horizontal) {
    float w = local.width * a;
    // Rect and uv are cut alike so the sprite is cropped, not squeezed: amount 0.25 from the right
    // of a 200 wide rect gives x + 150, width 50 and uv.x 0.75.
    if (fillOrigin_ == 1) {
      local.x += local.width - w;
      uv.x = 1 - a;
    }
    local.width = w;
    uv.width = a;
  } else {
    float h = local.height * a;
    if (fillOrigin_ == 1) {
      local.y += local.height - h;
      uv.y = 1 - a;
    }
    local.height = h;
    uv.height = a;
  }
}

void Image::FillDraw(UiDraw& draw) {
  draw.kind = UiDraw::Kind::Image;
  draw.sprite = sprite_;
  draw.color = color_;
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Field("sprite", sprite_);
  v.Field("type", type_);
  v.Field("fillMethod", fillMethod_);
  v.Field("fillOrigin", fillOrigin_);
  v.Field("fillAmount", fillAmount_);
  v.Field("keepAspect", keepAspect_);
  // A visitor that writes the field bypasses SetFillAmount, so the range is restored here.
  fillAmount_ = Clamp01(fillAmount_);
}

}  // namespace platform
