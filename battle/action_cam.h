// The battle camera rig: one component on the object that carries the battle's main camera and
// the camera that draws the effects, which always share one field of view. The animation
// events move it: eased zooms toward a point of the action and back to the rig's first pose,
// and shakes and angle changes played by the rig's own animator. The eased moves run in real
// time, so slow motion does not stretch them.
//
// Called through the scene's one rig: `if (ActionCam* cam = ActionCam::mCam.get()) cam->Shake();`
#pragma once

#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/render/camera.h"

class ActionCam : public platform::Component {
  PLATFORM_COMPONENT(ActionCam)

 public:
  static platform::Handle<ActionCam> mCam;  // the scene's one rig

  platform::Handle<platform::Camera> mainCam;      // the battle's main camera (designer)
  platform::Handle<platform::Camera> particleCam;  // the camera drawing the effects (designer)
  platform::Vec3 initPos{};                        // the rig's world position one frame after it started
  float initFov = 0;                               // the main camera's field of view then (degrees)
  platform::Handle<platform::Animator> camAnim;    // "actIdx"; "shake", "shakeBig", "lookDown", "basic"
  platform::Vec3 targetPos{};                      // where the running eased moves go
  float targetFov = 0;                             // the field of view they go to

  // --- moves the animation events ask for
  // One of the four small shakes (or three big ones) of the rig's animator.
  void Shake();
  void ShakeBig();
  // Eases toward centerPos with a field of view of initFov × 0.85; a speed above 1 front-loads it.
  void ZoomInCamera(platform::Vec3 centerPos, float speed);
  // Eases toward centerPos with initFov × 1.15 at speed 2, and looks down.
  void ZoomOutCamera(platform::Vec3 centerPos);
  // Eases back to the first pose at speed 2.
  void BackToInitPos();
  // Back to the normal angle after a look down.
  void BackToNormalAngle();

  // A stage reset: every move stopped, the rig at its first pose at once, shakes and angles
  // cleared, so nothing of the last stage plays on into the next one.
  void ResetCam();

  // The share of an eased move done after l of its course (0 … 1): l^(1 / speed), clamped.
  static float MoveShare(float l, float speed);

  void VisitFields(platform::FieldVisitor& v) override;
  static void ResetStatics();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Routine StoreInitPose();
  // One eased move toward targetPos and targetFov, read afresh at every step: a newer zoom
  // redirects the moves still running. Lasts 0.5 s of real time.
  platform::Routine MoveCam(float speed);
  void SetFov(float fov);
  void Trigger(const char* name);

  bool ready_ = false;  // the first pose is stored
};
