// Where the animation-event receivers reach the battle camera rig and the skill attack objects.
// Each call does nothing when the scene has no rig, or the copy no skill receiver.
#pragma once

#include "platform/core/math.h"

class CharController;
namespace platform {
class Object;
}

namespace AnimEventPeers {

// --- the camera rig
void Shake();
void ShakeBig();
void ZoomInCamera(platform::Vec3 centerPos, float speed);
void ZoomOutCamera(platform::Vec3 centerPos);
void BackToInitPos();
void BackToNormalAngle();

// --- the skill attack object on a summoned copy
void ReuseSkillObject(platform::Object* skillObject, CharController* owner);
// Sends a summoned copy back to the pool through its skill receiver.
void ForceReturnSkillObject(platform::Object* skillObject);

}  // namespace AnimEventPeers
