#include "battle/anim_event_peers.h"

#include "battle/action_cam.h"
#include "battle/att_obj_anim_event.h"
#include "platform/core/object.h"

namespace AnimEventPeers {

namespace {
ActionCam* Rig() { return ActionCam::mCam.get(); }
AttObjAnimEvent* SkillOf(platform::Object* o) { return o ? o->GetComponent<AttObjAnimEvent>() : nullptr; }
}  // namespace

void Shake() {
  if (ActionCam* cam = Rig()) cam->Shake();
}
void ShakeBig() {
  if (ActionCam* cam = Rig()) cam->ShakeBig();
}
void ZoomInCamera(platform::Vec3 centerPos, float speed) {
  if (ActionCam* cam = Rig()) cam->ZoomInCamera(centerPos, speed);
}
void ZoomOutCamera(platform::Vec3 centerPos) {
  if (ActionCam* cam = Rig()) cam->ZoomOutCamera(centerPos);
}
void BackToInitPos() {
  if (ActionCam* cam = Rig()) cam->BackToInitPos();
}
void BackToNormalAngle() {
  if (ActionCam* cam = Rig()) cam->BackToNormalAngle();
}

void ReuseSkillObject(platform::Object* skillObject, CharController* owner) {
  if (AttObjAnimEvent* skill = SkillOf(skillObject)) skill->ReuseObj(owner);
}
void ForceReturnSkillObject(platform::Object* skillObject) {
  if (AttObjAnimEvent* skill = SkillOf(skillObject)) skill->ForceReturn();
}

}  // namespace AnimEventPeers
