// An image: a sprite (or a plain colour) filling its rectangle, optionally filled in part
// (horizontal or vertical, for bars) or kept to the sprite's aspect ratio.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/assets/sprite.h"
#include "platform/core/component_types.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
  PLATFORM_COMPONENT(Image)
 public:
  enum class Type : int { Simple = 0, Filled = 1 };
  enum class FillMethod : int { Horizontal = 0, Vertical = 1 };
  static constexpr std::string_view kTypeNames[] = {"Simple", "Filled"};
  static constexpr std::string_view kFillMethodNames[] = {"Horizontal", "Vertical"};
  friend constexpr std::span<const std::string_view> EnumNames(Type) { return kTypeNames; }
  friend constexpr std::span<const std::string_view> EnumNames(FillMethod) { return kFillMethodNames; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }

  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // 0 = from the left (horizontal) or the bottom (vertical); 1 = from the right or the top.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  // Clamped to 0..1; used only by the filled type.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float a) { fillAmount_ = Clamp01(a); }

  bool keepAspect() const { return keepAspect_; }
  void SetKeepAspect(bool on) { keepAspect_ = on; }

  // The rectangle takes the sprite's own size (nothing without a sprite).
  void SetNativeSize();

  void FillDraw(UiDraw& draw) override;
  // The part of the local rect that is drawn (aspect kept) and its sprite uv.
  void DrawnArea(UiRect& local, UiRect& uv);

  void VisitFields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool keepAspect_ = false;
};

}  // namespace platform
