// An object's place: local position, rotation and scale relative to its parent, and the world
// pose they add up to. The hierarchy itself (parent, ordered children) lives on the Object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

class Object;

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}

  Object* object() const { return owner_; }

  // --- local pose
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; Touch(); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

  // --- world pose
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  // The world scale, ignoring skew from rotated parents.
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

  Vec3 TransformPoint(Vec3 local) const;
  // TransformPoint for drawing: the same steps up the parents, leaving out those that move no
  // point (no rotation, unit scale), so that its results differ from TransformPoint's at most in
  // the sign of a zero. Game code keeps TransformPoint and position(), whose bits it relies on.
  Vec3 TransformPointForDrawing(Vec3 local) const;
  // The same for many points at once (the corners of a shape): one walk up the parents, each
  // point through the very steps it would take alone.
  void TransformPointsForDrawing(Vec3* points, std::size_t count) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  // Turns the world rotation so that forward (+z) points at `target` with up near `worldUp`;
  // a target at the object's own position leaves the rotation as it is.
  void LookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});

  // --- hierarchy (forwarded to the object)
  Transform* parent() const;
  // Re-parents; by default the world pose is kept. nullptr moves the object to its scene's root.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by name path ("Reward/GoldCnt"), inactive ones included; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;

  // Bumped on every change of this transform's local pose or parent.
  std::uint64_t version() const { return version_; }
  // Bumped on any transform change anywhere (cheap "did anything move" checks).
  static std::uint64_t GlobalVersion();

  // --- kept values
  // The world pose is worked out once and kept until this transform or an ancestor changes.
  // A component may keep one value of its own derived from this transform and its ancestors
  // (the UI rectangle): it is current while derivedValid() holds.
  bool derivedValid() const { return (cached_ & kDerived) != 0; }
  // A number that stays the same while this transform's world pose stands: the next change of
  // it or an ancestor drops it with the kept pose, and the number asked for after that is new.
  // Renderers reuse what they worked out from the pose while it holds.
  std::uint64_t worldPoseStamp() const;
  void SetDerivedValid() const { MarkCached(kDerived); }
  // Something this object's derived value depends on changed (the rectangle's own fields): drops
  // the kept values here and below, and marks the subtree changed.
  void DerivedChanged();

  // --- change tracking, for one reader (the UI layout)
  // True when this object or a descendant changed since the last ClearSubtreeChanged here:
  // pose, parent, sibling order, activation, components added, removed or switched.
  bool subtreeChanged() const { return subtreeChanged_; }
  // True when this object itself changed (not only a descendant) since then.
  bool changedHere() const { return changedHere_; }
  void ClearSubtreeChanged();
  // Marks this object changed, and its ancestors as holding a change.
  void MarkChanged();

 private:
  friend class Object;
  enum : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kDerived = 8, kStamp = 16 };
  enum : std::uint8_t { kScaled = 1, kTurned = 2 };

  void Touch();
  void MarkCached(std::uint8_t what) const;
  void DropCached();

  Object* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable std::uint64_t poseStamp_ = 0;
  std::uint8_t drawnSteps_ = 0;         // kScaled, kTurned: the local steps that move a point
  mutable std::uint8_t cached_ = 0;     // which kept values are current
  mutable bool cachedBelow_ = false;    // this object or a descendant keeps a value
  bool subtreeChanged_ = false;
  bool changedHere_ = false;
};

}  // namespace platform
