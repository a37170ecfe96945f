/*
 * Runs a pooled skill object from summon to return. Creation finds the beams, the projectile and,
 * for a storm, the clone model. A summon goes through ReuseObj, which binds the attacker and
 * undoes what the last use left behind. The clip then calls the event methods, which start
 * routines that grow beams or move the projectile in game time, set up clones, or strike through
 * the bound character. ForceReturn ends the use early and hands the object back to the pool.
 */
#include "battle/att_obj_anim_event.h"

#include <algorithm>
#include <cmath>

#include "battle/anim_event_args.h"
#include "battle/char_controller.h"
#include "core/util.h"
#include "fx/object_pool_controller.h"
#include "fx/pooled_instance.h"
#include "platform/assets/material.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"

using platform::Animator;
using platform::NextFrame;
using platform::Object;
using platform::Quat;
using platform::Routine;
using platform::Time;
using platform::Vec3;

PLATFORM_REGISTER_COMPONENT(AttObjAnimEvent)

namespace {
constexpr const char* kClonePrefab = "Prefabs/Characters/Heroes/12001";
constexpr const char* kCloneController = "Animators/CharacterClone";
constexpr const char* kCloneMaterial = "Materials/LightMaterial";
}  // namespace

void AttObjAnimEvent::VisitFields(platform::FieldVisitor& v) {
  CharAnimEvent::VisitFields(v);
  v.Field("clones", clones);
}

void AttObjAnimEvent::DeclareMethods(platform::MethodTable& m) {
  CharAnimEvent::DeclareMethods(m);
  m.Method("ObjAttackBackCam", &AttObjAnimEvent::ObjAttackBackCam)
      .Method("ObjSpecialAttHit", &AttObjAnimEvent::ObjSpecialAttHit)
      .Method("StartHitvision", &AttObjAnimEvent::StartHitvision)
      .Method("StartGamehameha", &AttObjAnimEvent::StartGamehameha)
      .Method("ThrowWonkiok", &AttObjAnimEvent::ThrowWonkiok)
      .Method("SetPunchStorm", &AttObjAnimEvent::SetPunchStorm)
      .Method("StormNextMove", &AttObjAnimEvent::StormNextMove)
      .Method("StormAllMove", &AttObjAnimEvent::StormAllMove)
      .Method("MonkeyStomp", &AttObjAnimEvent::MonkeyStomp)
      .Method("DebugCode", &AttObjAnimEvent::DebugCode)
      .Method("ForceReturn", &AttObjAnimEvent::ForceReturn);
}

// ---------------------------------------------------------------- life of an object

void AttObjAnimEvent::OnCreate() {
  ObjAnim = object()->GetComponent<Animator>();
  lines.clear();
  for (auto* line : object()->GetComponentsInChildren<platform::LineRenderer>(true)) lines.emplace_back(line);
  // The name is tested once, at creation and before the rename below; a pooled copy keeps the
  // loaded model over its later uses.
  if (object()->name().find("99") != std::string::npos) {
    clonePrefab = platform::Resources::Load<platform::Template>(kClonePrefab);
    if (clonePrefab) {
      object()->SetName(clonePrefab->name() + " clone");
    } else {
      platform::Log::Warning("{}: no clone model \"{}\"; the storm makes no clones", object()->name(), kClonePrefab);
    }
  }
  if (!lines.empty()) startWidth = lines.front()->startWidth;
  if (platform::Transform* p = transform().Find("Projectile")) {
    projectile = p->object();
    // Throw moves the child away, so ReuseObj needs this position to put it back. The child stays
    // hidden until the first summon.
    localLocProjectile = p->localPosition();
    p->object()->SetActive(false);
  }
}

// Undoes what an interrupted use can leave: a rotation from aiming, a width caught in mid pulse,
// grown beams and a projectile away from its place. All beams get the width that was read from the
// first one.
void AttObjAnimEvent::ReuseObj(CharController* charController) {
  character = charController;
  transform().SetRotation(Quat::Identity());
  if (!anim && charController) anim = charController->anim;
  for (auto& h : lines)
    if (auto* line = h.get()) line->startWidth = startWidth;
  CollapseBeams();
  if (Object* p = projectile.get()) {
    p->transform().SetLocalPosition(localLocProjectile);
    p->SetActive(true);
  }
}

void AttObjAnimEvent::ForceReturn() {
  // The copy's lifetime wait is stopped before the return; left running, it could send the copy
  // back again in the middle of a later use.
  if (auto* pooled = object()->GetComponent<PooledInstance>()) pooled->StopAllRoutines();
  ObjectPoolController::ReturnInstance(object());
}

void AttObjAnimEvent::ReturnAllOut() {
  for (AttObjAnimEvent* skill : Object::FindAllOfType<AttObjAnimEvent>()) {
    platform::Handle<AttObjAnimEvent> h(skill);
    if (h && h->object()->activeInHierarchy()) h->ForceReturn();
  }
}

// Puts the end point on the start point, giving length zero. The beam routines add to the current
// end, so a beam has to be collapsed before it grows again.
void AttObjAnimEvent::CollapseBeams() {
  for (auto& h : lines)
    if (auto* line = h.get()) line->SetPosition(1, line->GetPosition(0));
}

void AttObjAnimEvent::LookAtEnemy() {
  CharController* own = character.get();
  if (own && own->enemy) transform().LookAt(own->enemy->MidlePos());
}

// ---------------------------------------------------------------- hits

void AttObjAnimEvent::ObjAttackBackCam(const std::string& arg) {
  ObjectAttack(arg);
  DelayedBackCamera(0.5f);
}

void AttObjAnimEvent::ObjSpecialAttHit(const std::string& arg) {
  // A copy nobody summoned (the effects warm-up, a skill effect) has no one to hit for.
  if (!IsBound() || !character->enemy) return;
  // Both fields are read before the test, so a text with a bad number and no type logs both
  // problems.
  AnimEventArgs a("ObjSpecialAttHit", arg);
  auto dmg = a.Int(0);
  auto type = a.Text(1);
  if (!dmg || !type) return;
  const Vec3 e = character->enemy->transform().position();
  Vec3 point;
  // For an enemy at x = 2, y = 0 the hit lands between x 1.5 and 2.5 and between y 0 and 1.5, at
  // the enemy's own z.
  point.x = platform::Random::Range(e.x - 0.5f, e.x + 0.5f);
  point.y = platform::Random::Range(e.y, e.y + 1.5f);
  point.z = e.z;
  character->HitEnemy(point, static_cast<float>(*dmg), *type);
}

// ---------------------------------------------------------------- beams

void AttObjAnimEvent::StartHitvision() { StartRoutine(Laser(kLaserDelay)); }

Routine AttObjAnimEvent::Laser(float delay) {
  float time = 0;
  co_await platform::WaitSeconds(delay);
  LookAtEnemy();
  // The laser follows the enemy for the first 0.3 s and then keeps its heading for the rest of the
  // 1.5 s of growth.
  while (time < kBeamSeconds) {
    time += Time::deltaTime();
    // The added length is itself proportional to the time run, so the beam speeds up: a step adds
    // 2 units at 0.5 s and 4 at 1 s.
    for (auto& h : lines)
      if (auto* line = h.get()) line->SetPosition(1, line->GetPosition(1) + Vec3{time * 4, 0, 0});
    if (time < kAimSeconds) LookAtEnemy();
    co_await NextFrame{};
  }
  CollapseBeams();
}

void AttObjAnimEvent::StartGamehameha() { StartRoutine(PulseLaser()); }

Routine AttObjAnimEvent::PulseLaser() {
  float time = 0;
  transform().SetRotation(Quat::Identity());
  while (time < kBeamSeconds) {
    time += Time::deltaTime();
    // Dividing the sine by 20 keeps the factor between 0.95 and 1.05, so a width of 2 swings
    // between 1.9 and 2.1. It is applied to the stored width, not the current one, so the swings
    // do not add up.
    const float pulse = std::sin(Time::time() * 20) / 20 + 1;
    for (auto& h : lines) {
      if (auto* line = h.get()) {
        line->startWidth = startWidth * pulse;
        line->SetPosition(1, line->GetPosition(1) + Vec3{time * 10, 0, 0});
      }
    }
    co_await NextFrame{};
  }
  for (auto& h : lines)
    if (auto* line = h.get()) line->startWidth = startWidth;
  CollapseBeams();
}

// ---------------------------------------------------------------- projectile

void AttObjAnimEvent::ThrowWonkiok() {
  CharController* own = character.get();
  if (!projectile || !own || !own->enemy) return;
  // The target is fixed here: an enemy that moves during the flight does not bend the path.
  StartRoutine(Throw(own->enemy->MidlePos()));
}

Routine AttObjAnimEvent::Throw(Vec3 target) {
  const Vec3 from = projectile->transform().position();
  float time = 0;
  while (time < kThrowSeconds) {
    time += Time::deltaTime();
    // When the 0.7 s are up the share is about 0.84, so the projectile stops short of the target;
    // the cap matters only when a long frame carries time past 0.83 s.
    if (Object* p = projectile.get()) p->transform().SetPosition(from + (target - from) * std::min(1.0f, time * 1.2f));
    co_await NextFrame{};
  }
}

// ---------------------------------------------------------------- clone storm

void AttObjAnimEvent::SetPunchStorm() {
  // The child count bounds the search: with 5 children Pos01 to Pos05 are tried, and a missing
  // number is passed over.
  const int count = transform().childCount();
  for (int n = 1; n <= count; ++n)
    if (platform::Transform* pos = transform().Find("Pos" + Util::GetTwoDigits(n))) posObjects.emplace_back(pos->object());
  // Clones set by a designer or made by an earlier call are kept as they are.
  if (!clones.empty()) return;
  // Without a clone model there is nothing to copy: no clones, rather than clones of nothing.
  if (!clonePrefab) return;

  auto material = platform::Resources::Load<platform::Material>(kCloneMaterial);
  auto controller = platform::Resources::Load<platform::AnimatorController>(kCloneController);
  for (auto& node : posObjects) {
    Object* at = node.get();
    if (!at) continue;
    Object* clone = ObjectPoolController::GetInstance(clonePrefab, at->transform().position(), Quat::Identity(), at);
    if (!clone) continue;
    Animator* cloneAnim = clone->GetComponent<Animator>();
    if (!cloneAnim) cloneAnim = clone->GetComponentInChildren<Animator>(true);
    if (cloneAnim) cloneAnim->SetController(controller);
    clone->transform().SetLocalEulerAngles(Vec3{0, -90, 0});
    clones.emplace_back(clone);
  }
  for (auto& h : clones) {
    Object* clone = h.get();
    if (!clone) continue;
    // Every slot, and at least one, so that a renderer without materials glows too.
    for (auto* r : clone->GetComponentsInChildren<platform::Renderer>(true))
      r->SetMaterials(std::vector<std::shared_ptr<platform::Material>>(std::max<std::size_t>(1, r->materials.size()), material));
  }
}

// num counts the clone list from 1, so 3 means clones[2]. A number outside the list does nothing,
// so a storm without clones ignores its moves.
void AttObjAnimEvent::StormNextMove(std::int32_t num) {
  if (num < 1 || num > static_cast<std::int32_t>(clones.size())) return;
  if (Object* clone = clones[static_cast<std::size_t>(num - 1)].get())
    if (auto* a = clone->GetComponentInChildren<Animator>(true)) a->SetTrigger("07");
}

void AttObjAnimEvent::StormAllMove() {
  for (std::int32_t n = 1; n <= static_cast<std::int32_t>(clones.size()); ++n) StormNextMove(n);
}

// Empty, yet registered in DeclareMethods, so a clip that names it finds a method and nothing
// happens.
void AttObjAnimEvent::MonkeyStomp() {}

void AttObjAnimEvent::DebugCode() { platform::Log::Info("Debugs here]" + object()->name()); }
