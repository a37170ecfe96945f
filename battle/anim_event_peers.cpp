#include "battle/anim_event_peers.h"

namespace AnimEventPeers {

void Shake() {}
void ShakeBig() {}
void ZoomInCamera(platform::Vec3, float) {}
void ZoomOutCamera(platform::Vec3) {}
void BackToInitPos() {}
void BackToNormalAngle() {}

void ReuseSkillObject(platform::Object*, CharController*) {}
void ForceReturnSkillObject(platform::Object*) {}

}  // namespace AnimEventPeers
