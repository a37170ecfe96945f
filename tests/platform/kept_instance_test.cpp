/*
 * Checks how ClaimKeptInstance and ReleaseKeptInstance share one static handle among copies of a
 * component: the first copy holds it, a later one removes itself, and a holder already marked for
 * destruction gives way to a new copy. Solo makes these calls from its lifecycle methods, steered
 * by static settings. A case resets them through ResetHooks::ResetAll, sets its own and then
 * creates copies. Step advances the frames in which start calls and destruction take effect.
 */
#include <gtest/gtest.h>

#include "platform/core/kept_instance.h"
#include "platform/core/object.h"
#include "platform/core/reset_hooks.h"
#include "platform/core/scene.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// A scene singleton as the game writes one, with the variant chosen per case.
class Solo : public Component {
 public:
  static inline Handle<Solo> instance;
  // The settings are static because OnCreate runs inside AddComponent, before a test could set a
  // field on the new copy.
  static inline KeptInstanceRules rules;
  static inline bool claimAtStart = false;
  static inline bool releaseOnDestroy = false;
  // Registered as a reset hook below, so ResetAll brings back an empty handle and default
  // settings; without it, one loop round would inherit the holder and rules of the round before.
  static void Reset() {
    instance.Reset();
    rules = {};
    claimAtStart = releaseOnDestroy = false;
  }

  void OnCreate() override {
    if (!claimAtStart) ClaimKeptInstance(instance, this, rules);
  }
  void OnStart() override {
    if (claimAtStart) ClaimKeptInstance(instance, this, rules);
  }
  void OnDestroy() override {
    if (releaseOnDestroy) ReleaseKeptInstance(instance, this);
  }
};

// Added after Solo on the same object: what it sees of the handle on its way out.
class Witness : public Component {
 public:
  // Not reset between rounds: the first round expects 1 over the initial -1 and the second expects
  // 0 over the leftover 1, so both need a fresh write by OnDestroy.
  static inline int sawHandle = -1;
  void OnDestroy() override { sawHandle = Solo::instance ? 1 : 0; }
};

}  // namespace

PLATFORM_RESET_HOOK(Solo::Reset);

namespace {

class KeptInstance : public testsupport::HeadlessWorld {
 protected:
  static Solo* Copy(const char* name) { return Object::Create(name)->AddComponent<Solo>(); }
};

TEST_F(KeptInstance, TheFirstCopyHoldsALaterOneRemovesItselfAndTheHolderSurvivesScenesAsAsked) {
  SceneManager::Register("Next", [] { return true; });
  struct Case {
    const char* name;
    KeptInstanceRules rules;
    bool claimAtStart;
  };
  const Case cases[] = {
      {"whole object, at creation", {}, false},
      {"component only, at creation", {.removeComponentOnly = true}, false},
      {"whole object, at start, kept across scenes", {.keepAcrossScenes = true}, true},
      {"component only, at start, kept across scenes", {.removeComponentOnly = true, .keepAcrossScenes = true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHooks::ResetAll();
    Solo::rules = c.rules;
    Solo::claimAtStart = c.claimAtStart;
    Handle<Solo> first = Copy("First");
    // A claim at creation fills the slot before Copy returns; a claim at start leaves it empty
    // until the Step below.
    EXPECT_EQ(static_cast<bool>(Solo::instance), !c.claimAtStart);
    Step();
    Handle<Solo> second = Copy("Second");
    // Taken while the second copy is alive, because its handle can no longer be followed once the
    // frames below have removed it.
    Handle<Object> secondObject = second->object();
    Step(2);
    EXPECT_EQ(Solo::instance, first.get());
    EXPECT_FALSE(second);
    // With removeComponentOnly the surplus Solo goes but its object stays; otherwise the object
    // goes with it.
    EXPECT_EQ(static_cast<bool>(secondObject), c.rules.removeComponentOnly);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
    EXPECT_EQ(static_cast<bool>(first), c.rules.keepAcrossScenes);
  }
}

TEST_F(KeptInstance, ReleasingClearsTheHandleBeforeTheObjectsOtherComponentsGo) {
  for (bool release : {false, true}) {
    SCOPED_TRACE(release);
    ResetHooks::ResetAll();
    Solo::releaseOnDestroy = release;
    Solo* solo = Copy("Solo");
    solo->object()->AddComponent<Witness>();
    Object::Destroy(solo->object());
    Step();
    EXPECT_EQ(Witness::sawHandle, release ? 0 : 1);
    // Empty in both rounds: without a release, the handle still reads as none once its target is
    // destroyed.
    EXPECT_FALSE(Solo::instance);
  }
}

}  // namespace

namespace {

TEST_F(KeptInstance, ACopyOnItsWayOutLeavesTheSlotToTheNextScenesCopy) {
  for (bool claimAtStart : {false, true}) {
    SCOPED_TRACE(claimAtStart ? "at start" : "at creation");
    ResetHooks::ResetAll();
    Solo::claimAtStart = claimAtStart;
    Handle<Solo> old = Copy("Old");
    Step();
    Object::Destroy(old->object());  // marked: it goes at the end of the frame
    // Old still exists and still fills the slot here, so the claim must look past a holder that is
    // marked. With a claim at start the same holds during the next Step, as Old goes only at the
    // end of that frame.
    Handle<Solo> next = Copy("Next");
    Step(2);
    EXPECT_FALSE(old);
    ASSERT_TRUE(next) << "the new copy was taken for a second one";
    EXPECT_EQ(Solo::instance, next.get());
  }
}

}  // namespace
