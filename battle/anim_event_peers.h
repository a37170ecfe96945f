// Where the animation-event receivers reach the skill attack objects. Each call does nothing
// when the copy has no skill receiver.
#pragma once

class CharController;
namespace platform {
class Object;
}

namespace AnimEventPeers {

// A summoned copy learns its owner before its clip starts.
void ReuseSkillObject(platform::Object* skillObject, CharController* owner);
// Sends a summoned copy back to the pool through its skill receiver.
void ForceReturnSkillObject(platform::Object* skillObject);

}  // namespace AnimEventPeers
