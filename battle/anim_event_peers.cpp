/*
 * Forwards a summon or a forced return to the skill receiver on an object; a null object or one
 * without the receiver is passed over silently.
 */
#include "battle/anim_event_peers.h"

#include "battle/att_obj_anim_event.h"
#include "platform/core/object.h"

namespace AnimEventPeers {

namespace {
AttObjAnimEvent* SkillOf(platform::Object* o) { return o ? o->GetComponent<AttObjAnimEvent>() : nullptr; }
}  // namespace

void ReuseSkillObject(platform::Object* skillObject, CharController* owner) {
  if (AttObjAnimEvent* skill = SkillOf(skillObject)) skill->ReuseObj(owner);
}
void ForceReturnSkillObject(platform::Object* skillObject) {
  if (AttObjAnimEvent* skill = SkillOf(skillObject)) skill->ForceReturn();
}

}  // namespace AnimEventPeers
