/*
 * Passes clip events on to the model and the camera. Each pose method sends a three-letter code
 * through SetCharAnim to CharController::SetAnim, which turns it into animator triggers, so a clip
 * that moves the body can also pick the model's pose. The shakes go straight to the shared
 * ActionCam. CharController::SetTmpChar calls InitPosAnimEvent to bind the controller.
 */
#include "battle/char_pos_anim_event.h"

#include "battle/action_cam.h"
#include "battle/char_controller.h"
#include "battle/stage_controller.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

PLATFORM_REGISTER_COMPONENT(CharPosAnimEvent)

void CharPosAnimEvent::VisitFields(platform::FieldVisitor& v) { v.Field("charController", charController); }

void CharPosAnimEvent::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("CamShake", &CharPosAnimEvent::CamShake)
      .Method("CamShakeBig", &CharPosAnimEvent::CamShakeBig)
      .Method("HitGround", &CharPosAnimEvent::HitGround)
      .Method("SetIdle", &CharPosAnimEvent::SetIdle)
      .Method("SetRun", &CharPosAnimEvent::SetRun)
      .Method("SetFly", &CharPosAnimEvent::SetFly)
      .Method("SetFloat", &CharPosAnimEvent::SetFloat)
      .Method("SetDown", &CharPosAnimEvent::SetDown)
      .Method("SetForceDown", &CharPosAnimEvent::SetForceDown)
      .Method("SetForceDownBack", &CharPosAnimEvent::SetForceDownBack)
      .Method("SetBoundDown", &CharPosAnimEvent::SetBoundDown)
      .Method("SetBoundDownBack", &CharPosAnimEvent::SetBoundDownBack)
      .Method("SetNext", &CharPosAnimEvent::SetNext);
}

// Looks on its own object, so both components must sit together. Without a CharController there,
// the pose events do nothing.
void CharPosAnimEvent::InitPosAnimEvent() { charController = object()->GetComponent<CharController>(); }

void CharPosAnimEvent::SetCharAnim(const std::string& code) {
  // Poses are held back until the game has begun; the camera shakes do not pass through this
  // check.
  if (StageController::IsBeforeGame()) return;
  if (CharController* c = charController.get()) c->SetAnim(code);
}

void CharPosAnimEvent::CamShake() {
  // The camera is looked up at each event, and with none present the shake is skipped.
  if (ActionCam* cam = ActionCam::mCam.get()) cam->Shake();
}
void CharPosAnimEvent::CamShakeBig() {
  if (ActionCam* cam = ActionCam::mCam.get()) cam->ShakeBig();
}
void CharPosAnimEvent::HitGround() {}
void CharPosAnimEvent::SetIdle() { SetCharAnim("IDL"); }
void CharPosAnimEvent::SetRun() { SetCharAnim("RUN"); }
void CharPosAnimEvent::SetFly() { SetCharAnim("FLY"); }
// Plays as a "hit" with actIdx 4, an index that SetHitAnim's random draw of 0 to 3 does not reach.
void CharPosAnimEvent::SetFloat() { SetCharAnim("FLT"); }
void CharPosAnimEvent::SetDown() { SetCharAnim("DWN"); }
void CharPosAnimEvent::SetForceDown() { SetCharAnim("DFC"); }
void CharPosAnimEvent::SetForceDownBack() { SetCharAnim("DFB"); }
void CharPosAnimEvent::SetBoundDown() { SetCharAnim("DBD"); }
void CharPosAnimEvent::SetBoundDownBack() { SetCharAnim("DBB"); }
void CharPosAnimEvent::SetNext() { SetCharAnim("NXT"); }
