// The receiver on a skill attack object: a pooled "Prefabs/Skills/SkillNN" copy that a special
// attack summons at an attack point of the attacker's model. The object's own clip (picked by
// "skillNum", started by "activate") calls the events below: a laser that tracks the enemy, a
// pulsing laser, a thrown projectile, a storm of glowing hero clones and hits scattered around
// the enemy. It takes every model event too; its bone codes name the owner's bones and its hits
// come from the owner.
//
// Left as designers make them: line renderers under the object are the beams (a beam grows
// along its own +x from point 0 to point 1); a child "Projectile" is the thrown object; the
// storm's position nodes are the children "Pos01", "Pos02"...; an object whose name contains
// "99" is a storm and copies hero 12001's model for its clones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/char_anim_event.h"
#include "platform/anim/animator.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/line_renderer.h"

class CharController;

class AttObjAnimEvent : public CharAnimEvent {
  PLATFORM_COMPONENT(AttObjAnimEvent)

 public:
  // --- fields, in declaration order
  platform::Handle<platform::Animator> ObjAnim;              // the object's own animator
  std::shared_ptr<platform::Template> clonePrefab;           // a storm's clone model, hero 12001
  platform::Handle<platform::Object> projectile;             // the child "Projectile", if any
  platform::Vec3 localLocProjectile{};                       // its local position at creation
  std::vector<platform::Handle<platform::Object>> posObjects;  // the storm's position nodes
  std::vector<platform::Handle<platform::Object>> clones;      // the storm's clones (designers may set some)
  std::vector<platform::Handle<platform::LineRenderer>> lines; // every beam under the object
  float startWidth = 1;                                      // the first beam's start width at creation

  // --- called by the summon and by a reset
  // Binds the object to the attacker that summoned it and collapses its beams, before its clip.
  void ReuseObj(CharController* charController);
  // Back to the pool at once; its lifetime wait and every routine end.
  void ForceReturn();
  // A stage reset: every skill object that is out goes back, so none lands a hit on the next stage.
  static void ReturnAllOut();

  // --- clip events of the object (no callers in code)
  void ObjAttackBackCam(const std::string& arg);  // dmg|type: a hit from here, camera home 0.5 s later
  void ObjSpecialAttHit(const std::string& arg);  // dmg|type: a hit at a random point on the enemy
  void StartHitvision();                          // laser after 0.6 s
  void StartGamehameha();                         // pulsing laser
  void ThrowWonkiok();                            // the projectile flies most of the way
  void SetPunchStorm();                           // the clone storm
  void StormNextMove(std::int32_t num);           // clone num (1-based) punches
  void StormAllMove();                            // every clone punches
  void MonkeyStomp();                             // nothing
  void DebugCode();

  // --- the rules as numbers
  // The laser's delay, growth span and aim window, in seconds of game time.
  static constexpr float kLaserDelay = 0.6f;
  static constexpr float kBeamSeconds = 1.5f;
  static constexpr float kAimSeconds = 0.3f;
  static constexpr float kThrowSeconds = 0.7f;

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  void OnCreate() override;
  // A skill object does none of a model receiver's start work: no templates, no renderers.
  void OnStart() override {}

 private:
  platform::Routine Laser(float delay);
  platform::Routine PulseLaser();
  platform::Routine Throw(platform::Vec3 target);
  void LookAtEnemy();
  void CollapseBeams();
};
