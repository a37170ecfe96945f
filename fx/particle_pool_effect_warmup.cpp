/*
 * Loads the particle and skill templates, takes one pooled copy of each, and plays it far from the
 * scene's origin, spread over frames. The routine begins at creation but waits until the pool
 * exists. The session flag is set only after the last template, so a run cut short leaves it clear
 * and the next component starts from the beginning.
 */
#include "fx/particle_pool_effect_warmup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "fx/object_pool_controller.h"
#include "fx/particle_player.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"

PLATFORM_REGISTER_COMPONENT(ParticlePoolEffectWarmup)

void ParticlePoolEffectWarmup::VisitFields(platform::FieldVisitor& v) {
  v.Field("warmupOnStart", warmupOnStart);
  v.Field("onlyOncePerApplicationSession", onlyOncePerApplicationSession);
  v.Field("prefabsPerFrame", prefabsPerFrame);
}

void ParticlePoolEffectWarmup::OnCreate() { StartRoutine(Warmup()); }

platform::Routine ParticlePoolEffectWarmup::Warmup() {
  if (!warmupOnStart || (onlyOncePerApplicationSession && s_SessionComplete)) co_return;
  while (!ObjectPoolController::objPool) co_await platform::NextFrame();

  using platform::Resources;
  using platform::Template;
  // "Prefabs/Particles" includes its subfolders, so the hit effects too.
  std::vector<std::shared_ptr<Template>> list = Resources::LoadAll<Template>("Prefabs/Particles");
  for (auto& t : Resources::LoadAll<Template>("Prefabs/Skills")) list.push_back(std::move(t));

  // With 5 templates and a budget of 2, the routine pauses after the second and the fourth, then
  // finishes in the third frame.
  const std::int32_t budget = std::max<std::int32_t>(1, prefabsPerFrame);
  std::int32_t inFrame = 0;
  for (auto& t : list) {
    // An empty entry costs none of the frame's budget, while a template that yields no copy still
    // counts.
    if (!t) continue;
    if (platform::Object* copy = ObjectPoolController::GetInstance(t)) {
      copy->transform().SetPositionAndRotation(k_HidePos, platform::Quat::Identity());
      ParticlePlayer::PlayCopy(copy);
    }
    // The copies are not given back here: each returns by its own lifetime.
    if (++inFrame >= budget) {
      inFrame = 0;
      co_await platform::NextFrame();
    }
  }
  if (onlyOncePerApplicationSession) s_SessionComplete = true;
}

PLATFORM_RESET_HOOK(ParticlePoolEffectWarmup::ResetStatics);
