/*
 * Runs the summoned skill objects in a real fight: beams, projectile, scattered hits and the storm
 * of clones. A skill is usually summoned through the hero model's event receiver, which takes a
 * pooled copy, binds it to the hero and triggers its clip. Tests of one effect cancel that trigger
 * before a frame runs and call the effect themselves, then step time and read positions, widths
 * and health. Other tests cover copies without an owner, an enemy without a model and a stage
 * reset with effects still running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/action_cam.h"
#include "battle/att_obj_anim_event.h"
#include "battle/char_anim_event.h"
#include "core/util.h"
#include "fx/object_pool_controller.h"
#include "fx/particle_player.h"
#include "fx/pooled_instance.h"
#include "platform/anim/animator.h"
#include "platform/assets/material.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"
#include "tests/battle/fight_world.h"
#include "tests/support/temp_folder.h"

using namespace battletest;
using platform::Animator;
using platform::Object;
using platform::Resources;
using platform::Template;
using platform::Time;
using platform::Vec3;

namespace {

std::shared_ptr<Template> SkillTemplate(int num) {
  return Resources::Load<Template>("Prefabs/Skills/Skill" + Util::GetTwoDigits(num));
}

// A small hero model for the storm's clones: an animator and two parts.
std::shared_ptr<Template> CloneModel() {
  // The two parts have different colours, so a test can tell whether the storm really draws both
  // in one light colour.
  auto file = nlohmann::json::parse(R"({"kind": "template", "root": {"name": "12001",
    "components": [{"type": "Animator"}],
    "children": [{"name": "Rig"}, {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"color": "#3050FF"}}]},
                 {"name": "Head", "components": [{"type": "MeshRenderer", "fields": {"color": "#FFD0A0"}}]}]}})");
  std::vector<std::string> errors;
  auto t = Template::FromJson(file, "CloneModel", errors);
  EXPECT_TRUE(errors.empty());
  return t;
}

// Fixture for a stage already at the player's turn, with an event receiver on the hero's model.
// The receiver keeps the last summoned object, and the helpers below get their skill from there.
class SkillObjects : public FightWorld {
 protected:
  void SetUp() override {
    FightWorld::SetUp();
    StartStage();
    Settle(GameState::PlayerAction);
    // The hero's model takes the model clips' events, as in the battle.
    receiver = heroModel()->AddComponent<CharAnimEvent>();
    receiver->InitCharAnimEvent();
    Step();  // its start loads the skill templates
  }

  Object* heroModel() const { return hero->anim->object(); }

  // The model clip's summon: skill NN at the hero's centre, bound to the hero, its clip started.
  AttObjAnimEvent* Summon(int num, const std::string& point = "PL") {
    // The message is the skill number and the attack point, split by a bar. The summoned object is
    // read back from the receiver, and the result is null if there is none.
    receiver->SummonAttObj(Util::GetTwoDigits(num) + "|" + point);
    Object* o = receiver->sumAttObj.get();
    return o ? o->GetComponent<AttObjAnimEvent>() : nullptr;
  }

  // A summoned object whose own clip is held back, for one effect at a time.
  AttObjAnimEvent* Held(int num) {
    AttObjAnimEvent* skill = Summon(num);
    // Must come before the next frame, when the animator would take the trigger and the clip's own
    // events would run effects on top of the one tested.
    skill->ObjAnim->ResetTrigger("activate");
    return skill;
  }

  // A copy taken from the pool without a summon, as the effects warm-up takes one.
  AttObjAnimEvent* Unbound(int num) {
    // Skips the receiver, so the copy has no owner and its clip isn't triggered.
    Object* o = ObjectPoolController::GetInstance(SkillTemplate(num));
    return o ? o->GetComponent<AttObjAnimEvent>() : nullptr;
  }

  // The far end of a beam. While it equals point 0 the beam has no length, which the tests take as
  // not yet grown or gone again.
  static Vec3 End(const platform::LineRenderer& l) { return l.GetPosition(1); }

  // The sparks the hits left, in order.
  static std::vector<Object*> Sparks() {
    std::vector<Object*> out;
    // Goes by the pooled object's name, so damage numbers and skill copies are left out.
    for (auto* t : Object::FindAllOfType<PooledInstance>())
      if (t->object()->name() == "Spark") out.push_back(t->object());
    return out;
  }

  std::vector<std::string> errors;

  CharAnimEvent* receiver = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(SkillObjects, EverySkillTemplateHitsTheEnemyAndGoesBackByItself) {
  for (int num = 1; num <= 14; ++num) {
    SCOPED_TRACE("Skill" + Util::GetTwoDigits(num));
    // Full health before each skill, so a drop afterwards can only come from this one.
    foe->SetHP(foe->MaxHP());
    AttObjAnimEvent* skill = Summon(num);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->character.get(), hero);
    EXPECT_EQ(skill->anim.get(), hero->anim.get()) << "bone codes name the owner's bones";
    Step();
    EXPECT_EQ(skill->ObjAnim->Inspect().state, "Skill" + Util::GetTwoDigits(num));
    StepSeconds(2.5);
    EXPECT_LT(foe->hpNow, foe->MaxHP()) << "no hit landed";
    EXPECT_FALSE(skill->object()->activeSelf()) << "still out after its clip";
    // Returns to the player's turn before the next summon, whatever the last hit set going.
    Settle(GameState::PlayerAction);
  }
}

TEST_F(SkillObjects, TheLaserWaitsAimsGrowsAndCollapses) {
  AttObjAnimEvent* skill = Held(1);
  ASSERT_FALSE(skill->lines.empty());
  platform::LineRenderer& beam = *skill->lines.front();
  // The beam's delay starts here, with the clip held back so that nothing else starts a second
  // one.
  skill->StartHitvision();

  // Nothing for the 0.6 s of the delay.
  std::vector<float> ends;
  while (End(beam) == beam.GetPosition(0) && Time::time() < 2) Step();
  // Stage start, delay and one frame add up to about 1.217 s. The time limit of 2 in the loop
  // above ends the wait if the beam never grows, and this check then fails.
  EXPECT_NEAR(Time::timeAsDouble(), 0.6 + 0.6 + 1.0 / 60, 0.03) << "the stage start took 0.6 s";
  ExpectNear(skill->transform().forward(), (foe->MidlePos() - skill->transform().position()).Normalized());

  // At 60 frames a second the beam grows by 4 × the elapsed time each frame.
  ends.push_back(End(beam).x);
  for (int i = 0; i < 4; ++i) {
    Step();
    ends.push_back(End(beam).x);
  }
  // Each value is 4 × n/60 for frame n: 4/60 = 0.0667 for the first, 20/60 = 0.3333 for the fifth.
  // The time counts from the start of growth, so the beam speeds up and is 1.0 long after five
  // frames.
  const float growth[] = {0.0667f, 0.1333f, 0.2f, 0.2667f, 0.3333f};
  float previous = beam.GetPosition(0).x;
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(ends[i] - previous, growth[i], 1e-3f) << "frame " << i;
    previous = ends[i];
  }

  // It follows the enemy for 0.3 s, then holds its aim.
  foe->transform().Translate({0, 1, 0});
  // Five frames have grown so far, so this reaches frame 11, about 0.18 s, still inside the 0.3 s
  // of following.
  Step(6);
  ExpectNear(skill->transform().forward(), (foe->MidlePos() - skill->transform().position()).Normalized());
  const Vec3 aim = skill->transform().forward();
  // Frame 23, about 0.38 s: following is over before the enemy moves again, so the next move must
  // leave the aim alone.
  Step(12);
  foe->transform().Translate({0, -2, 0});
  Step(6);
  ExpectNear(skill->transform().forward(), aim);

  // About 1.5 s (90 frames) after it started growing the beam is gone.
  Step(88 - 5 - 24);
  EXPECT_NE(End(beam), beam.GetPosition(0));
  Step(4);
  EXPECT_EQ(End(beam), beam.GetPosition(0));
}

TEST_F(SkillObjects, SlowMotionStretchesTheLaser) {
  AttObjAnimEvent* skill = Held(1);
  platform::LineRenderer& beam = *skill->lines.front();
  Time::SetTimeScale(0.5f);
  skill->StartHitvision();
  while (End(beam) == beam.GetPosition(0) && Time::time() < 3) Step();
  const float first = End(beam).x - beam.GetPosition(0).x;
  // At half speed a frame is 1/120 s of game time, so the first growth is 4/120, half of the usual
  // 0.0667.
  EXPECT_NEAR(first, 4.0f / 120, 1e-3f);
  StepSeconds(2.0);  // 1 s of game time: still growing
  EXPECT_NE(End(beam), beam.GetPosition(0));
  // Adds 0.6 s of game time, 1.6 s in all, which is past the beam's 1.5 s.
  StepSeconds(1.2);
  EXPECT_EQ(End(beam), beam.GetPosition(0));
}

TEST_F(SkillObjects, ThePulseThrobsAndEndsAtItsOwnWidth) {
  AttObjAnimEvent* skill = Summon(2);
  platform::LineRenderer& beam = *skill->lines.front();
  // Read before any frame, since the throbbing changes the beam's width and the end is compared
  // with this value.
  const float width = skill->startWidth;
  // Unlike the laser, the pulse isn't turned towards the enemy.
  EXPECT_EQ(skill->transform().rotation(), platform::Quat::Identity());
  float widest = 0, narrowest = 1e9f;
  for (int i = 0; i < 60; ++i) {
    Step();
    widest = std::max(widest, beam.startWidth);
    narrowest = std::min(narrowest, beam.startWidth);
  }
  // The width swings by 5 % either way. The narrow tolerance asks that both extremes are nearly
  // reached and neither is passed.
  EXPECT_NEAR(widest, width * 1.05f, width * 0.005f);
  EXPECT_NEAR(narrowest, width * 0.95f, width * 0.005f);
  // Growth adds up fast: 35 frames of 10 × n/60 already make 105.
  EXPECT_GT(End(beam).x, 100.0f) << "grows by 10 × the elapsed time a frame along +x";
  StepSeconds(0.6);
  // Compared exactly: the width must be put back, not left wherever the last throb had it.
  EXPECT_EQ(beam.startWidth, width);
  EXPECT_EQ(End(beam), beam.GetPosition(0));
}

TEST_F(SkillObjects, TheProjectileRestsShortOfTheEnemysCentre) {
  AttObjAnimEvent* skill = Held(3);
  Object* ball = skill->projectile.get();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->activeSelf());
  // Start and target are noted before the throw, because the ball's own position is the only thing
  // that moves.
  const Vec3 from = ball->transform().position();
  const Vec3 target = foe->MidlePos();
  skill->ThrowWonkiok();
  StepSeconds(0.75);
  const Vec3 at = ball->transform().position();
  // The covered part of the way to the enemy's centre: 0.84 when the flight stops exactly on time,
  // at most 0.86 with a full frame step of 1.2/60 on top.
  const float share = Vec3::Distance(from, at) / Vec3::Distance(from, target);
  // 0.7 s × 1.2, plus up to 1.2 frame steps past it.
  EXPECT_GE(share, 0.84f);
  EXPECT_LE(share, 0.84f + 1.2f / 60 + 1e-4f);
  ExpectNear((at - from).Normalized(), (target - from).Normalized());
  StepSeconds(0.3);
  EXPECT_EQ(ball->transform().position(), at) << "it stays where it stopped";
  EXPECT_TRUE(ball->activeInHierarchy()) << "the flight does not hide it";

  // A reuse puts it back in the hand.
  skill->ForceReturn();
  skill = Summon(3);
  EXPECT_EQ(skill->projectile->transform().localPosition(), skill->localLocProjectile);
}

TEST_F(SkillObjects, ScatteredHitsLandOnTheEnemysBody) {
  // Each basic hit leaves a spark where it landed.
  auto spark = Template::FromJson(nlohmann::json::parse(R"({"kind": "template", "root": {"name": "Spark"}})"), "Spark", errors);
  auto* effects = Object::Create("Effects")->AddComponent<ParticlePlayer>();
  effects->basicHitParticle = spark;
  // Lets the particle player start before the first hit asks it for a spark.
  Step();
  // Moves the enemy off its starting place, so the box checked below has to follow the enemy and
  // not a fixed point.
  foe->transform().Translate({0, 0.4f, 0.3f});
  const Vec3 e = foe->transform().position();

  AttObjAnimEvent* skill = Held(5);
  // Tiny hits of share 1, all in one frame, so no spark can go back to the pool before it is
  // counted.
  for (int i = 0; i < 60; ++i) skill->ObjSpecialAttHit("1|NR");
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  int count = 0;
  for (Object* o : Sparks()) {
    Vec3 p = o->transform().position();
    // The allowed box is one unit wide around the enemy and 1.5 high from its feet, with no depth:
    // z must match exactly.
    EXPECT_GE(p.x, e.x - 0.5f);
    EXPECT_LE(p.x, e.x + 0.5f);
    EXPECT_GE(p.y, e.y);
    EXPECT_LE(p.y, e.y + 1.5f);
    EXPECT_EQ(p.z, e.z);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    ++count;
  }
  EXPECT_EQ(count, 60);
  // Landing spots vary, so the spread is only asked to fill a good part of the box. Without these
  // two checks sixty hits on one spot would pass.
  EXPECT_GT(maxX - minX, 0.6f) << "spread to both sides";
  EXPECT_GT(maxY - minY, 1.0f) << "from the feet up";
}

TEST_F(SkillObjects, CopiesNobodySummonedShowNothingAndHitNothing) {
  const std::int32_t full = foe->hpNow;
  std::vector<AttObjAnimEvent*> copies;
  for (int num = 1; num <= 14; ++num) copies.push_back(Unbound(num));
  StepSeconds(0.1);
  for (AttObjAnimEvent* c : copies) {
    SCOPED_TRACE(c->object()->name());
    EXPECT_FALSE(c->object()->Find("Look")->activeSelf()) << "an idle copy shows nothing";
    // Calls the hits and effects as clip events would, on a copy without an owner. They must do
    // nothing instead of failing on the missing combatant.
    c->ObjSpecialAttHit("50|DS");
    c->ObjAttackBackCam("50|DS");
    c->ObjectAttack("50|DS");
    c->MeleeAttack("PL|50|DS");
    c->StartHitvision();
    c->StartGamehameha();
    c->ThrowWonkiok();
  }
  // Long enough for delayed effects, such as the laser with its 0.6 s wait, to show any late
  // damage.
  StepSeconds(2.5);
  EXPECT_EQ(foe->hpNow, full);
  EXPECT_EQ(hero->hpNow, hero->MaxHP());
}

TEST_F(SkillObjects, ACombatantWithoutAModelIsAimedAtWhereItStands) {
  // The children are destroyed at once because the loop below waits for the list to empty; a
  // deferred destroy runs at a later frame and would keep it going forever.
  Object* holder = foe->object()->Find("PosAnim");
  while (!holder->children().empty()) Object::DestroyImmediate(holder->children().back().get());
  // Called after the model is gone, and from here on the enemy's centre is the enemy's own object.
  foe->SetTmpChar();
  EXPECT_EQ(foe->MidlePosObj(), foe->object());
  EXPECT_EQ(foe->MidlePos(), foe->transform().position());
  EXPECT_EQ(receiver->GetAttackPoint("NM"), foe->object());

  AttObjAnimEvent* skill = Held(3);
  const Vec3 from = skill->projectile->transform().position();
  skill->ThrowWonkiok();
  // Longer than the flight of 0.7 s, so the ball has come to rest and its direction is final.
  StepSeconds(0.8);
  ExpectNear((skill->projectile->transform().position() - from).Normalized(),
             (foe->transform().position() - from).Normalized());

  foe->SetHP(foe->MaxHP());
  skill->ObjectAttack("30|SN");
  EXPECT_LT(foe->hpNow, foe->MaxHP()) << "hit where it stands";
}

TEST_F(SkillObjects, AStageResetLeavesNoSkillObjectOrCameraMoveRunning) {
  ActionCam* cam = Object::Create("CameraRig")->AddComponent<ActionCam>();
  // The camera rig gets its animator and camera before the two frames below, in which it starts.
  // Its resting place is then noted as home.
  cam->object()->AddComponent<Animator>()->SetController(
      Resources::Load<platform::AnimatorController>("Animators/CameraRig"));
  cam->mainCam = Object::Create("BattleCamera", cam->object())->AddComponent<platform::Camera>();
  Step(2);
  const Vec3 home = cam->transform().position();

  // A pulse whose scattered hits run on past the reset, a zoom, a shake, and a zoom that a
  // routine of the old stage starts during the reset.
  AttObjAnimEvent* pulse = Summon(2);
  // Both skills are out when the reset begins, and neither has had a frame to finish.
  AttObjAnimEvent* laser = Summon(1);
  stage->ResetStage();
  cam->ZoomOutCamera({1, 1, 1});
  cam->ShakeBig();
  StepSeconds(0.55);
  // Comes 0.55 s into the reset, after the earlier zoom and shake, and must be undone too: 0.1 s
  // later the camera has to be home.
  cam->ZoomInCamera({-1, 0, 2}, 2);
  StepSeconds(0.1);
  EXPECT_FALSE(pulse->object()->activeSelf());
  EXPECT_FALSE(laser->object()->activeSelf());
  EXPECT_EQ(cam->transform().position(), home);
  StepSeconds(0.3);
  ASSERT_TRUE(StageController::IsBeforeGame());
  // Taken once the reset is over, so any later drop is a hit carried over from the old stage.
  const std::int32_t full = foe->hpNow;
  EXPECT_EQ(full, foe->MaxHP());
  StepSeconds(2);
  EXPECT_EQ(foe->hpNow, full) << "no stray hit on the next stage";
  EXPECT_EQ(cam->transform().position(), home);
  EXPECT_EQ(cam->mainCam->fieldOfView, cam->initFov);
  EXPECT_EQ(cam->camAnim->Inspect().state, "Basic");
}

TEST_F(SkillObjects, AStormMakesItsGlowingClonesOnce) {
  AttObjAnimEvent* skill = Held(4);
  ASSERT_NE(skill, nullptr);
  // Swaps in the small model and forgets any clones listed so far, so the storm has to build its
  // four from this one.
  skill->clonePrefab = CloneModel();
  skill->clones.clear();
  skill->SetPunchStorm();
  ASSERT_EQ(skill->clones.size(), 4u);
  auto light = Resources::Load<platform::Material>("Materials/LightMaterial");
  auto controller = Resources::Load<platform::AnimatorController>("Animators/CharacterClone");
  ASSERT_TRUE(light && controller);
  for (std::size_t i = 0; i < skill->clones.size(); ++i) {
    SCOPED_TRACE(i);
    Object* clone = skill->clones[i].get();
    ASSERT_NE(clone, nullptr);
    // Clones count from 0 and positions from 1: the clone at index 0 hangs under the position
    // numbered 1.
    EXPECT_EQ(clone->parent(), skill->object()->Find("Pos" + Util::GetTwoDigits(static_cast<int>(i) + 1)));
    ExpectNear(clone->transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
    EXPECT_EQ(clone->GetComponent<Animator>()->controller(), controller);
    // Hidden parts are included, since they would otherwise show their own material when switched
    // on later.
    for (auto* r : clone->GetComponentsInChildren<platform::Renderer>(true)) {
      ASSERT_FALSE(r->materials.empty());
      for (auto& m : r->materials) EXPECT_EQ(m, light);
    }
    // Every part in the one light colour, whatever its own.
    for (auto* mesh : clone->GetComponentsInChildren<platform::MeshRenderer>(true)) EXPECT_EQ(mesh->DrawnColor(), light->color);
  }
  // Keeps the pool's summary as text, to be compared after the second storm. The semicolon in the
  // search stops a count such as 40 from matching.
  const std::string taken = ObjectPoolController::GetStatsSummary(skill->clonePrefab);
  EXPECT_NE(taken.find("checkedOut=4;"), std::string::npos) << taken;

  // A second storm on the same copy makes none.
  skill->SetPunchStorm();
  EXPECT_EQ(skill->clones.size(), 4u);
  EXPECT_EQ(ObjectPoolController::GetStatsSummary(skill->clonePrefab), taken);

  // Clone 2 punches; numbers outside the storm do nothing.
  for (std::int32_t n : {0, 5, -1}) skill->StormNextMove(n);
  // Moves are numbered from 1, so 2 means the clone at index 1. The idle clone checked below shows
  // that neither this call nor the ones outside the range reached it.
  skill->StormNextMove(2);
  Step();
  EXPECT_EQ(skill->clones[1]->GetComponent<Animator>()->Inspect().state, "Punch");
  EXPECT_EQ(skill->clones[0]->GetComponent<Animator>()->Inspect().state, "Idle");
  skill->StormAllMove();
  Step();
  for (auto& c : skill->clones) EXPECT_EQ(c->GetComponent<Animator>()->Inspect().state, "Punch");
}

TEST_F(SkillObjects, AStormWithoutACloneModelMakesNoClones) {
  // An asset folder without hero 12001: the storm's copy finds no clone model when it is made.
  auto storm = SkillTemplate(4);
  ASSERT_NE(storm->name().find("99"), std::string::npos);
  auto empty = testsupport::MakeTempDir("lb_no_clone");
  Resources::SetRoot(empty);
  // Only the making of the copy runs with the empty folder. The template was loaded before the
  // switch, because it couldn't be found there, and the real folder is back before anything else
  // loads.
  Object* copy = ObjectPoolController::GetInstance(storm);
  Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  auto* skill = copy->GetComponent<AttObjAnimEvent>();
  EXPECT_EQ(skill->clonePrefab, nullptr);
  EXPECT_EQ(log->Count("no clone model"), 1);
  // Binds the copy to the hero by hand, as it wasn't summoned; the missing clones are then down to
  // the missing model alone.
  skill->ReuseObj(hero);
  skill->SetPunchStorm();
  skill->SetPunchStorm();
  skill->StormAllMove();
  EXPECT_TRUE(skill->clones.empty());
  // Four positions for each of the two storms, although neither made a clone.
  EXPECT_EQ(skill->posObjects.size(), 8u) << "each storm lists its positions again";
  std::filesystem::remove_all(empty);
}

}  // namespace
