/*
 * Splits two-colour values by arithmetic on the colour index, uses that to decide which circles
 * match, and tints a circle's sprites to suit. The sprite handles are looked up at creation, and
 * the look methods search again when the body or highlight handle is empty. ResetCircleColor
 * repaints from colorValue and value, so a change to either shows only after it runs. SetDark
 * paints the selected look over that and falls back to it when there is no single link colour.
 */
#include "board/circle_property.h"

#include "board/board_battle.h"
#include "board/circle_manager.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(CircleProperty)

namespace {

int Index(PropColor c) { return static_cast<int>(c); }
// In C++ the remainder of a negative number is negative, so 3 is added before the second
// remainder: -2 gives 1, not -2.
PropColor Single(int i) { return static_cast<PropColor>(((i % 3) + 3) % 3); }

}  // namespace

void CircleProperty::VisitFields(platform::FieldVisitor& v) {
  v.Field("colorValue", colorValue);
  v.Field("value", value);
  v.Field("colors", colors);
  v.Field("selectedColor", selectedColor);
  v.Field("selectedOutColor", selectedOutColor);
  v.Field("wColor", wColor);
  v.Field("bColor", bColor);
}

void CircleProperty::OnCreate() { FindParts(); }

void CircleProperty::FindParts() {
  body_.Reset(object()->GetComponent<platform::SpriteRenderer>());
  auto part = [this](const char* name) -> platform::SpriteRenderer* {
    platform::Object* o = object()->Find(name);
    return o ? o->GetComponent<platform::SpriteRenderer>() : nullptr;
  };
  count_.Reset(part("CountCircle"));
  inner_.Reset(part("InnerCircle"));
  half_.Reset(part("CircleHalf"));
  bright_.Reset(object()->Find("CircleBright"));
}

// For a two-colour value with index 4, the three shifts give 1 as the first colour, 2 as the
// second and 6 % 3 = 0 as the one it lacks.
PropColor CircleProperty::FirstColor(PropColor dual) { return Single(Index(dual) - 3); }
PropColor CircleProperty::SecondColor(PropColor dual) { return Single(Index(dual) - 2); }
PropColor CircleProperty::LackedColor(PropColor dual) { return Single(Index(dual) + 2); }

bool CircleProperty::IsContainedColor(PropColor multi, PropColor single) {
  return IsDual(multi) && single != LackedColor(multi);
}

// Matching does not carry over: Red matches RedBlu and RedBlu matches Blu, yet Red does not match
// Blu. Two different two-colour values never match, even when they share a colour.
bool CircleProperty::IsSameColor(const CircleProperty& other) const {
  const PropColor a = colorValue, b = other.colorValue;
  if (IsSingle(a) && IsSingle(b)) return a == b;
  if (IsSingle(a)) return IsContainedColor(b, a);
  if (IsSingle(b)) return IsContainedColor(a, b);
  return IsDual(a) && a == b;
}

bool CircleProperty::IsSameColor(PropColor color) const {
  if (IsSingle(colorValue)) return colorValue == color;
  // The IsSingle test is needed because a two-colour argument would differ from the lacked colour
  // and so count as contained.
  return IsSingle(color) && IsContainedColor(colorValue, color);
}

platform::Color CircleProperty::Entry(const std::vector<platform::Color>& list, PropColor single) const {
  // A negative index turns into a huge unsigned one, so the single range check covers both ends
  // and gives white.
  auto i = static_cast<std::size_t>(Index(single));
  return i < list.size() ? list[i] : platform::Color::White();
}

void CircleProperty::ResetCircleColor() {
  if (!body_) FindParts();
  if (auto* count = count_.get()) {
    if (auto* board = BoardBattle::Get().GetCircleManager()) {
      if (auto sprite = board->LoadSprite(value)) count->sprite = sprite;
    }
    count->color = bColor;
  }
  if (auto* inner = inner_.get()) inner->color = wColor;
  const bool dual = IsDual(colorValue);
  if (auto* b = body_.get()) b->color = Entry(colors, dual ? FirstColor(colorValue) : colorValue);
  if (auto* half = half_.get()) {
    half->object()->SetActive(dual);
    if (dual) half->color = Entry(colors, SecondColor(colorValue));
  }
}

void CircleProperty::SetBright(bool on) {
  if (!bright_) FindParts();
  if (auto* b = bright_.get()) b->SetActive(on);
}

void CircleProperty::SetDark(bool on, PropColor color) {
  if (!on || !IsSingle(color)) {
    ResetCircleColor();
    return;
  }
  if (!body_) FindParts();
  if (auto* b = body_.get()) b->color = Entry(selectedOutColor, color);
  if (auto* inner = inner_.get()) inner->color = Entry(selectedColor, color);
  if (auto* count = count_.get()) count->color = wColor;
  // The half shows the colour the link does not use. For RedBlu in a Blu link it turns Red here;
  // in a Red link it already holds Blu from the normal look.
  if (IsDual(colorValue) && FirstColor(colorValue) != color) {
    if (auto* half = half_.get()) {
      half->object()->SetActive(true);
      half->color = Entry(colors, FirstColor(colorValue));
    }
  }
}

platform::Color CircleProperty::BodyColor() const {
  if (auto* b = body_.get()) return b->color;
  return platform::Color::White();
}
