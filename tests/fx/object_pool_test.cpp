/*
 * Follows pooled copies of a template through taking, returning, timed return and scene changes.
 * The static calls work on one live pool, which SetUp creates before any copy is taken. The stats
 * text is the main probe: created equals checkedOut plus inPool until a parked copy is destroyed
 * from outside. Later fixtures build on the first one, adding a template with a lifetime and tests
 * that load another scene.
 */
#include <gtest/gtest.h>

#include "fx/object_pool_controller.h"
#include "fx/pooled_instance.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "tests/fx/fx_world.h"

using namespace platform;
using Pool = ObjectPoolController;

namespace {

class ObjectPoolTest : public fxtest::FxWorld {
 protected:
  void SetUp() override {
    FxWorld::SetUp();
    MakePool();
    spark = WriteEffect("Prefabs/Spark", 0);
    ASSERT_TRUE(spark);
  }
  std::string Stats() { return Pool::GetStatsSummary(spark); }
  std::shared_ptr<Template> spark;
};

TEST_F(ObjectPoolTest, FirstTakeGrowsABatchAndHandsOutTheLastCopyMade) {
  Object* a = Pool::GetInstance(spark);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "Spark");
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->parent(), nullptr);
  // A take without a position leaves the copy at hidePos, so the caller has to place it.
  EXPECT_EQ(a->transform().position(), Pool::hidePos);
  EXPECT_EQ(a->GetComponent<PooledInstance>()->prefabKey, spark);
  EXPECT_EQ(Stats(), "created=3;checkedOut=1;inPool=2");

  // The two left parked carry their place in the first batch.
  Object* b = Pool::GetInstance(spark);
  Object* c = Pool::GetInstance(spark);
  EXPECT_EQ(Stats(), "created=3;checkedOut=3;inPool=0");
  ASSERT_TRUE(b && c);
  // The stack is empty by now, so the fourth take makes another three: 6 created, 4 out, 2 parked.
  Pool::GetInstance(spark);
  EXPECT_EQ(Stats(), "created=6;checkedOut=4;inPool=2");
}

TEST_F(ObjectPoolTest, ParkedCopiesKeepTheirBatchSuffixesAndWaitInactive) {
  Pool::GetInstance(spark);
  std::vector<std::string> parked;
  // Parked copies have no parent and are therefore scene roots. The pool's own object and the copy
  // in use are active, so the filter passes them over.
  for (auto& r : SceneManager::ActiveScene()->roots())
    if (!r->activeSelf()) {
      parked.push_back(r->name());
      EXPECT_EQ(r->transform().position(), Pool::hidePos);
    }
  EXPECT_EQ(parked, (std::vector<std::string>{"Spark[1]", "Spark[2]"}));
}

TEST_F(ObjectPoolTest, CopiesComeBackLastInFirstOut) {
  Object* parent = Object::Create("Holder");
  parent->transform().SetPosition({1, 2, 0});
  Object* a = Pool::GetInstance(spark, {3, 4, 0}, Quat::Euler({0, 0, 30}), parent);
  Object* b = Pool::GetInstance(spark, parent);
  ASSERT_EQ(a->parent(), parent);
  // The requested position is in world space. Taken relative to the parent at (1, 2, 0), it would
  // have come out as (4, 6, 0).
  EXPECT_EQ(a->transform().position(), (Vec3{3, 4, 0}));

  Pool::ReturnInstance(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(a->transform().position(), Pool::hidePos);
  Pool::ReturnInstance(b);
  EXPECT_EQ(Stats(), "created=3;checkedOut=0;inPool=3");

  // b went back last and so lies on top, with a beneath it and the never used third copy at the
  // bottom.
  EXPECT_EQ(Pool::GetInstance(spark), b);
  EXPECT_EQ(Pool::GetInstance(spark), a);
}

TEST_F(ObjectPoolTest, SecondReturnIsRefused) {
  Object* a = Pool::GetInstance(spark);
  Object* b = Pool::GetInstance(spark);
  Pool::ReturnInstance(a);
  Pool::ReturnInstance(a);
  // A second push of a would read checkedOut=0 and inPool=3, and the same copy could later go to
  // two holders. The three takes below check for that by draining the pool.
  EXPECT_EQ(Stats(), "created=3;checkedOut=1;inPool=2");
  Pool::ReturnInstance(b);
  Pool::ReturnInstance(b);
  EXPECT_EQ(Stats(), "created=3;checkedOut=0;inPool=3");

  Object* x = Pool::GetInstance(spark);
  Object* y = Pool::GetInstance(spark);
  Object* z = Pool::GetInstance(spark);
  EXPECT_NE(x, y);
  EXPECT_NE(y, z);
  EXPECT_NE(x, z);
}

TEST_F(ObjectPoolTest, SingleMarkedTemplateGrowsOneCopyAtATime) {
  Pool::SetPoolSingle(spark);
  // Marking a template twice has the same effect as marking it once.
  Pool::SetPoolSingle(spark);
  Pool::GetInstance(spark);
  EXPECT_EQ(Stats(), "created=1;checkedOut=1;inPool=0");
  Pool::GetInstance(spark);
  EXPECT_EQ(Stats(), "created=2;checkedOut=2;inPool=0");
}

TEST_F(ObjectPoolTest, ParkedCopyDestroyedElsewhereIsSkippedSilently) {
  Object* a = Pool::GetInstance(spark);
  Pool::ReturnInstance(a);
  Object::DestroyImmediate(a);
  Object* b = Pool::GetInstance(spark);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->activeInHierarchy());
  // The dead copy on top is dropped and a new batch is made, although two live copies lie beneath:
  // 2 + 3 - 1 = 4 parked. The created count still includes the destroyed copy.
  EXPECT_EQ(Stats(), "created=6;checkedOut=1;inPool=4");
  // Marked for destruction counts as gone too.
  Object* c = Pool::GetInstance(spark);
  Pool::ReturnInstance(c);
  Object::Destroy(c);
  // No frame has run since Destroy, so c still occupies its memory and a new copy cannot share its
  // address.
  EXPECT_NE(Pool::GetInstance(spark), c);
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(ObjectPoolTest, CopyWithoutTemplateIsDestroyedOnReturn) {
  Object* stray = Object::Create("Stray");
  Pool::ReturnInstance(stray);
  // The stray is switched off at once, but it goes away only with the next frame.
  EXPECT_FALSE(stray->activeSelf());
  Handle<Object> h(stray);
  Step();
  EXPECT_FALSE(h);
  EXPECT_EQ(Pool::GetStatsSummary(nullptr), "");
}

TEST_F(ObjectPoolTest, SecondPoolRemovesItselfAndTheFirstStaysLive) {
  Pool* first = Pool::objPool.get();
  Handle<Object> second(Object::Create("Pool2"));
  second->AddComponent<Pool>();
  // Checked before the Step as well, since the newcomer must not take the static slot even while
  // it still exists.
  EXPECT_EQ(Pool::objPool.get(), first);
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Pool::objPool.get(), first);
}

// --- lifetimes

class PoolLifetimeTest : public ObjectPoolTest {
 protected:
  void SetUp() override {
    ObjectPoolTest::SetUp();
    timed = WriteEffect("Prefabs/Timed", 0.5f);
  }
  // Steps 1/60 s frames until game time reaches `t`.
  void StepTo(double t) {
    while (Time::timeAsDouble() < t - 1e-9) Step();
  }
  std::shared_ptr<Template> timed;
};

TEST_F(PoolLifetimeTest, CopyGoesBackByItselfAfterItsLifetime) {
  Object* a = Pool::GetInstance(timed);
  // The two checks sit 0.05 s, or three frames, on either side of the 0.5 s lifetime, which leaves
  // room for frame rounding.
  StepTo(0.45);
  EXPECT_TRUE(a->activeSelf());
  StepTo(0.55);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(Pool::GetStatsSummary(timed), "created=3;checkedOut=0;inPool=3");
}

TEST_F(PoolLifetimeTest, CopyTakenAgainIsNotReturnedByItsOldTimer) {
  Object* a = Pool::GetInstance(timed);
  StepTo(0.2);
  Pool::ReturnInstance(a);
  StepTo(0.3);
  ASSERT_EQ(Pool::GetInstance(timed), a);
  // The first timer would have fired at 0.5 and the second is due at 0.3 + 0.5 = 0.8. At 0.65 only
  // the first has passed, so a copy that is still active proves the old timer no longer counts.
  StepTo(0.65);
  EXPECT_TRUE(a->activeSelf()) << "returned by the first timer";
  StepTo(0.85);
  EXPECT_FALSE(a->activeSelf());
}

TEST_F(PoolLifetimeTest, LifetimeHoldsWhileTimeScaleIsZero) {
  Object* a = Pool::GetInstance(timed);
  Time::SetTimeScale(0);
  // At scale 0 these 120 frames add no game time. The 35 frames afterwards add about 0.58 s,
  // enough to pass the 0.5 s lifetime.
  Step(120);
  EXPECT_TRUE(a->activeSelf());
  Time::SetTimeScale(1);
  Step(35);
  EXPECT_FALSE(a->activeSelf());
}

TEST_F(PoolLifetimeTest, ParkedCopiesNeverRunTheirTimers) {
  Pool::GetInstance(timed);
  Step();  // stopped routines are swept in the frame
  // Three copies were made but one is in use; a count of 3 would mean the parked ones are running
  // timers too.
  EXPECT_EQ(engine().routineCount(), 1u);
}

// --- scene unload

class PoolSceneTest : public ObjectPoolTest {};

TEST_F(PoolSceneTest, PoolForgetsItsContentsOnSceneUnload) {
  // A pool kept across the load sees the unload; a copy kept with it outlives the old scene.
  Object::KeepAcrossScenes(Pool::objPool->object());
  Object* keeper = Object::Create("Keeper");
  Object::KeepAcrossScenes(keeper);
  Pool::SetPoolSingle(spark);
  // Hanging under the kept object saves the copy from the load, leaving a live copy that the
  // emptied pool no longer knows.
  Object* a = Pool::GetInstance(spark, keeper);
  // This scene builds no pool of its own, so the figures after the load come from the one that was
  // kept.
  SceneManager::Register("Next", [] { return true; });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));

  EXPECT_EQ(Stats(), "created=0;checkedOut=0;inPool=0");
  Handle<Object> h(a);
  Pool::ReturnInstance(a);
  Step();
  EXPECT_FALSE(h) << "a copy from before the reset is destroyed";
  // A new stack with the normal batch: the single mark went with the reset.
  Pool::GetInstance(spark);
  EXPECT_EQ(Stats(), "created=3;checkedOut=1;inPool=2");
}

TEST_F(PoolSceneTest, PoolOfTheNextSceneTakesOver) {
  SceneManager::Register("Next", [] {
    Object::Create("Pool")->AddComponent<Pool>();
    return true;
  });
  // Here the old pool is not kept, so it goes with its scene and the new one can take the static
  // slot instead of removing itself as a second pool.
  Handle<Pool> old = Pool::objPool;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
  ASSERT_TRUE(Pool::objPool);
  EXPECT_FALSE(old);
  EXPECT_EQ(Stats(), "created=0;checkedOut=0;inPool=0");
}

}  // namespace
