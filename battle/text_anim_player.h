// A floating damage number: a world text label with an animator ("rise", or "crit" for the
// critical look). Each new number is drawn above the earlier ones. It goes back to the pool by
// its template's lifetime, after its animation.
#pragma once

#include <cstdint>
#include <string>

#include "core/prop_color.h"
#include "platform/anim/animator.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/world_text.h"

class TextAnimPlayer : public platform::Component {
  PLATFORM_COMPONENT(TextAnimPlayer)

 public:
  static constexpr const char* RiseTrigger = "rise";
  static constexpr const char* CritTrigger = "crit";

  platform::Handle<platform::WorldText> textUI;  // the label (designer; else the own object's)
  platform::Handle<platform::Animator> anim;     // the own object's animator
  platform::Color nor = platform::Color::White();  // a plain hit (designer)
  platform::Color blu = platform::Color::White();  // doubled on a blue enemy (designer)
  platform::Color red = platform::Color::White();  // doubled on a red enemy (designer)
  platform::Color yel = platform::Color::White();  // doubled on a yellow enemy, and "DODGE" (designer)

  // The sorting order the next number takes; shared by all numbers, never reset in play.
  static std::int32_t order;

  // Shows str (an empty one keeps the text) and draws this number above all earlier ones.
  void SetDmgNumber(const std::string& str);
  // The colour for the hit and its animation: "crit" only for a critical hit that is no dodge.
  void Rise(PropColor atr, bool isCritical);
  // A clip's hook: the count as text, trigger "combo".
  void ShowCombo(std::int32_t cnt);

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);
  static void ResetStatics();

 protected:
  void OnCreate() override;

 private:
  static constexpr const char* kDodge = "DODGE";
  bool IsDodge() const { return textUI && textUI->text == kDodge; }
};
