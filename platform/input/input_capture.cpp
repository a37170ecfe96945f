/*
 * Switches pointer events and focus between the game and a layer on top of it. Begin stores the
 * handler and releases a held pointer in the UI and the input, Route then hands events to that
 * handler, and End gives control back. Focus is derived from two flags in the shared state: the
 * window's own focus and whether a layer is active.
 */
#include "platform/input/input_capture.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/reset_hooks.h"
#include "platform/input/input.h"
#include "platform/ui/ui_input.h"

namespace platform {

namespace {

struct State {
  InputCapture::Handler handler;
  bool active = false;
  bool windowFocused = true;
};

State& S() {
  static State s;
  return s;
}

void ApplyFocus() {
  Engine& engine = Engine::Get();
  const bool focused = S().windowFocused && !S().active;
  // Both flags must be up to date before this runs; SetFocus is called only on a real change.
  if (engine.hasFocus() != focused) engine.SetFocus(focused);
}

}  // namespace

void InputCapture::Begin(Handler handler) {
  State& s = S();
  s.handler = std::move(handler);
  if (!s.active) {
    // A finger held when the layer comes up never sees its release beneath it.
    if (UiInput::IsPointerDown(0)) UiInput::PointerUp(UiInput::PointerPosition(0), 0);
    InputFeed::MouseCancelled();
  }
  s.active = true;
  ApplyFocus();
}

void InputCapture::End() {
  State& s = S();
  if (!s.active) return;
  s.active = false;
  s.handler = nullptr;
  ApplyFocus();
}

bool InputCapture::Active() { return S().active; }

bool InputCapture::Route(Pointer kind, Vec2 window) {
  State& s = S();
  if (!s.active) return false;
  auto handler = s.handler;  // the handler may end the layer
  if (handler) handler(kind, window);
  return true;
}

void InputCapture::WindowFocusChanged(bool focused) {
  S().windowFocused = focused;
  ApplyFocus();
}

void InputCapture::Reset() { S() = State{}; }

}  // namespace platform

PLATFORM_RESET_HOOK(platform::InputCapture::Reset);
