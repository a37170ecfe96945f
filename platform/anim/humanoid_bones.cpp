/*
 * Translates between bone values and their names, and resolves a bone to its bound object by
 * comparing names, so a misspelt binding is never matched.
 */
#include "platform/anim/humanoid_bones.h"

#include <array>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

PLATFORM_REGISTER_COMPONENT(HumanoidBones)

namespace {
// Indexed by the HumanBone value, so the order must match the enumerators: RightFoot is 4 and
// gives "RightFoot".
constexpr std::array<const char*, 9> kNames = {
    "Head", "LeftLowerArm", "RightLowerArm", "LeftFoot", "RightFoot",
    "LeftHand", "RightHand", "UpperChest", "RightThumbProximal",
};
}  // namespace

const char* HumanBoneName(HumanBone bone) {
  auto i = static_cast<std::size_t>(bone);
  return i < kNames.size() ? kNames[i] : "";
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<HumanBone>(i);
  return std::nullopt;
}

// The first binding with the name decides, even when its target is null; later duplicates aren't
// tried.
Object* HumanoidBones::Find(HumanBone bone) const {
  std::string_view name = HumanBoneName(bone);
  for (const auto& b : bones)
    if (b.bone == name) return b.target.get();
  return nullptr;
}

void HumanoidBones::OnCreate() {
  for (const auto& b : bones)
    if (!HumanBoneFromName(b.bone))
      Log::Warning("HumanoidBones on \"{}\": unknown bone name \"{}\"", object()->name(), b.bone);
}

}  // namespace platform
