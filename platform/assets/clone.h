// Copies of templates and of live objects: a deep copy of the hierarchy and of every
// component's designer fields (their VisitFields declaration), with references that point
// inside the source remapped to the copy; references outside stay as they are.
//
// The copy's creation and enable steps run inside the call, in execution order, once the whole
// copy is built (or with the enclosing batch, e.g. during a scene load). An inactive source
// gives an inactive copy whose steps wait for its activation. Components must have a registered
// type name (PLATFORM_COMPONENT / PLATFORM_REGISTER_COMPONENT) to be copied.
#pragma once

#include "platform/core/math.h"

namespace platform {

class Object;
class Template;

// Under `parent` (the active scene's root when null), with the template's own local pose.
Object* Clone(const Template& source, Object* parent = nullptr);
// Under `parent`, at a world position and rotation.
Object* Clone(const Template& source, Vec3 position, Quat rotation, Object* parent = nullptr);

// Under `parent`, with the source's local pose, or with its world position and rotation when
// `keepWorldPose` (the local scale is copied either way). Null for a missing or dying source.
Object* Clone(Object* source, Object* parent = nullptr, bool keepWorldPose = false);
// Under `parent`, at a world position and rotation.
Object* Clone(Object* source, Vec3 position, Quat rotation, Object* parent = nullptr);

}  // namespace platform
