// The designers' battle characters as the battle reads them: every model the hero table and the
// enemy waves name, their skeletons and named children, and the clips whose events end attacks.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/enemy_controller.h"
#include "core/character_data.h"
#include "platform/anim/animator.h"
#include "platform/anim/humanoid_bones.h"
#include "platform/assets/clone.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/render/shape_renderer.h"
#include "tests/core/table_fixture.h"
#include "tests/support/headless_world.h"

using platform::Animator;
using platform::AnimatorController;
using platform::CallArg;
using platform::ClipEvent;
using platform::HumanBone;
using platform::Object;

namespace {

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string f; std::getline(in, f, '|');) out.push_back(f);
  if (!s.empty() && s.back() == '|') out.emplace_back();
  return out;
}

bool IsInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

const std::set<std::string> kAttackPoints = {"PL", "NM", "NMB", "SCNM", "EY", "LE", "RE", "LK",
                                             "RK", "LP", "RP", "RPGP", "RA", "UC", "RTH"};
const std::set<std::string> kNormalHits = {"NR", "SN", "FT", "N1", "N2", "N3"};
// Finishing types with a reaction of their own; any other would be fired as a model trigger.
const std::set<std::string> kFinishingHits = {"F1", "F2", "W1", "W2", "FA", "DF", "DB", "AF", "AB", "DS", "ND"};

// Events that land a hit, on a model or a skill object; the hit type is the last field.
const std::set<std::string> kHitEvents = {"MeleeAttack", "ObjectAttack", "ObjSpecialAttHit", "ObjAttackBackCam"};

struct Hit {
  float time;
  bool finishing;
};

class CharacterAssets : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    LoadPlayerTables();  // the hero table, and the skill table the receivers read when they start
  }

  // The state an animator of `controller` enters for a trigger and an int, and what is left set.
  struct Entered {
    std::string state;
    std::vector<std::string> leftSet;
  };
  // Model controllers run on a model of their own kind, position ones on a bare combatant.
  Entered Fire(const std::string& controller, const std::string& trigger, const char* intName, int value) {
    Object* o = nullptr;
    Animator* a = nullptr;
    if (controller == "HeroModel" || controller == "EnemyModel") {
      auto t = platform::Resources::Load<platform::Template>(controller == "HeroModel" ? "Prefabs/Characters/Heroes/12001"
                                                                                       : "Prefabs/Characters/Enemys/EnemyR001");
      if (!t) return {};
      o = platform::Clone(*t);
      a = o->GetComponent<Animator>();
    } else {
      o = Object::Create("Combatant");
      Object::Create("PosAnim", o);
      a = o->AddComponent<Animator>();
      a->SetController(platform::Resources::Load<AnimatorController>("Animators/" + controller));
    }
    Step();
    a->SetTrigger(trigger);
    a->SetInteger(intName, value);
    Step();
    auto seen = a->Inspect();
    Object::Destroy(o);
    return {seen.state, seen.triggers};
  }

  static std::shared_ptr<const platform::AnimationClip> ClipOf(const std::string& controller, const std::string& state) {
    auto c = platform::Resources::Load<AnimatorController>("Animators/" + controller);
    int i = c ? c->FindState(state) : -1;
    return i >= 0 ? c->states[i].clip : nullptr;
  }

  static std::vector<Hit> Hits(const platform::AnimationClip& clip) {
    std::vector<Hit> out;
    for (const ClipEvent& e : clip.events) {
      if (!kHitEvents.contains(e.handler)) continue;
      auto f = Split(e.arg.text);
      out.push_back({e.time, !kNormalHits.contains(f.back())});
    }
    return out;
  }
};

TEST_F(CharacterAssets, EveryNamedModelLoadsWithTheSkeletonAndChildrenTheBattleUses) {
  struct Model {
    std::string path;
    const char* layer;
  };
  std::vector<Model> models;
  for (int n : CharacterData::GetAllNum()) models.push_back({"Prefabs/Characters/Heroes/" + std::to_string(n), "Player"});
  ASSERT_EQ(models.size(), 10u);
  for (PropColor c : {PropColor::Red, PropColor::Blu, PropColor::Yel})
    for (int n = 1; n <= 11; ++n)
      models.push_back({"Prefabs/Characters/Enemys/" + EnemyController::GetPrefabName(c, n), "Enemy"});

  const HumanBone bones[] = {HumanBone::Head, HumanBone::LeftLowerArm, HumanBone::RightLowerArm,
                             HumanBone::LeftFoot, HumanBone::RightFoot, HumanBone::LeftHand,
                             HumanBone::RightHand, HumanBone::UpperChest, HumanBone::RightThumbProximal};
  for (const Model& m : models) {
    SCOPED_TRACE(m.path);
    auto t = platform::Resources::Load<platform::Template>(m.path);
    ASSERT_TRUE(t);
    Object* o = platform::Clone(*t);
    EXPECT_EQ(o->name(), m.path.substr(m.path.rfind('/') + 1));
    auto* anim = o->GetComponent<Animator>();
    ASSERT_TRUE(anim && anim->controller());
    EXPECT_TRUE(o->GetComponent<platform::HumanoidBones>());
    bool receiver = false;
    for (const auto& c : o->components()) receiver = receiver || std::string(c->TypeName()) == "CharAnimEvent";
    EXPECT_TRUE(receiver);
    for (HumanBone b : bones) EXPECT_TRUE(anim->GetBoneObject(b)) << platform::HumanBoneName(b);
    for (HumanBone b : {HumanBone::Head, HumanBone::LeftLowerArm, HumanBone::RightLowerArm}) {
      Object* bone = anim->GetBoneObject(b);
      EXPECT_TRUE(bone && bone->Find("EyeCenter")) << platform::HumanBoneName(b);
    }
    EXPECT_TRUE(o->Find("OnTarget"));
    EXPECT_TRUE(o->Find("DmgTxtLoc"));
    auto shapes = o->GetComponentsInChildren<platform::MeshRenderer>(true);
    EXPECT_GT(shapes.size(), 12u);  // body, head, eyes, limbs, weapon
    for (auto* s : shapes) EXPECT_EQ(platform::Layers::LayerToName(s->object()->layer()), m.layer);
    Object::Destroy(o);
  }
}

// Every event of every clip reaches a handler that takes its argument, and its fields read.
TEST_F(CharacterAssets, ClipEventsNameTheReceiversMethodsWithWellFormedArguments) {
  struct Receivers {
    const char* controller;
    std::vector<const char*> types;  // the components on the animated object
  };
  const Receivers all[] = {{"HeroModel", {"CharAnimEvent"}},
                           {"EnemyModel", {"CharAnimEvent"}},
                           {"CharPos", {"CharController", "CharPosAnimEvent"}}};
  for (const auto& r : all) {
    std::vector<std::unique_ptr<platform::Component>> receivers;
    for (const char* type : r.types) {
      receivers.push_back(platform::ComponentTypes::Create(type));
      ASSERT_TRUE(receivers.back()) << type;
    }
    auto controller = platform::Resources::Load<AnimatorController>(std::string("Animators/") + r.controller);
    ASSERT_TRUE(controller) << r.controller;
    for (const auto& state : controller->states) {
      ASSERT_TRUE(state.clip) << state.name;
      for (const ClipEvent& e : state.clip->events) {
        SCOPED_TRACE(std::string(r.controller) + "/" + state.name + " " + e.handler + " \"" + e.arg.text + "\"");
        bool reached = false;
        for (auto& c : receivers) {
          auto* m = c->methods().FindFileCall(e.handler, e.arg.kind);
          reached = reached || (m && m->fileCall && m->takes == e.arg.kind);
        }
        EXPECT_TRUE(reached);
        auto f = Split(e.arg.text);
        int n = 0;
        if (e.handler == "MeleeAttack") {
          ASSERT_EQ(f.size(), 3u);
          EXPECT_TRUE(kAttackPoints.contains(f[0]));
          EXPECT_TRUE(IsInt(f[1], n) && n > 0);
          EXPECT_TRUE(kNormalHits.contains(f[2]) || kFinishingHits.contains(f[2]));
        } else if (e.handler == "SummonAttObj") {
          ASSERT_EQ(f.size(), 2u);
          EXPECT_TRUE(f[0].size() == 2 && IsInt(f[0], n) && n >= 1 && n <= 14);
          EXPECT_TRUE(kAttackPoints.contains(f[1]));
        } else if (e.handler == "PlayExtraParticle" || e.handler == "PlayExtraParticleP" ||
                   e.handler == "SpecialSlow" || e.handler == "DelayedSpecialSlow" || e.handler == "SpecialZoomOut") {
          ASSERT_EQ(f.size(), 2u);
          EXPECT_TRUE(kAttackPoints.contains(f[0]));
          if (e.handler == "SpecialZoomOut") continue;
          // The effect number names an extra particle that exists.
          ASSERT_TRUE(IsInt(f[1], n) && n >= 1);
          char name[40];
          std::snprintf(name, sizeof name, "Prefabs/Particles/Particle%02d", n);
          EXPECT_TRUE(platform::Resources::Load<platform::Template>(name)) << name;
        }
      }
    }
  }
}

TEST_F(CharacterAssets, EveryAttackOfTheHeroEndsWithOneFinishingHitThenEndHit) {
  // Normal attacks land only normal hits, early enough for the fastest combo step (0.09 s).
  std::set<std::string> seen;
  for (int k = 0; k < 6; ++k) {
    auto in = Fire("HeroModel", "normalAttack", "actIdx", k);
    EXPECT_TRUE(in.leftSet.empty());
    seen.insert(in.state);
    auto clip = ClipOf("HeroModel", in.state);
    ASSERT_TRUE(clip) << k;
    auto hits = Hits(*clip);
    ASSERT_FALSE(hits.empty()) << in.state;
    EXPECT_LT(hits.front().time, 0.09f) << in.state;
    for (auto& h : hits) EXPECT_FALSE(h.finishing) << in.state;
    for (auto& e : clip->events) EXPECT_NE(e.handler, "EndHit") << in.state;
  }
  EXPECT_EQ(seen.size(), 6u);  // one clip per action index

  // Specials: every skill index, an unknown one (an empty slot), the enemy's down-attacks and
  // the revive (its end absorbs the pending revive).
  struct Case {
    const char* controller;
    const char* trigger;
    int value;
    bool finishes;
  };
  std::vector<Case> cases;
  for (int s = 1; s <= 14; ++s) cases.push_back({"HeroModel", "specialAttack", s, true});
  cases.push_back({"HeroModel", "specialAttack", -11000, true});
  for (int k = 0; k < 4; ++k) cases.push_back({"EnemyModel", "downAttack", k, true});
  cases.push_back({"HeroModel", "revive", 0, false});
  std::set<std::string> specials;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " " + c.trigger + " " + std::to_string(c.value));
    auto in = Fire(c.controller, c.trigger, "actIdx", c.value);
    EXPECT_TRUE(in.leftSet.empty());
    if (std::string(c.trigger) == "specialAttack") specials.insert(in.state);
    auto clip = ClipOf(c.controller, in.state);
    ASSERT_TRUE(clip);
    ASSERT_FALSE(clip->events.empty());
    EXPECT_EQ(clip->events.back().handler, "EndHit");
    int ends = 0;
    for (auto& e : clip->events) ends += e.handler == "EndHit";
    EXPECT_EQ(ends, 1);
    auto hits = Hits(*clip);
    int finishing = 0;
    for (auto& h : hits) finishing += h.finishing;
    EXPECT_EQ(finishing, c.finishes ? 1 : 0);
    if (c.finishes) {
      EXPECT_TRUE(hits.back().finishing);  // nothing lands after it
    }
    // Nor after it from the skill object the special summons: its hits are normal and earlier.
    for (const ClipEvent& e : clip->events) {
      if (e.handler != "SummonAttObj") continue;
      int nn = 0;
      ASSERT_TRUE(IsInt(Split(e.arg.text)[0], nn));
      auto object = ClipOf("SkillObject", Fire("SkillObject", "activate", "skillNum", nn).state);
      ASSERT_TRUE(object) << nn;
      for (const Hit& h : Hits(*object)) {
        EXPECT_FALSE(h.finishing) << nn;
        EXPECT_LT(e.time + h.time, hits.back().time) << nn;
      }
    }
  }
  EXPECT_EQ(specials.size(), 15u);  // a clip of its own for every skill index
}

// Every trigger the battle fires is taken (none stays set to fire later), the enemy's entrance
// is over before the forced end of turn 0.6 s later, and every position clip brings "PosAnim"
// back home, so the next model placed under it stands where its combatant stands.
TEST_F(CharacterAssets, TriggersReachStatesAndPositionClipsEndAtHome) {
  struct Fired {
    const char* trigger;
    std::vector<int> values;
  };
  const std::vector<Fired> model = {{"hit", {0, 1, 2, 3, 4}}, {"down", {-1, 0, 1, 2, 3, 4, 5, 6, 7}},
                                    {"special", {0}}, {"dash", {0}}, {"next", {0}}, {"idle", {0}},
                                    {"revive", {0}}, {"dodge", {0}}, {"N3", {0}}};
  const std::vector<Fired> position = {{"attack", {3, 10, 12, 13, 14, 15, 16}}, {"fly", {0, 1}}, {"wall", {0, 1}},
                                       {"float", {0}}, {"fall", {0}}, {"enter", {0}}, {"idle", {0}}};
  struct Set {
    const char* controller;
    const char* intName;
    std::vector<Fired> fired;
  };
  std::vector<Set> sets = {{"HeroModel", "actIdx", model}, {"EnemyModel", "actIdx", model},
                           {"CharPos", "posIdx", position}};
  sets[1].fired.push_back({"downAttack", {0, 1, 2, 3}});
  for (const Set& s : sets)
    for (const Fired& f : s.fired)
      for (int v : f.values) {
        SCOPED_TRACE(std::string(s.controller) + " " + f.trigger + " " + std::to_string(v));
        auto in = Fire(s.controller, f.trigger, s.intName, v);
        EXPECT_TRUE(in.leftSet.empty());
        EXPECT_FALSE(in.state.empty());
      }

  {
    auto enter = ClipOf("CharPos", Fire("CharPos", "enter", "posIdx", 0).state);
    ASSERT_TRUE(enter);
    EXPECT_LE(enter->length, 0.6f);
    auto controller = platform::Resources::Load<AnimatorController>("Animators/CharPos");
    for (const auto& state : controller->states)
      for (const auto& curve : state.clip->curves) {
        SCOPED_TRACE(state.name);
        EXPECT_EQ(curve.path, "PosAnim");
        auto end = platform::ClipCurve::AsVec3(curve.Sample(state.clip->length));
        EXPECT_EQ(end.x, 0.0f);
        EXPECT_EQ(end.y, 0.0f);
        EXPECT_EQ(end.z, 0.0f);
      }
  }
}

}  // namespace
