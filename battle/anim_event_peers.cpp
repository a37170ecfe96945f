#include "battle/anim_event_peers.h"

namespace AnimEventPeers {

void ReuseSkillObject(platform::Object*, CharController*) {}
void ForceReturnSkillObject(platform::Object*) {}

}  // namespace AnimEventPeers
