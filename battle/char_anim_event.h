// The model clips' event receiver: sits on every character model root (hero and enemy) and
// turns the clips' named events into battle actions: hits from attack points of the skeleton,
// summoned skill objects, particles, slow motion, camera cues and the end of an attack.
//
// Text arguments are fields separated by "|" (see anim_event_args.h); codes compare exactly.
// Attack-point codes: "PL" own centre, "NM" the opponent's centre, "NMB" the opponent's object,
// "SCNM" this receiver's own object, "EY"/"LE"/"RE" the "EyeCenter" child of the head / left /
// right lower-arm bone, "LK"/"RK" the feet, "LP"/"RP"/"RPGP" the hands, "RA" the right lower
// arm, "UC" the upper chest, "RTH" the right thumb.
//
// A receiver that was never bound to a combatant (a copy of a skill effect, a clone from the
// pool) ignores hits, ends of hits and summons.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/renderer.h"

class CharController;

class CharAnimEvent : public platform::Component {
  PLATFORM_COMPONENT(CharAnimEvent)

 public:
  // --- fields, in declaration order
  platform::Handle<CharController> character;                    // the combatant this model belongs to
  platform::Handle<platform::Animator> anim;                     // the model's animator (bone lookup)
  std::vector<platform::Handle<platform::Renderer>> children;    // the model's renderers, collected at start
  std::map<std::string, std::shared_ptr<platform::Template>> skillPrefab;  // "Skill01"... loaded at start
  platform::Handle<platform::Object> sumAttObj;                  // the last skill object summoned

  // --- called by the combatants' set-up
  // Binds the receiver to the combatant two levels up (model → "PosAnim" → combatant) and to
  // the model's own animator.
  void InitCharAnimEvent();
  // Sends the last summoned skill object back when it is still out.
  void ResetSummonAttack();

  // --- shared with the skill objects
  // The node an attack-point code names, or nullptr.
  platform::Object* GetAttackPoint(const std::string& attType) const;
  // Where a hit from world point p lands on `enemy`: p itself when close to its centre, the
  // centre when p lies well beyond it, otherwise a point drawn near the centre.
  platform::Vec3 GetHitPosition(const CharController& enemy, platform::Vec3 p) const;
  // One hit on the opponent from `attackPoint` with a share `dmg` percent of the power.
  void HitEnemy(platform::Object* attackPoint, std::int32_t dmg, const std::string& attType);
  // Bound to a combatant (set by InitCharAnimEvent, or by the skill object's summon).
  bool IsBound() const;

  // --- clip events (no callers in code)
  void MeleeAttack(const std::string& arg);         // AP|dmg|type
  void ObjectAttack(const std::string& arg);        // dmg|type, from this receiver's own node
  void SummonAttObj(const std::string& arg);        // NN|AP
  void EndHit();
  void SpecialZoomOut(const std::string& arg);      // AP|sec
  void SpecialSlow(const std::string& arg);         // AP|idx
  void DelayedSpecialSlow(const std::string& arg);  // AP|idx
  void ShortSlow(const std::string& arg);           // argument not read
  void SlowTimeBackCamera(float sec);
  void DelayedBackCamera(float sec);
  void CamShakeBig();
  void PlayExtraParticle(const std::string& arg);   // AP|idx, attached to AP
  void PlayExtraParticleP(const std::string& arg);  // AP|idx, at AP's position
  void PlaySkillParticle(std::int32_t idx);
  void SetVisible();
  void SetInvisible();

  void VisitFields(platform::FieldVisitor& v) override;
  static void DeclareMethods(platform::MethodTable& m);

 protected:
  // Loads the skill templates (once) and collects the model's active renderers.
  void OnStart() override;

  platform::Routine DelayedCameraBack(float sec);
  platform::Routine DelayedSlowZoom(platform::Handle<platform::Object> node);
  platform::Routine ShortSlowRoutine(float factor);
  platform::Routine SlowTimeBackCameraRoutine(float sec);

 private:
  // The node of an attack-point field, or nullptr (logged) when the code names none.
  platform::Object* NodeOf(const char* event, const std::string& code) const;
  void ShowRenderers(bool visible);
};
