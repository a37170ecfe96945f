/*
 * Works out world poses from local ones on demand and keeps them until this transform or one above
 * it changes. Writes to the local pose end in Touch, which drops kept values down the subtree and
 * marks the change up to the root; reads such as position() climb the parents and keep the result.
 * Both walks stop early at flags, which works only while a kept value has cachedBelow_ set on its
 * whole path to the root, and a changed object has subtreeChanged_ set likewise.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <atomic>

#include "platform/core/four_points.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

namespace {
std::uint64_t g_globalVersion = 0;
// Shared by all transforms and raised before use, so a stamp handed out is at least 1 and a later
// pose gets a new one.
std::uint64_t g_lastPoseStamp = 0;

// An axis scaled to 0 can't be undone; it yields 0 instead of an infinity or NaN.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

std::uint64_t Transform::GlobalVersion() { return g_globalVersion; }

// Code that writes the local fields directly must call this afterwards, or drawing would go by
// stale drawnSteps_ and readers by stale kept poses.
void Transform::Touch() {
  // A factor of 1 changes no bit; a rotation without an axis adds only zeros.
  const Vec3 s = localScale_;
  const Quat q = localRotation_;
  drawnSteps_ = static_cast<std::uint8_t>((s.x != 1 || s.y != 1 || s.z != 1 ? kScaled : 0) |
                                          (q.x != 0 || q.y != 0 || q.z != 0 ? kTurned : 0));
  ++version_;
  ++g_globalVersion;
  DerivedChanged();
}

void Transform::DerivedChanged() {
  DropCached();
  MarkChanged();
}

// A kept value marks the path to the root, so that a change drops only what is kept below it.
void Transform::MarkCached(std::uint8_t what) const {
  cached_ |= what;
  for (const Transform* t = this; t && !t->cachedBelow_; t = t->parent()) t->cachedBelow_ = true;
}

void Transform::DropCached() {
  // A clear flag means nothing is kept from here down, so repeated moves of a subtree nobody reads
  // stop at this test.
  if (!cachedBelow_) return;
  cached_ = 0;
  cachedBelow_ = false;
  for (auto& c : owner_->children()) c->transform().DropCached();
}

void Transform::MarkChanged() {
  changedHere_ = true;
  subtreeChanged_ = true;
  // Starts at the parent even when this object was already marked: after re-parenting, its new
  // ancestors may not be.
  for (Transform* t = parent(); t && !t->subtreeChanged_; t = t->parent()) t->subtreeChanged_ = true;
}

void Transform::ClearSubtreeChanged() {
  if (!subtreeChanged_) return;
  subtreeChanged_ = false;
  changedHere_ = false;
  for (auto& c : owner_->children()) c->transform().ClearSubtreeChanged();
}

Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

std::uint64_t Transform::worldPoseStamp() const {
  if (!(cached_ & kStamp)) {
    poseStamp_ = ++g_lastPoseStamp;
    MarkCached(kStamp);
  }
  return poseStamp_;
}

Vec3 Transform::position() const {
  if (cached_ & kPosition) return worldPosition_;
  const Transform* p = parent();
  // Example: local (1, 0, 0) under an unturned root at (10, 0, 0) with scale 2 gives x = 10 + 2 *
  // 1 = 12. Only this level's result is kept, whereas rotation() and lossyScale() fill in each
  // ancestor's too.
  worldPosition_ = p ? p->TransformPoint(localPosition_) : localPosition_;
  MarkCached(kPosition);
  return worldPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  if (cached_ & kRotation) return worldRotation_;
  const Transform* p = parent();
  worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
  MarkCached(kRotation);
  return worldRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 to = target - position();
  if (to.Length() < 1e-5f) return;
  SetRotation(Quat::LookRotation(to, worldUp));
}

Vec3 Transform::lossyScale() const {
  if (cached_ & kScale) return worldScale_;
  const Transform* p = parent();
  worldScale_ = p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
  MarkCached(kScale);
  return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  const Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vec3 Transform::TransformPointForDrawing(Vec3 local) const {
  TransformPointsForDrawing(&local, 1);
  return local;
}

namespace {

// The steps of TransformPoint at one level, on four points.
inline void Step(FourPoints& p, Vec3 s, Quat q, Vec3 move, bool scaled, bool turned) {
  if (scaled) {
    p.x = s.x * p.x;
    p.y = s.y * p.y;
    p.z = s.z * p.z;
  }
  if (turned) {
    // q * p: t = cross(u, p) * 2, then p + t * w + cross(u, t), u being q's axis part.
    const Lanes tx = (q.y * p.z - q.z * p.y) * 2.0f;
    const Lanes ty = (q.z * p.x - q.x * p.z) * 2.0f;
    const Lanes tz = (q.x * p.y - q.y * p.x) * 2.0f;
    const Lanes x = (p.x + tx * q.w) + (q.y * tz - q.z * ty);
    const Lanes y = (p.y + ty * q.w) + (q.z * tx - q.x * tz);
    const Lanes z = (p.z + tz * q.w) + (q.x * ty - q.y * tx);
    p = {x, y, z};
  }
  p.x = move.x + p.x;
  p.y = move.y + p.y;
  p.z = move.z + p.z;
}

}  // namespace

void Transform::TransformPointsForDrawing(Vec3* points, std::size_t count) const {
  for (std::size_t first = 0; first < count; first += 4) {
    // Six points go as a group of four and one of two; n keeps loads and stores within the array.
    const std::size_t n = std::min<std::size_t>(count - first, 4);
    FourPoints p = LoadSome(points + first, n);
    for (const Transform* t = this; t; t = t->parent())
      Step(p, t->localScale_, t->localRotation_, t->localPosition_, t->drawnSteps_ & kScaled, t->drawnSteps_ & kTurned);
    StoreSome(p, points + first, n);
  }
}

// Undoes TransformPoint from the root down: the parent's steps first, then this level's move, turn
// and scale. With a root at x = 10 and scale 2, world x = 12 comes back as (12 - 10) / 2 = 1.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* up = parent();
  Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
  Vec3 d = localRotation_.Inverse() * (inParent - localPosition_);
  return {SafeDiv(d.x, localScale_.x), SafeDiv(d.y, localScale_.y), SafeDiv(d.z, localScale_.z)};
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  Object* np = newParent ? newParent->object() : nullptr;
  if (np == owner_->parent()) return;
  // Starts at the new parent itself, so an object can't become its own parent either; a cycle
  // would make the walks up the parents endless.
  for (Object* a = np; a; a = a->parent()) {
    if (a == owner_) {
      Log::Error("Cannot parent '{}' under its own descendant '{}'", owner_->name(), np->name());
      return;
    }
  }
  // Read before the object is relinked, while the old parents still define the world pose.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  owner_->SetParentInternal(np, -1);
  if (keepWorldPose) {
    const Transform* p = parent();
    if (p) {
      Vec3 ps = p->lossyScale();
      // World scale 6 under a parent of world scale 3 becomes local 2. The fields are set
      // directly, so the one Touch at the end covers them and the new parent.
      localScale_ = {SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)};
      localRotation_ = p->rotation().Inverse() * wr;
      localPosition_ = p->InverseTransformPoint(wp);
    } else {
      localScale_ = ws;
      localRotation_ = wr;
      localPosition_ = wp;
    }
  }
  Touch();
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& ch = owner_->children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[index]->transform();
}

int Transform::GetSiblingIndex() const { return owner_->IndexInSiblings(); }

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_->SiblingList();
  int from = owner_->IndexInSiblings();
  if (from < 0) return;
  int last = static_cast<int>(list.size()) - 1;
  if (index < 0) index = 0;
  if (index > last) index = last;
  if (index == from) return;
  auto moving = std::move(list[from]);
  list.erase(list.begin() + from);
  // index is the final place, counted after the removal: moving a in a, b, c, d to 2 leaves b, c,
  // d, then gives b, c, a, d.
  list.insert(list.begin() + index, std::move(moving));
  Object::HierarchyChanged();
  Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(owner_->SiblingList().size()) - 1); }

Transform* Transform::Find(std::string_view path) const {
  Object* o = owner_->Find(path);
  return o ? &o->transform() : nullptr;
}

// The walk starts at this object, so a transform counts as a child of itself; nullptr gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Object* o = owner_; o; o = o->parent())
    if (&o->transform() == other) return true;
  return false;
}

}  // namespace platform
