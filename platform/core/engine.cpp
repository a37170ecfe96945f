/*
 * Drives the frame and settles the order in which components live and die. A component that
 * becomes active is created and enabled at once, or when the outermost activation batch ends; it
 * then waits for the next start phase, and the update passes skip it until its start step has run.
 * Destroy requests are marked and queued, and the frame carries them out after rendering.
 * Callbacks may destroy or disable other components, so the lifecycle lists hold handles and check
 * each one again before use. The posted-work list alone is guarded by a lock; the rest belongs to
 * the thread that runs the frames.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/clock_source.h"
#include "platform/core/enabled_set.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/profiler.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform {

namespace {

// Start calls that enable further components run in the same start phase, up to this depth.
constexpr int kMaxStartRounds = 64;

// Known from start-up, so that a recorder started before the first frame finds it.
const Counters::Id kCpuFrameTimeCounter = Counters::Define(CounterCategory::Render, counter_names::kCpuMainThreadFrameTime);

}  // namespace

Engine& Engine::Get() {
  static Engine* engine = new Engine();  // never destroyed: components may outlive static teardown
  return *engine;
}

Engine::Engine() : clock_(std::make_unique<ManualClock>()), scheduler_(std::make_unique<RoutineScheduler>()) {
  // Not an owner: it points into clock_ and must be set again whenever clock_ is replaced.
  manual_ = static_cast<ManualClock*>(clock_.get());
}

Engine::~Engine() = default;

std::size_t Engine::routineCount() const { return scheduler_->Count(); }

void Engine::Reset() { Reset(nullptr); }

void Engine::Reset(std::unique_ptr<ClockSource> clock) {
  Engine& e = Get();
  // Comes first, so that the disable and destroy steps still find their scenes and the old clock.
  // Work they post is dropped with the rest below.
  e.TearDownAll();
  SceneManager::ResetScenes();
  e.clock_ = clock ? std::move(clock) : std::make_unique<ManualClock>();
  e.manual_ = dynamic_cast<ManualClock*>(e.clock_.get());  // once here, not every frame
  e.clocks_ = Clocks{};
  // Starting from the new clock's reading keeps the first frame from counting the time before the
  // reset.
  e.clocks_.lastNow = e.clocks_.startNow = e.clock_->Now();
  e.paused_ = false;
  e.focused_ = true;
  e.quitRequested_ = false;
  e.vSyncCount_ = 1;
  e.hasPendingScene_ = false;
  e.pendingScene_.clear();
  std::lock_guard lock(e.postedMutex_);
  e.posted_.clear();
}

// ---------------------------------------------------------------- frame loop

void Engine::Frame() {
  const std::int64_t startNs = Counters::CpuNowNs();
  AdvanceClocks();
  // Before the starts, so that a component which posted work creates has its start step in this
  // same frame.
  RunPosted();
  RunStarts();
  RunSystems(Phase::Physics);
  RunSystems(Phase::Input);
  RunUpdates(0);
  scheduler_->ResumeReady();
  RunSystems(Phase::Animation);
  RunUpdates(1);
  RunUpdates(2);
  RunSystems(Phase::Gui);
  RunSystems(Phase::Render);
  // After rendering, so that an object marked during this frame's updates stays in memory until
  // every earlier phase is done with it.
  RunDestroys();
  RunSystems(Phase::EndOfFrame);
  // The main thread's work of this frame, for the profiler (a scene load is the next frame's).
  const std::int64_t workNs = std::max<std::int64_t>(0, Counters::CpuNowNs() - startNs);
  Counters::Publish(kCpuFrameTimeCounter, workNs);
  FrameTimings::ReportCpuFrameTime(static_cast<double>(workNs) / 1e6);
  if (hasPendingScene_) {
    // Cleared before the load, so that a request made while the scene loads is not wiped out
    // afterwards.
    hasPendingScene_ = false;
    SceneManager::LoadSceneNow(pendingScene_);
  }
}

void Engine::StepFrames(int frames, double step) {
  for (int i = 0; i < frames; ++i) {
    // With any other clock `step` has no effect and the frames take whatever time has really
    // passed.
    if (manual_) manual_->Advance(step);
    Frame();
  }
}

void Engine::AdvanceClocks() {
  double now = clock_->Now();
  // A clock that steps back counts as no time passed.
  double real = std::max(0.0, now - clocks_.lastNow);
  clocks_.lastNow = now;
  double clipped = std::min(real, Time::kMaximumDeltaTime);
  clocks_.unscaledTime += real;
  clocks_.unscaledDeltaTime = static_cast<float>(real);
  // The cap comes before the scale and touches scaled time only. With a time scale of 0.5, a frame
  // of 0.02 s under the cap adds 0.01 to time and 0.02 to unscaledTime; a long stall adds its full
  // length to unscaledTime but at most half the cap to time.
  double scaled = clipped * clocks_.timeScale;
  clocks_.time += scaled;
  clocks_.deltaTime = static_cast<float>(scaled);
  ++clocks_.frameCount;
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // Taken out under the lock and run without it, so a posted function may itself call Post. What
    // it posts waits for the next frame.
    work.swap(posted_);
  }
  for (auto& fn : work) fn();
}

int Engine::AddSystem(Phase phase, std::function<void()> fn) {
  int id = nextSystemId_++;
  // Systems of one phase run in the order they were added; the id serves only to remove one.
  systems_.push_back({id, phase, std::move(fn)});
  return id;
}

void Engine::RemoveSystem(int id) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const System& s) { return s.id == id; }),
                 systems_.end());
}

void Engine::RunSystems(Phase phase) {
  // By index with the size read each time, because a system may add others and so move the
  // vector's storage.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase) continue;
    auto fn = systems_[i].fn;  // a system may remove itself
    fn();
  }
}

// ---------------------------------------------------------------- ordering lists

void Engine::AddToUpdates(Component* c) {
  if (c->updateSlot_ >= 0) return;
  // Remembered, because removal can come from the base destructor, where the override of
  // ExecutionOrder is no longer reachable, and because the value could change while the component
  // is enabled.
  c->updateOrder_ = c->ExecutionOrder();
  auto& bucket = updates_[c->updateOrder_];
  c->updateSlot_ = static_cast<std::int64_t>(bucket.size());
  bucket.push_back(c);
  ++totalSlots_;
}

void Engine::RemoveFromUpdates(Component* c) {
  if (c->updateSlot_ < 0) return;
  auto it = updates_.find(c->updateOrder_);
  if (it != updates_.end() && c->updateSlot_ < static_cast<std::int64_t>(it->second.size()))
    it->second[c->updateSlot_] = nullptr;
  c->updateSlot_ = -1;
  ++nullSlots_;
  // Compacting moves components between slots, which would make a running pass skip some, so it
  // waits until the outermost pass has ended.
  if (iterating_ == 0 && NeedsCompaction()) Compact();
}

void Engine::Compact() {
  for (auto& [order, bucket] : updates_) {
    size_t w = 0;
    // The write index never passes the read index, so the live entries slide down in place and
    // keep their order.
    for (size_t r = 0; r < bucket.size(); ++r) {
      if (!bucket[r]) continue;
      bucket[r]->updateSlot_ = static_cast<std::int64_t>(w);
      bucket[w++] = bucket[r];
    }
    bucket.resize(w);
  }
  nullSlots_ = 0;
  totalSlots_ = 0;
  for (auto& [order, bucket] : updates_) totalSlots_ += bucket.size();
}

std::size_t Engine::liveComponentCount() const {
  std::size_t n = 0;
  for (auto& [order, bucket] : updates_)
    for (auto* c : bucket) n += c != nullptr;
  return n;
}

void Engine::RunUpdates(int which) {
  ++iterating_;
  for (auto& [order, bucket] : updates_) {
    for (size_t i = 0; i < bucket.size(); ++i) {
      Component* c = bucket[i];
      // The bit matches the one that the default callbacks set: pass 1 tests 1 << 1 = 2, which the
      // default OnLateUpdate sets. A type without that step is thus called once and skipped from
      // then on.
      if (!c || (c->noCallbacks_ & (1u << which)) || !c->started_ || c->destroying_ || c->object_->destroying_) continue;
      switch (which) {
        case 0: c->OnUpdate(); break;
        case 1: c->OnLateUpdate(); break;
        default: c->OnGui(); break;
      }
    }
  }
  --iterating_;
  if (iterating_ == 0 && NeedsCompaction()) Compact();
}

void Engine::ForEachLive(const std::function<void(Component*)>& fn) {
  // Collected before any call, since a callback may enable, disable or destroy components and so
  // change the buckets. Those lost on the way are dropped by the check below.
  std::vector<Handle<Component>> all;
  for (auto& [order, bucket] : updates_)
    for (auto* c : bucket)
      if (c) all.emplace_back(c);
  for (auto& h : all) {
    Component* c = h.get();
    if (c && c->enableCalled_ && !c->destroying_ && !c->object_->destroying_) fn(c);
  }
}

// ---------------------------------------------------------------- lifecycle

void Engine::CollectActivating(Object* o, std::vector<Handle<Component>>& out) {
  if (!o->activeSelf_ || o->destroying_) return;
  // A component never created is taken even when disabled: it still gets its OnCreate, and
  // RunCreateEnable then leaves out the enable step.
  for (auto& c : o->components_)
    if (!c->destroying_ && (!c->created_ || (c->enabled_ && !c->enableCalled_))) out.emplace_back(c.get());
  for (auto& ch : o->children_) CollectActivating(ch.get(), out);
}

void Engine::OnComponentAdded(Component* c) {
  // Given even when the object is inactive, so the number follows the order of adding and not of
  // activation.
  c->sequence_ = NextSequence();
  Object* o = c->object_;
  if (teardown_ || o->destroying_ || !o->activeInHierarchy()) return;
  if (batchDepth_ > 0) {
    batch_.emplace_back(c);
    return;
  }
  RunCreateEnable({Handle<Component>(c)});
}

void Engine::OnActivated(Object* o) {
  if (teardown_) return;
  std::vector<Handle<Component>> list;
  CollectActivating(o, list);
  if (batchDepth_ > 0) {
    batch_.insert(batch_.end(), list.begin(), list.end());
    return;
  }
  RunCreateEnable(std::move(list));
}

static bool CanRun(Component* c) {
  return c && !c->IsBeingDestroyed() && c->object() && !c->object()->IsBeingDestroyed() && c->object()->activeInHierarchy();
}

void Engine::RunCreateEnable(std::vector<Handle<Component>> list) {
  // Stable, so that components of equal order keep the order in which they were collected: an
  // object's own before its children's.
  std::stable_sort(list.begin(), list.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
    Component* x = a.get();
    Component* y = b.get();
    if (!x || !y) return false;
    return x->ExecutionOrder() < y->ExecutionOrder();
  });
  for (auto& h : list) {
    Component* c = h.get();
    if (!CanRun(c)) continue;
    if (!c->created_) {
      // Set before the call, so that enabling or activating from within OnCreate cannot run it a
      // second time.
      c->created_ = true;
      c->OnCreate();
      // OnCreate may have destroyed the component or deactivated its object, so the handle is read
      // again.
      c = h.get();
      if (!CanRun(c)) continue;
    }
    // Each component is enabled right after its own OnCreate, before the next one in the list is
    // created. The second test matters when OnCreate switched the component off and on, which has
    // already enabled it.
    if (c->enabled_ && !c->enableCalled_) EnableOne(c);
  }
}

void Engine::EnableOne(Component* c) {
  // All the bookkeeping comes before OnEnable, so that a component which disables itself there
  // finds everything in place for DisableOne to undo.
  c->enableCalled_ = true;
  EnabledSet::Enabled(c);
  AddToUpdates(c);
  // A component switched off and on before its first start is still in the queue and must not
  // enter it twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
  c->OnEnable();
}

void Engine::DisableOne(Component* c) {
  // Deactivation and destruction may both arrive here for one component; this test keeps OnDisable
  // paired with OnEnable.
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  EnabledSet::Disabled(c);
  RemoveFromUpdates(c);
  c->OnDisable();
}

void Engine::OnComponentEnabledChanged(Component* c) {
  if (teardown_) return;
  if (c->enabled_) {
    if (!CanRun(c)) return;
    if (!c->created_) {
      // It can still be waiting in an activation batch. Both steps run now, and the batch later
      // finds them done and passes over it.
      RunCreateEnable({Handle<Component>(c)});
      return;
    }
    if (!c->enableCalled_) EnableOne(c);
  } else {
    DisableOne(c);
  }
}

void Engine::OnDeactivated(Object* o) {
  // Everything below o that was active: its routines end for good, then its disable steps run.
  std::vector<Handle<Component>> list;
  // A child switched off by itself was inactive already, so its subtree is left out. The flag of o
  // itself is not looked at.
  std::function<void(Object*)> walk = [&](Object* x) {
    for (auto& c : x->components_) list.emplace_back(c.get());
    for (auto& ch : x->children_)
      if (ch->activeSelf_) walk(ch.get());
  };
  walk(o);
  for (auto& h : list)
    if (Component* c = h.get()) StopRoutinesOf(c);
  for (auto& h : list)
    if (Component* c = h.get()) DisableOne(c);
}

void Engine::RunStarts() {
  // A start step may enable further components, which fill the queue again and get their own
  // round. What is left after the last round stays queued for the next frame.
  for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
    auto list = std::move(pendingStarts_);
    pendingStarts_.clear();
    std::stable_sort(list.begin(), list.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
      Component* x = a.get();
      Component* y = b.get();
      if (!x || !y) return false;
      if (x->ExecutionOrder() != y->ExecutionOrder()) return x->ExecutionOrder() < y->ExecutionOrder();
      return x->sequence_ < y->sequence_;
    });
    for (auto& h : list) {
      Component* c = h.get();
      if (!c) continue;
      // Cleared even if the start is skipped below, so that a component disabled in the meantime
      // is queued again when it is next enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->enableCalled_ || !CanRun(c)) continue;
      c->started_ = true;
      c->OnStart();
    }
  }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine) return {};
  if (!CanRun(owner)) {
    Log::Warning("Routine couldn't be started: object '{}' is inactive", owner && owner->object() ? owner->object()->name() : "");
    return {};
  }
  auto task = std::make_shared<RoutineTask>();
  task->owner = owner;
  // The coroutine passes from the Routine to the task's stack; the promise gets a bare pointer
  // back to its task.
  auto h = routine.Release();
  h.promise().task = task.get();
  task->stack.push_back(h);
  auto& mine = owner->routines_;
  // Finished tasks are cleared out only here, so the list stays short for a component that keeps
  // starting routines.
  mine.erase(std::remove_if(mine.begin(), mine.end(), [](const auto& t) { return t->Finished(); }), mine.end());
  mine.push_back(task);
  scheduler_->Add(task);
  // The local shared pointer keeps the task alive even if this first step stops the routine or
  // destroys its owner.
  task->Step();
  return RoutineHandle(task);
}

void Engine::StopRoutinesOf(Component* c) {
  // Moved out first, so that nothing set off by Stop can change the list being walked.
  auto list = std::move(c->routines_);
  c->routines_.clear();
  for (auto& t : list) t->Stop();
}

// ---------------------------------------------------------------- destruction

void Engine::MarkForDestroy(Object* o) {
  if (teardown_ || o->destroying_) return;
  // The whole subtree is marked at once, so that its updates and pending starts stop right away,
  // but only the top object is queued: removing it takes the children along.
  std::function<void(Object*)> mark = [&](Object* x) {
    x->destroying_ = true;
    for (auto& ch : x->children_) mark(ch.get());
  };
  mark(o);
  o->transform().MarkChanged();
  destroyObjects_.emplace_back(o);
}

void Engine::MarkForDestroy(Component* c) {
  if (teardown_ || c->destroying_) return;
  c->destroying_ = true;
  if (c->object_) c->object_->transform().MarkChanged();
  destroyComponents_.emplace_back(c);
}

void Engine::DestroySubtreeSteps(Object* o) {
  std::vector<Handle<Component>> list;
  std::function<void(Object*)> walk = [&](Object* x) {
    x->destroying_ = true;
    for (auto& c : x->components_) list.emplace_back(c.get());
    for (auto& ch : x->children_) walk(ch.get());
  };
  walk(o);
  // Three passes over the whole subtree: routines end, then the disable steps run, then the
  // destroy steps. An OnDestroy therefore finds the other components of the subtree already
  // disabled.
  for (auto& h : list)
    if (Component* c = h.get()) StopRoutinesOf(c);
  for (auto& h : list)
    if (Component* c = h.get()) DisableOne(c);
  for (auto& h : list) {
    Component* c = h.get();
    if (c && c->created_) {
      // Cleared before the call, so that OnDestroy cannot run twice.
      c->created_ = false;
      c->OnDestroy();
    }
  }
}

void Engine::DestroyNow(Object* o) {
  Handle<Object> h(o);
  DestroySubtreeSteps(o);
  // A callback may have destroyed the object already, in which case o must not be touched.
  if (!h) return;
  auto& list = o->SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
  if (it == list.end()) return;
  if (Object* parent = o->parent()) parent->transform().MarkChanged();
  // Taken out of its list before it is deleted, so that destructors never meet a half-removed
  // entry among the siblings.
  auto owned = std::move(*it);
  list.erase(it);
  Object::HierarchyChanged();
  owned.reset();
}

void Engine::DestroyComponentNow(Component* c) {
  Handle<Component> h(c);
  StopRoutinesOf(c);
  DisableOne(c);
  if (h && c->created_) {
    c->created_ = false;
    c->OnDestroy();
  }
  // As with objects, the callbacks above may already have deleted the component.
  if (!h) return;
  Object* o = c->object_;
  o->transform().DerivedChanged();
  auto& comps = o->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    auto owned = std::move(*it);
    comps.erase(it);
  }
}

void Engine::RunDestroys() {
  // Whatever a destroy step marks is handled in a further round of the same frame, up to the
  // limit; the rest waits for the next frame. An entry that went with its parent has an empty
  // handle and is passed over.
  for (int round = 0; round < kMaxStartRounds && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : comps)
      if (Component* c = h.get()) DestroyComponentNow(c);
    for (auto& h : objects)
      if (Object* o = h.get()) DestroyNow(o);
  }
}

// ---------------------------------------------------------------- application events

void Engine::SetPaused(bool paused) {
  // Frame does not look at this flag: updates go on for as long as frames are run.
  paused_ = paused;
  ForEachLive([&](Component* c) { c->OnPause(paused); });
}

void Engine::SetFocus(bool focused) {
  focused_ = focused;
  ForEachLive([&](Component* c) { c->OnFocus(focused); });
}

void Engine::Quit() {
  // Runs while the scenes are still whole; the disable and destroy steps follow in the teardown.
  ForEachLive([](Component* c) { c->OnQuit(); });
  TearDownAll();
}

void Engine::TearDownAll() {
  for (Scene* s : SceneManager::LoadedScenes()) {
    std::vector<Handle<Object>> roots;
    for (auto& r : s->roots_) roots.emplace_back(r.get());
    for (auto& h : roots)
      if (h) DestroyNow(h.get());
  }
  // Objects that the destroy steps created are still in the scenes. From here the lifecycle hooks
  // return at once, so these go without callbacks.
  teardown_ = true;
  scheduler_->StopAll();
  for (Scene* s : SceneManager::LoadedScenes()) s->roots_.clear();
  Object::HierarchyChanged();
  teardown_ = false;
  // Only after the objects are gone, since their destructors still look up their slots in these
  // buckets.
  updates_.clear();
  nullSlots_ = 0;
  totalSlots_ = 0;
  pendingStarts_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  batch_.clear();
  batchDepth_ = 0;
}

// ---------------------------------------------------------------- activation batches

Engine::ActivationBatch::ActivationBatch() { ++Get().batchDepth_; }

Engine::ActivationBatch::~ActivationBatch() {
  Engine& e = Get();
  // Only the outermost batch runs its components, sorted together across objects: one of order
  // -1000 added last is still created before one of order 0 added first. The depth is 0 by then,
  // so components added by those steps run at once.
  if (--e.batchDepth_ > 0) return;
  auto list = std::move(e.batch_);
  e.batch_.clear();
  e.RunCreateEnable(std::move(list));
}

}  // namespace platform
