// The engine: owns the scenes and runs the frame loop and every lifecycle step.
//
// One frame, in order: advance the clocks; run work posted from other threads; run pending
// start calls; physics; input; per-frame calls; resume routines; animation; late per-frame
// calls; GUI; render; destroy what was marked; apply a pending scene load.
//
// Platform systems (physics, input, animation, render) hook into their phase with AddSystem.
// Headless, a test steps frames on a ManualClock (clock_source.h) with a fixed time step.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/quit_signals.h"
#include "platform/core/routine.h"

namespace platform {

class Object;
class Component;
class Scene;
class ClockSource;
class ManualClock;
class RoutineScheduler;

enum class Phase { Physics, Input, Animation, Gui, Render, EndOfFrame };

class Engine {
 public:
  static Engine& Get();
  // Destroys every object and scene and starts over with fresh clocks (time scale 1, frame 0),
  // driven by `clock` (clock_source.h; a ManualClock when none is given). Scene registrations
  // and systems stay.
  static void Reset();
  static void Reset(std::unique_ptr<ClockSource> clock);

  // --- the frame loop
  void Frame();
  // Advances a ManualClock by `step` before each of `frames` frames (another clock source moves
  // by itself).
  void StepFrames(int frames, double step = 1.0 / 60.0);

  // --- systems
  int AddSystem(Phase phase, std::function<void()> fn);
  void RemoveSystem(int id);

  // --- work from other threads, run at the start of the next frame on the main thread
  void Post(std::function<void()> fn);

  // --- application events
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  void SetFocus(bool focused);
  bool hasFocus() const { return focused_; }
  void RequestQuit() { quitRequested_ = true; }
  // A closed window's request, or a quit signal (quit_signals.h).
  bool quitRequested() const { return quitRequested_ || QuitSignals::Received(); }
  // Runs every quit step, then destroys everything. Called once when the loop ends.
  void Quit();

  // 0 = frames not tied to the display refresh.
  void SetVSyncCount(int count) { vSyncCount_ = count; }
  int vSyncCount() const { return vSyncCount_; }

  // Creation and enable steps of everything activated inside a batch run together, in execution
  // order, when the outermost batch ends (scene loads and template copies use one).
  class ActivationBatch {
   public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
  };

  // Counts, for tests and benchmarks.
  std::size_t routineCount() const;
  std::size_t liveComponentCount() const;

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;
  friend struct TimeAccess;  // time.cpp: the clocks behind Time

  // --- called by Object, Component and SceneManager
  void OnComponentAdded(Component* c);
  void OnActivated(Object* o);
  void OnDeactivated(Object* o);
  void OnComponentEnabledChanged(Component* c);
  void MarkForDestroy(Object* o);
  void MarkForDestroy(Component* c);
  void DestroyNow(Object* o);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutinesOf(Component* c);
  std::uint64_t NextSequence() { return ++sequence_; }
  void RequestSceneLoad(const std::string& name) { pendingScene_ = name; hasPendingScene_ = true; }
  bool inTeardown() const { return teardown_; }

  // Time state (read and written through Time).
  struct Clocks {
    double time = 0;           // scaled
    double unscaledTime = 0;   // real, at frame start
    double lastNow = 0;
    double startNow = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int32_t frameCount = 0;
  };

  Engine();
  ~Engine();
  void AdvanceClocks();
  void RunPosted();
  void RunStarts();
  void RunUpdates(int which);
  void RunSystems(Phase phase);
  void RunDestroys();
  void CollectActivating(Object* o, std::vector<Handle<Component>>& out);
  void RunCreateEnable(std::vector<Handle<Component>> batch);
  void EnableOne(Component* c);
  void DisableOne(Component* c);
  void DestroyComponentNow(Component* c);
  void DestroySubtreeSteps(Object* o);
  void AddToUpdates(Component* c);
  void RemoveFromUpdates(Component* c);
  void Compact();
  void ForEachLive(const std::function<void(Component*)>& fn);
  void TearDownAll();

  std::unique_ptr<ClockSource> clock_;
  ManualClock* manual_ = nullptr;  // clock_ when it is a ManualClock
  Clocks clocks_;
  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool teardown_ = false;
  int vSyncCount_ = 1;
  std::uint64_t sequence_ = 0;

  // Enabled components by execution order; destroyed or disabled slots are null until compacted.
  std::map<int, std::vector<Component*>> updates_;
  std::size_t nullSlots_ = 0;
  std::size_t totalSlots_ = 0;
  // Compacting walks every slot, so it waits until half of them are empty (amortised O(1)).
  bool NeedsCompaction() const { return nullSlots_ > 64 && nullSlots_ * 2 > totalSlots_; }
  int iterating_ = 0;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<Handle<Object>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::unique_ptr<RoutineScheduler> scheduler_;

  int batchDepth_ = 0;
  std::vector<Handle<Component>> batch_;

  struct System {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;

  std::string pendingScene_;
  bool hasPendingScene_ = false;
};

}  // namespace platform
