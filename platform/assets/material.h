// Materials ("Materials/..." files of kind "material"): a name, a colour and a texture path.
// On a mesh stand-in the colour tints the mesh's own colour, or, with `replacesColor`, is the
// whole look (a swapped-in glow shows the same on every part).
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
  bool replacesColor = false;  // mesh stand-ins are drawn in `color` alone, their own colour unused

  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("color", color);
    v.Field("texture", texture);
    v.Field("replacesColor", replacesColor);
  }
};

}  // namespace platform
