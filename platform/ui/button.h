// A button: a click (pointer down and up on it) calls its listeners while it is interactable.
// Two lists: the calls set in the scene file (by target and method name, kept for good) and the
// listeners added in code, which RemoveAllListeners takes out without touching the scene's.
#pragma once

#include <vector>

#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/persistent_call.h"

namespace platform {

// Anything a click reaches: the input module finds the nearest one above the graphic hit.
class Clickable {
 public:
  virtual ~Clickable() = default;
  virtual bool IsClickable() const = 0;
  virtual void OnClick() = 0;
};

class Button : public Component, public Clickable {
  PLATFORM_COMPONENT(Button)
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  // Code listeners, called after the scene's calls, in add order.
  void AddListener(Delegate<> handler) { clicks_.Add(std::move(handler)); }
  bool RemoveListener(const Delegate<>& handler) { return clicks_.Remove(handler); }
  // Takes out every listener added in code; the scene file's calls stay.
  void RemoveAllListeners() { clicks_.Clear(); }
  std::size_t listenerCount() const { return clicks_.Count(); }

  std::vector<PersistentCall> persistentCalls;  // set in the scene file
  // The graphic on this object that shows the button's state: while the button is not interactable
  // it is drawn tinted by disabledColor. None: the button looks the same either way.
  Handle<class Graphic> targetGraphic;
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Runs the click as if pressed (also used by the input module).
  void Click();

  bool IsClickable() const override;
  void OnClick() override { Click(); }
  void VisitFields(FieldVisitor& v) override;

 private:
  bool interactable_ = true;
  Event<> clicks_;
};

}  // namespace platform
