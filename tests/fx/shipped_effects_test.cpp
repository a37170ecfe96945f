/*
 * Loads the effect prefabs and the hit sound table from the game's real resources and checks the
 * limits the pool and the battle sounds count on, so a bad asset fails here by its path.
 */
#include <gtest/gtest.h>

#include "core/util.h"
#include "fx/hit_sfx_config.h"
#include "fx/pooled_instance.h"
#include "platform/assets/clone.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class ShippedEffectsTest : public testsupport::HeadlessWorld {};

TEST_F(ShippedEffectsTest, EveryHitAndExtraEffectPlaysAndGoesBackByItsLifetime) {
  std::vector<std::string> paths;
  // Hit00 and one per skill of the skill table (the battle plays "Hit" + the skill number).
  for (int n = 0; n <= 14; ++n) paths.push_back("Prefabs/Particles/Hit/Hit" + Util::GetTwoDigits(n));
  for (int n : {17, 18}) paths.push_back("Prefabs/Particles/Particle" + Util::GetTwoDigits(n));
  for (auto& path : paths) {
    SCOPED_TRACE(path);
    auto t = Resources::Load<Template>(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), path.substr(path.rfind('/') + 1));
    // Checks a clone, since copies are what the pool hands out.
    Object* copy = Clone(*t);
    ASSERT_TRUE(copy);
    auto* pi = copy->GetComponent<PooledInstance>();
    ASSERT_TRUE(pi);
    // A copy with lifetime 0 is not sent back by time and would stay out of the pool.
    EXPECT_GT(pi->lifeTime, 0.0f);
    auto* ps = copy->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->loop);
    EXPECT_LE(ps->duration, pi->lifeTime) << "the effect ends before the copy goes back";
  }
}

TEST_F(ShippedEffectsTest, HitSoundTableLoadsWithDecodableSmallClips) {
  auto config = Resources::Load<HitSfxConfig>("Configs/HitSfxConfig");
  ASSERT_TRUE(config);
  ASSERT_FALSE(config->basicPool.empty());
  std::vector<std::shared_ptr<AudioClip>> clips = config->basicPool;
  // Joins the skill clips to the basic ones so that both meet the same limits.
  for (auto& e : config->skillHits) clips.push_back(e.clip);
  for (auto& clip : clips) {
    // Has to come first, because the trace below already reads the clip's path.
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->path());
    ASSERT_TRUE(clip->LoadAudioData());
    EXPECT_GT(clip->length(), 0.0f);
    EXPECT_LT(clip->length(), 0.5f) << "a hit sound is short";
  }
}

}  // namespace
