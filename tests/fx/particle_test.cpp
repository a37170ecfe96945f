/*
 * Exercises pooled particle effects at three levels: the timing of a single particle system, the
 * static play calls that find an effect by number and take a copy from the pool, and the warm-up
 * that fills the pool over several frames. Time moves only through Step, one frame of 1/60 s by
 * default. Effects are templates written with WriteEffect, and results are read from the
 * PooledInstance copies in the scene or from the pool's summary of created, checked-out and
 * resting copies. A play needs a pool, a player and one frame for that player to start, in that
 * order.
 */
#include <gtest/gtest.h>

#include "fx/object_pool_controller.h"
#include "fx/particle_player.h"
#include "fx/particle_pool_effect_warmup.h"
#include "fx/pooled_instance.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "tests/fx/fx_world.h"

using namespace platform;
using Pool = ObjectPoolController;

namespace {

// --- the particle system itself

class ParticleSystemTest : public fxtest::FxWorld {};

TEST_F(ParticleSystemTest, PlayEndsAfterItsDurationUnlessLooping) {
  struct Case {
    bool loop;
    bool playingAfter;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    Object* o = Object::Create("Sparks");
    // Kept inactive while the fields are set, because enabling starts the play and the first burst
    // must already use them.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->lifetime = 0.25f;
    ps->loop = c.loop;
    o->SetActive(true);  // plays on enable
    EXPECT_EQ(ps->particleCount(), ps->burst);
    // 20 frames are past the 0.25 s lifetime but short of the 0.5 s duration, so the system plays
    // on with no particles.
    Step(20);  // 0.33 s: still playing, the first burst gone
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // The loop restarts at 0.5 s, so at 0.67 s its new particles are about 0.17 s old and still
    // within their 0.25 s.
    Step(20);  // 0.67 s: a loop has burst again
    EXPECT_EQ(ps->isPlaying(), c.playingAfter) << "loop " << c.loop;
    EXPECT_EQ(ps->particleCount(), c.loop ? ps->burst : 0) << "loop " << c.loop;
    Step(20);
    EXPECT_EQ(ps->IsAlive(), c.loop) << "loop " << c.loop;
  }
}

TEST_F(ParticleSystemTest, TimeScaleZeroHoldsThePlay) {
  auto* ps = Object::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->duration = 0.1f;
  Time::SetTimeScale(0);
  Step(60);
  EXPECT_TRUE(ps->isPlaying()) << "played on enable, held by the time scale";
  Time::SetTimeScale(1);
  // Ten frames make 0.17 s, past the 0.1 s duration; the 60 held frames added nothing to the
  // play's clock.
  Step(10);
  EXPECT_FALSE(ps->isPlaying());
}

// --- the player

class ParticlePlayerTest : public fxtest::FxWorld {
 protected:
  void SetUp() override {
    FxWorld::SetUp();
    MakePool();
    player = Object::Create("Particles")->AddComponent<ParticlePlayer>();
    Step();  // the caches exist once the player started
  }
  // The copies out of the pool, by name.
  std::vector<Object*> Out(const std::string& name) {
    // Copies resting in the pool must not turn up here: a first play makes a batch of 3, yet the
    // tests expect a single entry.
    std::vector<Object*> out;
    for (auto* pi : Object::FindAllOfType<PooledInstance>())
      if (pi->object()->name() == name) out.push_back(pi->object());
    return out;
  }
  ParticlePlayer* player = nullptr;
};

TEST_F(ParticlePlayerTest, HitEffectIsFoundByTwoDigitNumberAndFallsBackToHit00) {
  Quat turn = Quat::Euler({0, 0, 45});
  // The index counts from zero and the name from one, so 4 asks for Hit05.
  ParticlePlayer::PlayHitParticle(4, {1, 2, 0}, turn);
  EXPECT_TRUE(Out("Hit05").empty() && Out("Hit00").empty()) << "both missing: nothing plays";

  auto hit00 = WriteEffect("Prefabs/Particles/Hit/Hit00", 1);
  ParticlePlayer::PlayHitParticle(4, {1, 2, 0}, turn);
  ASSERT_EQ(Out("Hit00").size(), 1u) << "a missing name is tried again";

  WriteEffect("Prefabs/Particles/Hit/Hit05", 1);
  // The earlier fallback must not stick to index 4: once Hit05 exists, the same call has to find
  // it.
  ParticlePlayer::PlayHitParticle(4, {1, 2, 0}, turn);
  auto hit = Out("Hit05");
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0]->parent(), nullptr);
  EXPECT_EQ(hit[0]->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_TRUE(hit[0]->GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(ParticlePlayerTest, SkillEffectPlaysAtTheWorldOriginByDefault) {
  WriteEffect("Prefabs/Skills/Skill10", 1);
  ParticlePlayer::PlaySkillParticle(9);
  auto out = Out("Skill10");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->transform().position(), (Vec3{0, 0, 0}));
  ParticlePlayer::PlaySkillParticle(3);  // no Skill04: nothing
  EXPECT_TRUE(Out("Skill04").empty());
}

TEST_F(ParticlePlayerTest, ExtraEffectAttachedOrPlacedInTheWorld) {
  WriteEffect("Prefabs/Particles/Particle17", 1);
  Object* hero = Object::Create("Hero");
  hero->transform().SetPosition({2, 3, 0});
  hero->transform().SetRotation(Quat::Euler({0, 90, 0}));

  ParticlePlayer::PlayExtraParticle(16, hero);
  ASSERT_EQ(hero->children().size(), 1u);
  Object* attached = hero->children()[0].get();
  EXPECT_EQ(attached->name(), "Particle17");
  EXPECT_EQ(attached->transform().localPosition(), (Vec3{0, 0, 0}));
  // The hero is turned 90 degrees about y, so a copy that merely inherited its parent's rotation
  // would show 90 here.
  EXPECT_NEAR(attached->transform().eulerAngles().y, 0, 1e-3) << "world rotation none";

  ParticlePlayer::PlayExtraParticle(16, nullptr, Vec3{5, 6, 0});
  Object* placed = nullptr;
  // No frame passes between the two plays, so both copies are still out and only identity tells
  // them apart.
  for (Object* o : Out("Particle17"))
    if (o != attached) placed = o;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->parent(), nullptr);
  EXPECT_EQ(placed->transform().position(), (Vec3{5, 6, 0}));
}

TEST_F(ParticlePlayerTest, NothingPlaysBeforeThePlayerStartsOrWithoutIt) {
  WriteEffect("Prefabs/Particles/Hit/Hit01", 1);
  Object::Destroy(player->object());
  // Destroy takes effect at the end of the frame, so one step is needed before the player is
  // really gone.
  Step();
  ParticlePlayer::PlayHitParticle(0);
  EXPECT_TRUE(Out("Hit01").empty());

  auto* late = Object::Create("Particles2")->AddComponent<ParticlePlayer>();
  // The static handle is set as soon as the component is added, while the caches wait for its
  // start; the plays before and after the next step tell the two apart.
  ASSERT_EQ(ParticlePlayer::pp.get(), late);
  ParticlePlayer::PlayHitParticle(0);
  EXPECT_TRUE(Out("Hit01").empty()) << "caches not made before its start";
  Step();
  ParticlePlayer::PlayHitParticle(0);
  EXPECT_EQ(Out("Hit01").size(), 1u);
}

TEST_F(ParticlePlayerTest, AHundredHitsInARowKeepThePoolBounded) {
  auto hit = WriteEffect("Prefabs/Particles/Hit/Hit01", 0.5f);
  auto round = [&] {
    for (int i = 0; i < 100; ++i) {
      ParticlePlayer::PlayHitParticle(0, {0, 0, 0});
      Step();
    }
    // 40 frames are 0.67 s, longer than the 0.5 s lifetime, so even the last hit's copy is back
    // before the counts are read.
    Step(40);  // every copy back by its lifetime
  };
  round();
  std::string first = Pool::GetStatsSummary(hit);
  // One hit a frame with a 0.5 s lifetime keeps about 30 copies out: 10 or 11 batches of 3.
  EXPECT_TRUE(first == "created=30;checkedOut=0;inPool=30" || first == "created=33;checkedOut=0;inPool=33") << first;
  round();
  EXPECT_EQ(Pool::GetStatsSummary(hit), first) << "no new copies once the pool reached its peak";
}

// --- the warm-up

class WarmupTest : public ParticlePlayerTest {
 protected:
  // Templates warmed so far: those whose stack exists.
  int Warmed(const std::vector<std::shared_ptr<Template>>& all) {
    int n = 0;
    // An effect counts as warmed once its summary no longer opens with created=0.
    for (auto& t : all) n += Pool::GetStatsSummary(t).starts_with("created=0") ? 0 : 1;
    return n;
  }
};

TEST_F(WarmupTest, WarmsEveryEffectAFewPerFrameOncePerSession) {
  std::vector<std::shared_ptr<Template>> all = {
      WriteEffect("Prefabs/Particles/Hit/Hit01", 0.5f), WriteEffect("Prefabs/Particles/Particle17", 0.5f),
      WriteEffect("Prefabs/Skills/Skill01", 0), WriteEffect("Prefabs/Particles/Hit/Hit00", 0.5f),
      WriteEffect("Prefabs/Skills/Skill02", 0, false)};
  struct Case {
    std::int32_t perFrame;
    std::vector<int> warmedPerFrame;  // after creation, then after each frame
  };
  // Five effects at 2 a frame give 2, 4, 5. A setting of 0 still warms one a frame, so the warm-up
  // cannot stall.
  for (Case c : {Case{2, {2, 4, 5}}, Case{0, {1, 2, 3, 4, 5}}}) {
    SCOPED_TRACE(c.perFrame);
    // Forgets the finished session of the previous case; without it the second case would warm
    // nothing.
    ParticlePoolEffectWarmup::ResetStatics();
    SceneManager::Register("Warm", [perFrame = c.perFrame] {
      Object::Create("Pool")->AddComponent<Pool>();
      // The field is set after the component is added and still governs the first batch, as the
      // differing first counts show.
      Object::Create("Warmup")->AddComponent<ParticlePoolEffectWarmup>()->prefabsPerFrame = perFrame;
      return true;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Warm"));
    // The count is read before the step, so entry 0 is what loading the scene alone has warmed.
    for (std::size_t i = 0; i < c.warmedPerFrame.size(); ++i) {
      EXPECT_EQ(Warmed(all), c.warmedPerFrame[i]) << "frame " << i;
      Step();
    }
    EXPECT_TRUE(ParticlePoolEffectWarmup::sessionComplete());
    // Copies stand at the hiding place; one without a lifetime stays out.
    auto skills = Out("Skill02");
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0]->transform().position(), ParticlePoolEffectWarmup::k_HidePos);
    Step(40);
    EXPECT_EQ(Pool::GetStatsSummary(all[0]), "created=3;checkedOut=0;inPool=3");
    // Skill01 has lifetime 0 and so is never sent back by time: one of its batch of 3 stays
    // checked out.
    EXPECT_EQ(Pool::GetStatsSummary(all[2]), "created=3;checkedOut=1;inPool=2");
  }

  // A later scene in the same process skips it.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Warm"));
  Step(5);
  // The reloaded scene has a new pool with nothing created, and the finished session keeps the
  // warm-up from filling it.
  EXPECT_EQ(Warmed(all), 0);
}

TEST_F(WarmupTest, WaitsForThePool) {
  auto hit = WriteEffect("Prefabs/Particles/Hit/Hit01", 0.5f);
  // The inherited set-up already made a pool; it is removed at once so that the warm-up starts
  // without one.
  Object::DestroyImmediate(Pool::objPool->object());
  Object::Create("Warmup")->AddComponent<ParticlePoolEffectWarmup>();
  Step(3);
  EXPECT_FALSE(ParticlePoolEffectWarmup::sessionComplete());
  MakePool();
  Step(2);
  EXPECT_TRUE(ParticlePoolEffectWarmup::sessionComplete());
  // Only two frames have passed, so the warmed copy is still within its 0.5 s lifetime and counts
  // as checked out.
  EXPECT_EQ(Pool::GetStatsSummary(hit), "created=3;checkedOut=1;inPool=2");
}

}  // namespace
