// Materials ("Materials/..." files of kind "material"): a name, a colour and a texture path.
#pragma once

#include <string>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/resource.h"

namespace platform {

class Material : public Resource {
 public:
  std::string name;       // defaults to the file's name
  Color color;            // tint, white by default
  std::string texture;    // a resource path of the texture, "" for none

  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("color", color);
    v.Field("texture", texture);
  }
};

}  // namespace platform
