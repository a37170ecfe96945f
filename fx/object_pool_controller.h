// The scene's one object pool: every short-lived visual is a copy of a template taken from it
// and given back, never created or destroyed by its user. Parked copies wait per template in a
// last-in, first-out stack, inactive at a far-off position; everything is forgotten when a
// scene is unloaded. All operations are static and main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/template.h"
#include "platform/core/component_types.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {
class Object;
}

class ObjectPoolController : public platform::Component {
  PLATFORM_COMPONENT(ObjectPoolController)

 public:
  using TemplateRef = std::shared_ptr<platform::Template>;

  static constexpr std::int32_t poolSize = 3;                     // growth batch of a template
  static constexpr platform::Vec3 hidePos{5000, 5000, 0};          // where parked copies wait

  // Diagnostics per template; no behaviour depends on them.
  struct PoolStats {
    std::int32_t created = 0;     // copies made since the last reset
    std::int32_t checkedOut = 0;  // copies handed out and not given back, never below 0
  };

  // The live pool, or none.
  static platform::Handle<ObjectPoolController> objPool;

  // --- taking and giving back
  // A copy, active, named as the template, at the scene root where it was parked. None when
  // there is no pool or no template.
  static platform::Object* GetInstance(const TemplateRef& prefab);
  // The same, then parented to `parent` keeping its world pose.
  static platform::Object* GetInstance(const TemplateRef& prefab, platform::Object* parent);
  // The same, then placed at a world pose, then parented to `parent` (may be none) keeping it.
  static platform::Object* GetInstance(const TemplateRef& prefab, platform::Vec3 position, platform::Quat rotation,
                                       platform::Object* parent);
  // Parks a copy again. A copy already parked is left alone; a copy whose template has no
  // stack in this pool (taken before the last reset, or never pooled) is destroyed.
  static void ReturnInstance(platform::Object* copy);

  // --- set-up and diagnostics
  // Marks a template to grow one copy at a time.
  static void SetPoolSingle(const TemplateRef& prefab);
  // "created={0};checkedOut={1};inPool={2}"; "" when there is no pool or no template.
  static std::string GetStatsSummary(const TemplateRef& prefab);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Stack {
    TemplateRef prefab;
    std::uint64_t id = 0;                           // unique over resets, for the parked check
    std::vector<platform::Handle<platform::Object>> copies;  // top = last
  };
  struct StatsEntry {
    TemplateRef prefab;
    PoolStats stats;
  };

  // Forgets every stack, single mark and statistic (at creation and on every scene unload).
  void InitPool();
  void OnSceneUnloaded(std::string scene);
  void PoolSizeUp(Stack& stack);
  PoolStats& StatsOf(const TemplateRef& prefab);
  bool IsSingle(const platform::Template* prefab) const;

  std::unordered_map<const platform::Template*, Stack> pool;
  std::vector<TemplateRef> singlePool;
  std::unordered_map<const platform::Template*, StatsEntry> stats;
  platform::Delegate<std::string> unloadHandler_;
  bool subscribed_ = false;
};
