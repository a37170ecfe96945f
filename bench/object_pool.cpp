// Taking 10,000 copies of one effect from the pool and giving them all back, once the pool has
// grown to that peak (takes and returns then only move, rename and (de)activate copies).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fx/object_pool_controller.h"
#include "fx/pooled_instance.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/template.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"

using namespace platform;

namespace {

// Times ObjectPoolController in two states: serving from a pool already at its peak, and growing
// from nothing. Both take kCopies instances of one template built from inline JSON. The first
// gives them back each round, while the second keeps them out and starts every iteration with a
// new controller.
constexpr int kCopies = 10000;

std::shared_ptr<Template> SparkTemplate() {
  Json file = Json::parse(R"({"kind": "template", "root": {"name": "Spark", "components": [
    {"type": "ParticleSystem", "fields": {"duration": 0.3, "lifetime": 0.3, "burst": 8}},
    {"type": "PooledInstance", "fields": {"lifeTime": 0.5}}]}})");
  std::vector<std::string> errors;
  return Template::FromJson(file, "bench/Spark", errors);
}

void BM_TakeAndReturn10000(benchmark::State& state) {
  Engine::Reset();
  Object::Create("Pool")->AddComponent<ObjectPoolController>();
  auto spark = SparkTemplate();
  std::vector<Object*> out;
  // Reserved once, and clear() keeps the capacity, so no round spends time reallocating this
  // vector.
  out.reserve(kCopies);
  auto round = [&] {
    // Every copy is out before the first goes back, so a round needs all 10,000 at once instead of
    // reusing one.
    for (int i = 0; i < kCopies; ++i) out.push_back(ObjectPoolController::GetInstance(spark));
    for (Object* o : out) ObjectPoolController::ReturnInstance(o);
    out.clear();
  };
  round();  // grow to the peak once
  for (auto _ : state) round();
  state.SetItemsProcessed(state.iterations() * kCopies);
  Engine::Reset();
}
BENCHMARK(BM_TakeAndReturn10000)->Unit(benchmark::kMillisecond);

void BM_GrowTo10000(benchmark::State& state) {
  auto spark = SparkTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Reset();
    Object::Create("Pool")->AddComponent<ObjectPoolController>();
    state.ResumeTiming();
    // Nothing is returned here, so no take can be served by a copy from earlier in the same
    // iteration.
    for (int i = 0; i < kCopies; ++i) benchmark::DoNotOptimize(ObjectPoolController::GetInstance(spark));
  }
  state.SetItemsProcessed(state.iterations() * kCopies);
  Engine::Reset();
}
BENCHMARK(BM_GrowTo10000)->Unit(benchmark::kMillisecond);

}  // namespace
