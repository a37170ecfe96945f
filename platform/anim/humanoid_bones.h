// Humanoid bone lookup: a model root maps bone names to the child objects that stand for them,
// so that clip events can name attack points on any skeleton.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_types.h"
#include "platform/core/fields.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace platform {


enum class HumanBone : std::uint8_t {
  Head,
  LeftLowerArm,
  RightLowerArm,
  LeftFoot,
  RightFoot,
  LeftHand,
  RightHand,
  UpperChest,
  RightThumbProximal,
};

// "Head", "LeftLowerArm"... exactly as the enumerators are spelled.
const char* HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);

// One entry of the map, as designers write it.
struct BoneBinding {
  std::string bone;        // a HumanBone name ("RightHand")
  Handle<Object> target;   // the child standing for that bone

  void VisitFields(FieldVisitor& v) {
    v.Field("bone", bone);
    v.Field("target", target);
  }
};

class HumanoidBones : public Component {
  PLATFORM_COMPONENT(HumanoidBones)

 public:
  std::vector<BoneBinding> bones;  // designers; unknown bone names are reported when first active

  // The child mapped to `bone`, or nullptr when unmapped or destroyed.
  Object* Find(HumanBone bone) const;

  void VisitFields(FieldVisitor& v) override { v.Field("bones", bones); }

 protected:
  void OnCreate() override;
};

}  // namespace platform
