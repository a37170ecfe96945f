/*
 * Carries out the events that character animation clips fire by name. Apart from ShortSlow,
 * handlers with a text argument split it through AnimEventArgs, stop if a required field is
 * missing, and look up any attack-point code as a scene node. Hits, summons and ends of hits act
 * through the bound character, so that has to be set first, and OnStart must have loaded the
 * templates before a summon can succeed. Slow motion and camera returns run as routines that share
 * one global time scale and the scene's one camera rig.
 */
#include "battle/char_anim_event.h"

#include <optional>

#include "battle/anim_event_args.h"
#include "battle/att_obj_anim_event.h"
#include "battle/action_cam.h"
#include "battle/char_controller.h"
#include "battle/stage_controller.h"
#include "core/skill_data.h"
#include "core/util.h"
#include "fx/object_pool_controller.h"
#include "fx/particle_player.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

using platform::HumanBone;
using platform::NextFrame;
using platform::Object;
using platform::Routine;
using platform::Time;
using platform::Vec3;
using platform::WaitRealSeconds;
using platform::WaitSeconds;

PLATFORM_REGISTER_COMPONENT(CharAnimEvent)

namespace {

// While a slow-motion routine holds a slow time scale: a routine cut short (its object
// deactivated, a model back in the pool) must not leave the battle slowed for good.
class SlowScale {
 public:
  explicit SlowScale(float scale) { Time::SetTimeScale(scale); }
  SlowScale(const SlowScale&) = delete;
  SlowScale& operator=(const SlowScale&) = delete;
  // Restores normal speed, 1, and not whatever scale was set before the slow motion began.
  ~SlowScale() {
    if (!done_) Time::SetTimeScale(1);
  }
  void Done() {
    Time::SetTimeScale(1);
    // Keeps the destructor from setting the scale a second time, over a value set elsewhere in the
    // meantime.
    done_ = true;
  }

 private:
  bool done_ = false;
};

struct PointCode {
  const char* code;
  HumanBone bone;
  bool eyeCenter;  // the bone's child "EyeCenter" rather than the bone
};
// Codes are compared whole, so "RP" and "RPGP" stay distinct although both give the right hand.
// "RE" and "RA" share a bone too, but "RE" takes its "EyeCenter" child.
constexpr PointCode kBoneCodes[] = {
    {"EY", HumanBone::Head, true},         {"LE", HumanBone::LeftLowerArm, true},
    {"RE", HumanBone::RightLowerArm, true}, {"LK", HumanBone::LeftFoot, false},
    {"RK", HumanBone::RightFoot, false},   {"LP", HumanBone::LeftHand, false},
    {"RP", HumanBone::RightHand, false},   {"RPGP", HumanBone::RightHand, false},
    {"RA", HumanBone::RightLowerArm, false}, {"UC", HumanBone::UpperChest, false},
    {"RTH", HumanBone::RightThumbProximal, false},
};

// Both zoom offsets are added to a node's world position, so they do not turn with the character.
constexpr Vec3 kZoomOutOffset{0, 0.2f, -0.5f};
constexpr Vec3 kZoomInOffset{0, -1, 0};
constexpr float kShortSlowFactor = 0.3f;

// The scene's camera rig, or nullptr (a scene without one keeps its camera still).
ActionCam* Cam() { return ActionCam::mCam.get(); }

bool BattleHalted() { return StageController::IsGameOver() || StageController::IsBeforeGame(); }

}  // namespace

// skillPrefab is not among the visited fields; OnStart fills it.
void CharAnimEvent::VisitFields(platform::FieldVisitor& v) {
  v.Field("character", character);
  v.Field("anim", anim);
  v.Field("children", children);
  v.Field("sumAttObj", sumAttObj);
}

// The strings are the names the clips use, so renaming a C++ method must leave its string
// unchanged.
void CharAnimEvent::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  m.Method("MeleeAttack", &CharAnimEvent::MeleeAttack)
      .Method("ObjectAttack", &CharAnimEvent::ObjectAttack)
      .Method("SummonAttObj", &CharAnimEvent::SummonAttObj)
      .Method("EndHit", &CharAnimEvent::EndHit)
      .Method("SpecialZoomOut", &CharAnimEvent::SpecialZoomOut)
      .Method("SpecialSlow", &CharAnimEvent::SpecialSlow)
      .Method("DelayedSpecialSlow", &CharAnimEvent::DelayedSpecialSlow)
      .Method("ShortSlow", &CharAnimEvent::ShortSlow)
      .Method("SlowTimeBackCamera", &CharAnimEvent::SlowTimeBackCamera)
      .Method("DelayedBackCamera", &CharAnimEvent::DelayedBackCamera)
      .Method("CamShakeBig", &CharAnimEvent::CamShakeBig)
      .Method("PlayExtraParticle", &CharAnimEvent::PlayExtraParticle)
      .Method("PlayExtraParticleP", &CharAnimEvent::PlayExtraParticleP)
      .Method("PlaySkillParticle", &CharAnimEvent::PlaySkillParticle)
      .Method("SetVisible", &CharAnimEvent::SetVisible)
      .Method("SetInvisible", &CharAnimEvent::SetInvisible);
}

// ---------------------------------------------------------------- set-up

void CharAnimEvent::OnStart() {
  if (skillPrefab.empty()) {
    // Only the size of the skill table is used: 12 entries mean trying "Skill01" to "Skill12". A
    // number without a template is skipped, and summoning it later logs a warning.
    const auto count = static_cast<std::int32_t>(SkillData::GetAllNum().size());
    for (std::int32_t num = 1; num <= count; ++num) {
      std::string name = "Skill" + Util::GetTwoDigits(num);
      auto prefab = platform::Resources::Load<platform::Template>("Prefabs/Skills/" + name);
      if (!prefab) continue;
      ObjectPoolController::SetPoolSingle(prefab);
      skillPrefab[name] = prefab;
    }
  }
  // Emptied first so that the list holds no renderer twice if entries were already there.
  children.clear();
  for (auto* r : object()->GetComponentsInChildren<platform::Renderer>()) children.emplace_back(r);
}

void CharAnimEvent::InitCharAnimEvent() {
  platform::Transform* holder = transform().parent();
  platform::Transform* combatant = holder ? holder->parent() : nullptr;
  // Assigned even when the parents are missing, which clears any earlier binding and leaves the
  // receiver ignoring hits.
  character = combatant ? combatant->object()->GetComponent<CharController>() : nullptr;
  anim = object()->GetComponent<platform::Animator>();
}

void CharAnimEvent::ResetSummonAttack() {
  Object* summoned = sumAttObj.get();
  // An inactive object is no longer out, so it is not sent back again.
  if (!summoned || !summoned->activeInHierarchy()) return;
  if (auto* skill = summoned->GetComponent<AttObjAnimEvent>()) skill->ForceReturn();
}

bool CharAnimEvent::IsBound() const { return character.get() != nullptr; }

// ---------------------------------------------------------------- attack points and hits

Object* CharAnimEvent::GetAttackPoint(const std::string& attType) const {
  // Only "PL", "NM" and "NMB" need the character. "SCNM" works on an unbound receiver, and the
  // bone codes need just the animator.
  CharController* own = character.get();
  if (attType == "PL") return own ? own->MidlePosObj() : nullptr;
  if (attType == "NM") return own && own->enemy ? own->enemy->MidlePosObj() : nullptr;
  if (attType == "NMB") return own && own->enemy ? own->enemy->object() : nullptr;
  if (attType == "SCNM") return object();
  for (const auto& c : kBoneCodes) {
    if (attType != c.code) continue;
    platform::Animator* a = anim.get();
    Object* bone = a ? a->GetBoneObject(c.bone) : nullptr;
    if (!bone || !c.eyeCenter) return bone;
    // A missing "EyeCenter" does not fall back to the bone itself.
    return bone->Find("EyeCenter");
  }
  return nullptr;
}

Object* CharAnimEvent::NodeOf(const char* event, const std::string& code) const {
  Object* node = GetAttackPoint(code);
  if (!node) platform::Log::Warning("CharAnimEvent.{}: no attack point \"{}\" on {}", event, code, object()->name());
  return node;
}

// In the general case the result lies about a quarter of the way from the enemy's centre to p,
// since s runs from 0.234 to 0.255. With k = 0.8, p one unit from the centre along x and rx = 0.1,
// the x offset is 0.24 * 1.1 = 0.264. The jitter applies to x and y but not to z.
Vec3 CharAnimEvent::GetHitPosition(const CharController& enemy, Vec3 p) const {
  Vec3 c = enemy.MidlePos();
  // Drawn ahead of the early returns, so a call uses up a random number even when p or the centre
  // is returned.
  float k = platform::Random::Range(0.78f, 0.85f);
  if (Vec3::Distance(p, c) < 0.24f) return p;
  Vec3 o = transform().position();
  // Measured from this receiver: with the centre 2 units away, a point more than 2.6 units away
  // counts as overshooting and lands on the centre.
  if (Vec3::Distance(o, p) > Vec3::Distance(o, c) * 1.3f) return c;
  float rx = platform::Random::Range(-0.1f, 0.1f);
  float ry = platform::Random::Range(-0.1f, 0.1f);
  float s = k * 0.3f;
  return Vec3{c.x + s * ((p.x - c.x) + rx), c.y + s * ((p.y - c.y) + ry), c.z + s * ((p.z - c.z) + 0.0f)};
}

void CharAnimEvent::HitEnemy(Object* attackPoint, std::int32_t dmg, const std::string& attType) {
  CharController* own = character.get();
  CharController* target = own ? own->enemy.get() : nullptr;
  if (!target || !attackPoint) return;
  Vec3 ap = attackPoint->transform().position();
  Vec3 q = GetHitPosition(*target, ap);
  // Tested after GetHitPosition, so a hit dropped here has already used its random draws; moving
  // the test up would shift the draws that follow.
  if (StageController::IsBeforeGame()) return;
  // The x and z come from the computed hit point. The height does so only for type "NR"; other
  // types keep the attack point's own height.
  own->HitEnemy(Vec3{q.x, attType == "NR" ? q.y : ap.y, q.z}, static_cast<float>(dmg), attType);
}

void CharAnimEvent::MeleeAttack(const std::string& arg) {
  if (!IsBound()) return;
  // "LP|30|NR" means a hit from the left hand with dmg 30 and type "NR". A missing field drops the
  // whole event.
  AnimEventArgs a("MeleeAttack", arg);
  auto code = a.Text(0);
  auto dmg = a.Int(1);
  auto type = a.Text(2);
  if (!code || !dmg || !type) return;
  if (Object* node = NodeOf("MeleeAttack", *code)) HitEnemy(node, *dmg, *type);
}

void CharAnimEvent::ObjectAttack(const std::string& arg) {
  if (!IsBound()) return;
  AnimEventArgs a("ObjectAttack", arg);
  auto dmg = a.Int(0);
  auto type = a.Text(1);
  if (!dmg || !type) return;
  HitEnemy(object(), *dmg, *type);
}

void CharAnimEvent::SummonAttObj(const std::string& arg) {
  if (!IsBound() || BattleHalted()) return;
  AnimEventArgs a("SummonAttObj", arg);
  auto nn = a.Text(0);  // the template's number exactly as written ("03")
  // Reads the same field as the line above: "03|LP" gives the key "Skill03" and the number 3 for
  // the animator.
  auto skillIdx = a.Int(0);
  auto code = a.Text(1);
  if (!nn || !skillIdx || !code) return;
  auto it = skillPrefab.find("Skill" + *nn);
  if (it == skillPrefab.end()) {
    platform::Log::Warning("CharAnimEvent.SummonAttObj: no skill template \"Skill{}\" on {}", *nn, object()->name());
    return;
  }
  Object* node = NodeOf("SummonAttObj", *code);
  if (!node) return;
  Object* summoned = ObjectPoolController::GetInstance(it->second, node);
  if (!summoned) return;
  // Only the latest summon is remembered, so ResetSummonAttack cannot call back an earlier one
  // that is still out.
  sumAttObj = summoned;
  summoned->transform().SetParent(&node->transform());
  // Must follow SetParent, because the zero is relative to the parent: it puts the object exactly
  // on the node, which it then follows.
  summoned->transform().SetLocalPosition(Vec3{0, 0, 0});
  // Comes before the trigger below, because events from the object's clip are ignored while its
  // receiver has no character.
  if (auto* skill = summoned->GetComponent<AttObjAnimEvent>()) skill->ReuseObj(character.get());
  if (auto* objAnim = summoned->GetComponent<platform::Animator>()) {
    // Set before the trigger so that the animator already has the number when it reacts to
    // "activate".
    objAnim->SetInteger("skillNum", *skillIdx);
    objAnim->SetTrigger("activate");
  }
}

void CharAnimEvent::EndHit() {
  if (!IsBound() || BattleHalted()) return;
  character->HitEnd();
}

// ---------------------------------------------------------------- camera and slow motion

void CharAnimEvent::SpecialZoomOut(const std::string& arg) {
  AnimEventArgs a("SpecialZoomOut", arg);
  auto code = a.Text(0);
  auto sec = a.Seconds(1);
  if (!code || !sec) return;
  Object* node = NodeOf("SpecialZoomOut", *code);
  if (!node) return;
  if (ActionCam* cam = Cam()) cam->ZoomOutCamera(node->transform().position() + kZoomOutOffset);
  // With "EY|1.5" the camera pulls out from the eye point and returns after 1.5 seconds.
  StartRoutine(DelayedCameraBack(*sec));
}

void CharAnimEvent::DelayedBackCamera(float sec) { StartRoutine(DelayedCameraBack(sec)); }

Routine CharAnimEvent::DelayedCameraBack(float sec) {
  co_await WaitSeconds(sec);
  // The rig is looked up again after the wait, as it may have gone in the meantime.
  if (ActionCam* cam = Cam()) {
    cam->BackToInitPos();
    cam->BackToNormalAngle();
  }
}

void CharAnimEvent::SpecialSlow(const std::string& arg) {
  AnimEventArgs a("SpecialSlow", arg);
  auto code = a.Text(0);
  auto idx = a.Int(1);
  if (!code || !idx) return;
  Object* node = NodeOf("SpecialSlow", *code);
  if (!node) return;
  // The grip code is matched inside the field: the effect sits on the hand at the thumb.
  Object* thumb = code->find("RPGP") != std::string::npos ? GetAttackPoint("RTH") : nullptr;
  // Clip arguments count effects from 1 and the player counts from 0, so idx 3 plays entry 2. The
  // other particle events subtract 1 in the same way.
  if (thumb) ParticlePlayer::PlayExtraParticle(*idx - 1, node, thumb->transform().position());
  else ParticlePlayer::PlayExtraParticle(*idx - 1, node);
  if (ActionCam* cam = Cam()) cam->ZoomInCamera(node->transform().position() + kZoomInOffset, 2);
  SlowTimeBackCamera(1);
}

void CharAnimEvent::DelayedSpecialSlow(const std::string& arg) {
  AnimEventArgs a("DelayedSpecialSlow", arg);
  auto code = a.Text(0);
  auto idx = a.Int(1);
  if (!code || !idx) return;
  Object* node = NodeOf("DelayedSpecialSlow", *code);
  if (!node) return;
  ParticlePlayer::PlayExtraParticle(*idx - 1, node);
  StartRoutine(DelayedSlowZoom(node));
}

// Takes a handle rather than a pointer because the node may be destroyed during the wait. In that
// case the zoom is skipped, but the slow motion still runs.
Routine CharAnimEvent::DelayedSlowZoom(platform::Handle<Object> node) {
  co_await WaitSeconds(0.3f);
  Object* n = node.get();
  if (ActionCam* cam = Cam(); cam && n) cam->ZoomInCamera(n->transform().position() + kZoomInOffset, 2);
  SlowTimeBackCamera(1);
}

void CharAnimEvent::ShortSlow(const std::string&) { StartRoutine(ShortSlowRoutine(kShortSlowFactor)); }

Routine CharAnimEvent::ShortSlowRoutine(float factor) {
  platform::Log::Info("DelayedTimeBack[{}]", factor);
  SlowScale slow(factor);
  // Waits in real time; half a second of game time at a scale of 0.3 would last about 1.7 seconds.
  co_await WaitRealSeconds(0.5f);
  // Climbs by 0.05 a frame, so from 0.3 it takes about 14 frames. It reads the global scale, so
  // the climb ends early if something else has already restored normal speed.
  while (Time::timeScale() < 1) {
    Time::SetTimeScale(Time::timeScale() + 0.05f);
    co_await NextFrame{};
  }
  // Sets the scale to exactly 1, since the last step can end slightly above it.
  slow.Done();
}

void CharAnimEvent::SlowTimeBackCamera(float sec) { StartRoutine(SlowTimeBackCameraRoutine(sec)); }

Routine CharAnimEvent::SlowTimeBackCameraRoutine(float sec) {
  {
    // The inner block limits the slow scale to the first wait; a routine cut short during the
    // second one leaves the time scale alone.
    SlowScale slow(0.01f);
    // The wait runs on scaled time, so sec is multiplied by the same 0.01: for sec = 1, 0.01 game
    // seconds last about one real second. The two factors must change together.
    co_await WaitSeconds(sec * 0.01f);
    slow.Done();
  }
  co_await WaitSeconds(0.2f);
  // Returns only the position, whereas DelayedCameraBack also restores the angle.
  if (ActionCam* cam = Cam()) cam->BackToInitPos();
}

void CharAnimEvent::CamShakeBig() {
  if (ActionCam* cam = Cam()) cam->ShakeBig();
}

// ---------------------------------------------------------------- particles and visibility

void CharAnimEvent::PlayExtraParticle(const std::string& arg) {
  AnimEventArgs a("PlayExtraParticle", arg);
  auto code = a.Text(0);
  auto idx = a.Int(1);
  if (!code || !idx) return;
  if (Object* node = NodeOf("PlayExtraParticle", *code)) ParticlePlayer::PlayExtraParticle(*idx - 1, node);
}

void CharAnimEvent::PlayExtraParticleP(const std::string& arg) {
  AnimEventArgs a("PlayExtraParticleP", arg);
  auto code = a.Text(0);
  auto idx = a.Int(1);
  if (!code || !idx) return;
  // Only the node's current position is passed, with no parent, so the effect does not follow the
  // node.
  if (Object* node = NodeOf("PlayExtraParticleP", *code))
    ParticlePlayer::PlayExtraParticle(*idx - 1, nullptr, node->transform().position());
}

void CharAnimEvent::PlaySkillParticle(std::int32_t idx) { ParticlePlayer::PlaySkillParticle(idx - 1); }

// Switches the objects of the renderers gathered at start. The list has to be kept while they are
// hidden, since SetVisible uses it to bring them back; destroyed renderers are skipped.
void CharAnimEvent::ShowRenderers(bool visible) {
  for (auto& r : children)
    if (platform::Renderer* renderer = r.get()) renderer->object()->SetActive(visible);
}

void CharAnimEvent::SetVisible() { ShowRenderers(true); }
void CharAnimEvent::SetInvisible() { ShowRenderers(false); }
