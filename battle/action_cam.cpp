/*
 * Moves and shakes the battle camera rig. One frame after its start the rig records its pose and
 * field of view, and the zooms derive their targets from that record. A move writes the shared
 * target and starts a routine that eases toward it, while shakes and angles go to the animator as
 * triggers. A stage reset stops the routines and restores the record.
 */
#include "battle/action_cam.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/time.h"

using platform::NextFrame;
using platform::Routine;
using platform::Time;
using platform::Vec3;

PLATFORM_REGISTER_COMPONENT(ActionCam)

platform::Handle<ActionCam> ActionCam::mCam;

void ActionCam::ResetStatics() { mCam.Reset(); }

PLATFORM_RESET_HOOK(ActionCam::ResetStatics);

void ActionCam::VisitFields(platform::FieldVisitor& v) {
  v.Field("mainCam", mainCam);
  v.Field("particleCam", particleCam);
}

void ActionCam::OnCreate() { platform::ClaimKeptInstance(mCam, this); }

// A destroyed rig gives the slot up, so the rig of a reloaded scene is not taken for a second copy.
void ActionCam::OnDestroy() { platform::ReleaseKeptInstance(mCam, this); }

void ActionCam::OnStart() { StartRoutine(StoreInitPose()); }

// The pose fields keep their defaults until this resumes, so ready_ is set last, once a reset has
// a real pose to return to.
Routine ActionCam::StoreInitPose() {
  co_await NextFrame{};
  initPos = transform().position();
  camAnim = object()->GetComponent<platform::Animator>();
  initFov = mainCam ? mainCam->fieldOfView : 0.0f;
  targetPos = initPos;
  targetFov = initFov;
  ready_ = true;
}

// ---------------------------------------------------------------- shakes and angles

void ActionCam::Shake() {
  if (!camAnim) return;
  // The index goes in before the trigger, so the shake that starts reads the new one; the values
  // are 0 to 3.
  camAnim->SetInteger("actIdx", platform::Random::Range(0, 4));
  camAnim->SetTrigger("shake");
}

void ActionCam::ShakeBig() {
  if (!camAnim) return;
  camAnim->SetInteger("actIdx", platform::Random::Range(0, 3));
  camAnim->SetTrigger("shakeBig");
}

void ActionCam::BackToNormalAngle() { Trigger("basic"); }

void ActionCam::Trigger(const char* name) {
  if (camAnim) camAnim->SetTrigger(name);
}

// ---------------------------------------------------------------- eased moves

void ActionCam::ZoomInCamera(Vec3 centerPos, float speed) {
  targetPos = centerPos;
  // With a first field of view of 60 degrees this narrows to 51; ZoomOutCamera widens to 69.
  targetFov = initFov * 0.85f;
  StartRoutine(MoveCam(speed));
}

void ActionCam::ZoomOutCamera(Vec3 centerPos) {
  platform::Log::Info(fmt::format("Init fov : {}", initFov));
  targetPos = centerPos;
  targetFov = initFov * 1.15f;
  StartRoutine(MoveCam(2));
  Trigger("lookDown");
}

void ActionCam::BackToInitPos() {
  targetPos = initPos;
  targetFov = initFov;
  StartRoutine(MoveCam(2));
}

// At l = 0.25 a speed of 2 gives 0.5, so half the way is done in the first quarter of the time; a
// speed of 1 is linear. The clamp catches the last step, where l runs past 1.
float ActionCam::MoveShare(float l, float speed) { return std::clamp(std::pow(l, 1.0f / speed), 0.0f, 1.0f); }

Routine ActionCam::MoveCam(float speed) {
  const Vec3 from = transform().position();
  const float f0 = mainCam ? mainCam->fieldOfView : targetFov;
  float l = 0;
  while (l < 1) {
    l += 2 * Time::unscaledDeltaTime();
    const float k = MoveShare(l, speed);
    SetFov(f0 + (targetFov - f0) * k);
    transform().SetPosition(from + (targetPos - from) * k);
    co_await NextFrame{};
  }
  transform().SetPosition(targetPos);
  SetFov(targetFov);
}

void ActionCam::SetFov(float fov) {
  if (mainCam) mainCam->fieldOfView = fov;
  if (particleCam) particleCam->fieldOfView = fov;
}

// ---------------------------------------------------------------- stage reset

void ActionCam::ResetCam() {
  // Leaving early also spares StoreInitPose, which StopAllRoutines would end before it had stored
  // the pose.
  if (!ready_) return;
  StopAllRoutines();
  targetPos = initPos;
  targetFov = initFov;
  transform().SetPosition(initPos);
  SetFov(initFov);
  if (camAnim) {
    // A trigger set but not yet consumed could otherwise still fire after the reset.
    for (const char* t : {"shake", "shakeBig", "lookDown"}) camAnim->ResetTrigger(t);
    camAnim->SetTrigger("basic");
  }
}
