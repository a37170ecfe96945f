// A call set in a scene file (a button's click): a target object, a method name and at most one
// argument, in the same form as a clip event:
//   {"target": {"ref": "GameController"}, "handler": "LoadScene", "string": "Stage01"}
// It reaches every component of the target whose method table (method_table.h) has the name.
#pragma once

#include <string>

#include "platform/core/call_arg.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"

namespace platform {

class Object;

struct PersistentCall {
  Handle<Object> target;
  std::string handler;  // the method called on the target's components
  CallArg arg;          // at most one argument

  void VisitFields(FieldVisitor& v);
  // Calls the method on every component of the target that has it; false (and a warning) when
  // the target is gone or nothing on it has the name.
  bool Invoke() const;
};

}  // namespace platform
