// An animation clip: a length, a loop flag, named events at chosen times and optional curves
// that move, rotate or scale a child of the animated object, show or hide it, or tint or fade
// its graphic. Clips are resources by path ("Animations/Hero/Attack01"), shared by every
// animator that plays them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/call_arg.h"
#include "platform/core/math.h"
#include "platform/core/resource.h"

namespace platform {

// A named call at a point of the clip.
struct ClipEvent {
  float time = 0;              // seconds from the clip's start, 0 … length; 0 fires on entry
  std::string handler;         // the method called on the animated object's components (method_table.h)
  CallArg arg;                 // at most one argument
  // Set once the "no handler" / "argument of another kind" warning was logged for this event.
  mutable bool reportedUnhandled = false;
  mutable bool reportedMismatch = false;
};

enum class CurveProperty : std::uint8_t {
  Position,  // local position
  Rotation,  // local Euler angles in degrees
  Scale,     // local scale
  Active,    // the child's own active flag: shown while the value is above 0.5; steps, never blends
  Color,     // the colour of the child's graphic (image or text), r g b a
  Alpha,     // only the alpha of the child's graphic, 0 … 1; its r g b stay
};

// Values per property: x y z (position, rotation, scale), r g b a (colour), or one number in
// the first place (active, alpha).
using CurveValue = std::array<float, 4>;

struct CurveKey {
  float time = 0;      // seconds from the clip's start; keys are in ascending time
  CurveValue value{};  // the property's value at that time
};

// One property of one child, interpolated linearly between keys (stepped for Active) and held
// before the first and after the last.
struct ClipCurve {
  std::string path;            // child path below the animated object ("PosAnim"); never the object itself
  CurveProperty property = CurveProperty::Position;
  std::vector<CurveKey> keys;  // at least one
  mutable bool reportedMissing = false;  // the "no such child" (or "no graphic") warning was logged

  CurveValue Sample(float time) const;
  // The first three values as a vector (position, rotation, scale).
  static Vec3 AsVec3(const CurveValue& v) { return {v[0], v[1], v[2]}; }
};

class AnimationClip : public Resource {
 public:
  float length = 0;                // seconds; 0 only for a clip that does not loop
  bool loop = false;               // a state playing it wraps at its end (unless the state says otherwise)
  std::vector<ClipEvent> events;   // in time order (SortEvents keeps ties in authored order)
  std::vector<ClipCurve> curves;

  // Puts the events in time order; call after building a clip in code.
  void SortEvents();
};

}  // namespace platform
