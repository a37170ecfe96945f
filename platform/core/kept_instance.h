// The one kept instance of a component type (a scene singleton): the first copy claims the
// type's static handle, a later copy removes itself. Call it where the type claims, in its
// creation step or in its start step:
//
//   void GameController::OnCreate() {
//     if (!platform::ClaimKeptInstance(gc, this, {.keepAcrossScenes = true})) return;
//     ...
//   }
//
// and, for the types that clear the handle when they go, in the destroy step:
//
//   void HitSfxPlayer::OnDestroy() { platform::ReleaseKeptInstance(Instance, this); }
//
// A handle reads none once its target is freed either way; releasing clears it sooner, before
// the other components of the same object run their own destroy steps.
#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace platform {

struct KeptInstanceRules {
  // A later copy removes only its own component (true) or its whole object (false).
  bool removeComponentOnly = false;
  // The claiming copy's object survives scene loads (always, or as a designer field says).
  bool keepAcrossScenes = false;
};

// Whether `held` is a copy on its way out: destroyed with its object, or alone, this frame.
inline bool IsLeaving(const Component& held) { return held.IsBeingDestroyed() || held.object()->IsBeingDestroyed(); }

// Makes `self` the kept instance unless another live copy holds `slot`; then `self` is removed
// as `rules` say and false is returned (the caller returns at once). A copy already marked for
// destruction (the scene it came with is going) no longer holds the slot.
template <class T>
bool ClaimKeptInstance(Handle<T>& slot, T* self, KeptInstanceRules rules = {}) {
  if (slot && slot.get() != self && !IsLeaving(*slot)) {
    if (rules.removeComponentOnly) {
      Object::Destroy(self);
    } else {
      Object::Destroy(self->object());
    }
    return false;
  }
  slot.Reset(self);
  if (rules.keepAcrossScenes) Object::KeepAcrossScenes(self->object());
  return true;
}

// Clears `slot` when `self` holds it.
template <class T>
void ReleaseKeptInstance(Handle<T>& slot, const T* self) {
  if (slot.get() == self) slot.Reset();
}

}  // namespace platform
