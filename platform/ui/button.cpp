/*
 * Runs a click through the scene's calls and then the code listeners, provided the button is
 * clickable at the start.
 */
#include "platform/ui/button.h"

#include "platform/ui/graphic.h"

namespace platform {

bool Button::IsClickable() const { return interactable_ && isActiveAndEnabled() && !IsBeingDestroyed(); }

void Button::Click() {
  if (!IsClickable()) return;
  // Turns empty if a call destroys the button, after which clicks_ must not be touched.
  Handle<Component> self(this);
  auto calls = persistentCalls;  // a call may rewire the button
  for (auto& c : calls) {
    c.Invoke();
    if (!self) return;
  }
  clicks_.Raise();
}

void Button::VisitFields(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("onClick", persistentCalls);
  v.Field("targetGraphic", targetGraphic);
  v.Field("disabledColor", disabledColor);
}

}  // namespace platform
