// Copying a 20-object template with 3 components each, from the template and from a live copy.
// Only the copying is timed: the copies are destroyed in batches with the clock stopped.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/assets/clone.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

using namespace platform;

namespace {

// Times Clone on one object tree, first from a parsed Template and then from a live object that
// was itself cloned from such a template. Three small component types give the copying several
// kinds of field to handle, among them a handle, a string and a list. Node writes the tree as
// JSON, MakeTemplate parses it, and each benchmark passes its clones to Copies, which owns them
// from then on.
struct Mover : Component {
  PLATFORM_COMPONENT(Mover)
  float speed = 1;
  Vec3 offset;
  Handle<Object> target;
  void VisitFields(FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("offset", offset);
    v.Field("target", target);
  }
};

struct Tag : Component {
  PLATFORM_COMPONENT(Tag)
  std::string label;
  std::int32_t count = 0;
  std::vector<std::int32_t> values;
  void VisitFields(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("count", count);
    v.Field("values", values);
  }
};

struct Tint : Component {
  PLATFORM_COMPONENT(Tint)
  Color color;
  bool flash = false;
  void VisitFields(FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("flash", flash);
  }
};

}  // namespace

PLATFORM_REGISTER_COMPONENT(Mover)
PLATFORM_REGISTER_COMPONENT(Tag)
PLATFORM_REGISTER_COMPONENT(Tint)

namespace {

// The counter made is shared by the whole recursion and also supplies the next index. Each call
// descends before its loop goes round again, so first children use up the budget of 20: N0 holds
// N1, N1 holds N2, and so on to N19, one chain 20 deep.
Json Node(int i, int& made) {
  Json comps = Json::array({
      {{"type", "Mover"}, {"fields", {{"speed", 2.5}, {"offset", {1, 2, 0}}, {"target", {{"ref", "."}}}}}},
      {{"type", "Tag"}, {"fields", {{"label", "part" + std::to_string(i)}, {"count", i}, {"values", {1, 2, 3}}}}},
      {{"type", "Tint"}, {"fields", {{"color", "#FF8800"}, {"flash", true}}}},
  });
  Json j = {{"name", "N" + std::to_string(i)}, {"position", {i, 0, 0}}, {"components", comps}};
  ++made;
  Json children = Json::array();
  for (int k = 0; k < 3 && made < 20; ++k) children.push_back(Node(made, made));
  if (!children.empty()) j["children"] = children;
  return j;
}

std::shared_ptr<Template> MakeTemplate() {
  int made = 0;
  Json file = {{"kind", "template"}, {"root", Node(0, made)}};
  std::vector<std::string> errors;
  // The error texts are dropped here; callers learn of a failure from a null result.
  return Template::FromJson(file, "bench", errors);
}

// Holds the copies and destroys them, 256 at a time, outside the timed part.
class Copies {
 public:
  explicit Copies(benchmark::State& state) : state_(state) {}
  // Destroys what the last full batch left over: after 1,000 iterations, 768 copies went in three
  // batches and 232 remain. It runs after the timing loop has ended, so it needs no pause.
  ~Copies() { DestroyAll(); }
  void Keep(Object* copy) {
    benchmark::DoNotOptimize(copy);
    copies_.push_back(copy);
    if (copies_.size() < 256) return;
    state_.PauseTiming();
    DestroyAll();
    state_.ResumeTiming();
  }

 private:
  void DestroyAll() {
    for (Object* o : copies_) Object::DestroyImmediate(o);
    copies_.clear();
  }
  benchmark::State& state_;
  std::vector<Object*> copies_;
};

void BM_CloneTemplate(benchmark::State& state) {
  Engine::Reset();
  auto t = MakeTemplate();
  if (!t) return state.SkipWithError("template didn't parse");
  Copies copies(state);
  for (auto _ : state) copies.Keep(Clone(*t));
}
BENCHMARK(BM_CloneTemplate);

void BM_CloneLiveObject(benchmark::State& state) {
  Engine::Reset();
  auto t = MakeTemplate();
  if (!t) return state.SkipWithError("template didn't parse");
  // The source is not handed to copies, so no batch destroys it while it is still being cloned.
  Object* source = Clone(*t);
  Copies copies(state);
  for (auto _ : state) copies.Keep(Clone(source));
}
BENCHMARK(BM_CloneLiveObject);

}  // namespace
