/*
 * Turns raw pointer events into one consistent set of touches per frame. The feed functions check
 * events and queue them under their finger id, and the first accepted one installs RunFrame in the
 * engine's Input phase. RunFrame lets Advance take at most one change of phase from a finger's
 * queue, and the readers return that result until the next frame. Mouse button events pass through
 * the same queues as finger 0, while the pointer position is also tracked on its own.
 */
#include "platform/input/input.h"

#include <cmath>
#include <deque>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace platform {

namespace {

enum class Kind { Down, Move, Up, Cancel };

struct FingerEvent {
  Kind kind;
  Vec2 position;
  bool fromMouse;
};

struct Finger {
  bool held = false;
  Vec2 position{};
  std::deque<FingerEvent> events;  // not yet shown
};

struct State {
  std::map<std::int32_t, Finger> fingers;  // by id: touches come out in id order
  std::vector<Touch> touches;
  bool mouseHeld = false;          // as fed
  Vec2 mouseFed{};
  Vec2 mousePosition{};            // as of this frame
  bool mousePressedThisFrame = false;
};

State& S() {
  static State s;
  return s;
}

// Consumes a finger's events up to its next change of phase and returns the touch to show, if
// any. What is left waits for the next frame, so no phase is skipped.
bool Advance(std::int32_t id, Finger& f, Touch& out) {
  // Kept to work out the frame's delta and whether the finger moved at all.
  const Vec2 before = f.position;
  if (!f.held) {
    while (!f.events.empty()) {
      FingerEvent e = f.events.front();
      f.events.pop_front();
      if (e.kind != Kind::Down) continue;  // a finger that is not down cannot move or lift
      f.held = true;
      f.position = e.position;
      // Set when the press is shown, not when it is fed. Down, Up, Down from the mouse between two
      // frames show as Began, Ended and Began over three frames, with the flag set in the first
      // and third.
      if (e.fromMouse) S().mousePressedThisFrame = true;
      // Moves right after the press are folded into Began, so the touch starts at the latest
      // position with no delta; an Up stays queued for the next frame.
      while (!f.events.empty() && f.events.front().kind == Kind::Move) {
        f.position = f.events.front().position;
        f.events.pop_front();
      }
      out = {id, TouchPhase::Began, f.position, {}};
      return true;
    }
    return false;
  }
  TouchPhase phase = TouchPhase::Stationary;
  while (!f.events.empty()) {
    FingerEvent e = f.events.front();
    f.events.pop_front();
    if (e.kind == Kind::Down || e.kind == Kind::Move) {
      f.position = e.position;  // a second press of a held finger only moves it
      continue;
    }
    f.held = false;
    if (e.kind == Kind::Up) {
      f.position = e.position;
      phase = TouchPhase::Ended;
    } else {
      // The last known position stays, because FingerCancelled queues a zero position that means
      // nothing.
      phase = TouchPhase::Cancelled;
    }
    break;
  }
  // Ended and Cancelled win over Moved. Several moves in one frame count by their net effect: from
  // x 10 to 15 and back to 10 is Stationary.
  if (phase == TouchPhase::Stationary && !(f.position == before)) phase = TouchPhase::Moved;
  out = {id, phase, f.position, f.position - before};
  return true;
}

void RunFrame() {
  State& s = S();
  s.mousePressedThisFrame = false;
  s.mousePosition = s.mouseFed;
  s.touches.clear();
  for (auto it = s.fingers.begin(); it != s.fingers.end();) {
    Touch t;
    if (Advance(it->first, it->second, t)) s.touches.push_back(t);
    // A lifted finger with events still queued must stay, or its next press would be lost.
    if (!it->second.held && it->second.events.empty()) it = s.fingers.erase(it);
    else ++it;
  }
}

void EnsureSystem() {
  // The initialiser of a static runs once, so RunFrame is added once per process however often
  // events are fed.
  static const bool installed = [] {
    Engine::Get().AddSystem(Phase::Input, RunFrame);
    return true;
  }();
  (void)installed;
}

bool Valid(const char* what, std::int32_t id, Vec2 p) {
  if (id < 0) {
    Log::Warning("Input: {} for finger {} ignored: finger ids start at 0", what, id);
    return false;
  }
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    Log::Warning("Input: {} for finger {} ignored: position is not a number", what, id);
    return false;
  }
  return true;
}

void Push(std::int32_t id, Kind kind, Vec2 p, bool fromMouse = false) {
  EnsureSystem();
  S().fingers[id].events.push_back({kind, p, fromMouse});
}

}  // namespace

// ---------------------------------------------------------------- reading

std::int32_t Input::touchCount() { return static_cast<std::int32_t>(S().touches.size()); }

const std::vector<Touch>& Input::touches() { return S().touches; }

Touch Input::touch(std::int32_t index) {
  if (index < 0 || index >= touchCount()) return {};
  return S().touches[static_cast<size_t>(index)];
}

bool Input::mouseButtonPressedThisFrame() { return S().mousePressedThisFrame; }

Vec2 Input::mousePosition() { return S().mousePosition; }

bool Input::hasFocus() { return Engine::Get().hasFocus(); }

void Input::Reset() { S() = State{}; }

// ---------------------------------------------------------------- feeding

void InputFeed::MouseButton(bool down, Vec2 position) {
  if (!Valid(down ? "mouse press" : "mouse release", 0, position)) return;
  EnsureSystem();
  State& s = S();
  s.mouseFed = position;
  // A repeated button state queues nothing, but its position has already been taken above.
  if (down == s.mouseHeld) return;
  s.mouseHeld = down;
  Push(0, down ? Kind::Down : Kind::Up, position, true);
}

void InputFeed::MouseMoved(Vec2 position) {
  if (!Valid("mouse motion", 0, position)) return;
  // Needed even with the button up, as RunFrame is what copies the fed position to the one readers
  // see.
  EnsureSystem();
  State& s = S();
  s.mouseFed = position;
  if (s.mouseHeld) Push(0, Kind::Move, position, true);
}

void InputFeed::MouseCancelled() {
  State& s = S();
  if (!s.mouseHeld) return;
  s.mouseHeld = false;
  Push(0, Kind::Cancel, s.mouseFed, true);
}

void InputFeed::FingerDown(std::int32_t fingerId, Vec2 position) {
  if (Valid("press", fingerId, position)) Push(fingerId, Kind::Down, position);
}

void InputFeed::FingerMoved(std::int32_t fingerId, Vec2 position) {
  if (Valid("move", fingerId, position)) Push(fingerId, Kind::Move, position);
}

void InputFeed::FingerUp(std::int32_t fingerId, Vec2 position) {
  if (Valid("release", fingerId, position)) Push(fingerId, Kind::Up, position);
}

void InputFeed::FingerCancelled(std::int32_t fingerId) {
  if (Valid("cancel", fingerId, {})) Push(fingerId, Kind::Cancel, {});
}

}  // namespace platform

PLATFORM_RESET_HOOK(platform::Input::Reset);
