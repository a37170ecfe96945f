// One circle of the board: its colour and number, its looks, and the colour rules of the whole
// game (which colours a two-colour value holds, which circles may follow each other in a link).
//
// A circle object has four named parts, each a flat sprite: "CountCircle" (the number),
// "InnerCircle" (the inner disc), "CircleHalf" (a two-colour circle's second colour) and
// "CircleBright" (the highlight of a circle that may join the link). Its own sprite is the body.
#pragma once

#include <cstdint>
#include <vector>

#include "core/prop_color.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/sprite_renderer.h"

class CircleProperty : public platform::Component {
  PLATFORM_COMPONENT(CircleProperty)

 public:
  static constexpr std::int32_t kDoublingValue = 7;  // the doubling circle's value

  PropColor colorValue = PropColor::Red;  // one of the six circle colours
  std::int32_t value = 1;                 // the number shown, 1 to 6; 7 the doubling circle
  // Designer colours, indexed by a single colour (Red 0, Blu 1, Yel 2).
  std::vector<platform::Color> colors;
  std::vector<platform::Color> selectedColor;
  std::vector<platform::Color> selectedOutColor;
  platform::Color wColor = platform::Color::White();  // inner disc; number when selected
  platform::Color bColor{0, 0, 0, 1};                 // number

  void VisitFields(platform::FieldVisitor& v) override;

  // --- colour rules
  static bool IsSingle(PropColor c) { return c == PropColor::Red || c == PropColor::Blu || c == PropColor::Yel; }
  static bool IsDual(PropColor c) { return c == PropColor::RedBlu || c == PropColor::BluYel || c == PropColor::YelRed; }
  // A two-colour value's first and second colours, and the one it lacks.
  static PropColor FirstColor(PropColor dual);
  static PropColor SecondColor(PropColor dual);
  static PropColor LackedColor(PropColor dual);
  // True when `multi` is two-colour and `single` is not the colour it lacks.
  static bool IsContainedColor(PropColor multi, PropColor single);
  // Whether the two circles may follow each other in a link (symmetric).
  bool IsSameColor(const CircleProperty& other) const;
  // Whether the circle joins a link whose colour is `color` (a single colour).
  bool IsSameColor(PropColor color) const;

  // --- looks
  void ResetCircleColor();          // the normal look
  void SetBright(bool on);          // the highlight
  void SetDark(bool on, PropColor color);  // the selected look for a link of `color`
  // The body's current tint (the shadow of a removed circle takes it).
  platform::Color BodyColor() const;

 protected:
  void OnCreate() override;

 private:
  void FindParts();
  platform::Color Entry(const std::vector<platform::Color>& list, PropColor single) const;

  platform::Handle<platform::SpriteRenderer> body_;
  platform::Handle<platform::SpriteRenderer> count_;
  platform::Handle<platform::SpriteRenderer> inner_;
  platform::Handle<platform::SpriteRenderer> half_;
  platform::Handle<platform::Object> bright_;
};
