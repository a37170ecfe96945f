/*
 * Drives coroutine routines through single frames of a headless world. Runner holds the routines
 * under test and writes what they do to its own log, and the tests start them, step frames and
 * compare that log. The fixture's inherited log is a different one: it holds the engine's warnings
 * and errors. The expected frame numbers fit frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;

  Routine Steps() {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    co_await NextFrame();
    log.push_back("third");
  }
  Routine GameWait(float s, std::string tag) {
    co_await WaitSeconds(s);
    // Logs the frame on which the wait ended, so a test can tell the exact frame and not just that
    // the routine resumed.
    log.push_back(tag + "@" + std::to_string(Time::frameCount()));
  }
  Routine RealWait(float s, std::string tag) {
    co_await WaitRealSeconds(s);
    log.push_back(tag + "@" + std::to_string(Time::frameCount()));
  }
  Routine Child() {
    log.push_back("child-begin");
    co_await NextFrame();
    log.push_back("child-end");
  }
  Routine Parent() {
    log.push_back("parent-begin");
    co_await Child();
    log.push_back("parent-after-child");
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine DeactivatesOwnObject() {
    log.push_back("before");
    // The routine is still running inside its own call here, so this line cannot cut it off; it
    // ends at its next wait.
    object()->SetActive(false);
    log.push_back("after");
    co_await NextFrame();
    log.push_back("never");
  }
};

class Routines : public testsupport::HeadlessWorld {
 protected:
  Runner* r = nullptr;
  void SetUp() override {
    HeadlessWorld::SetUp();
    r = Object::Create("runner")->AddComponent<Runner>();
  }
};

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
  r->StartRoutine(r->Steps());
  EXPECT_EQ(r->log, (std::vector<std::string>{"first"}));
  Step();
  EXPECT_EQ(r->log.back(), "second");
  Step();
  EXPECT_EQ(r->log.back(), "third");
}

TEST_F(Routines, GameWaitResumesOnTheFirstFrameItsTimeHasPassed) {
  r->StartRoutine(r->GameWait(0.25f, "q"));  // frame 0
  // 14 frames make about 0.233 s, still short of 0.25 s; the 15th reaches it.
  Step(14);
  EXPECT_TRUE(r->log.empty());
  Step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"q@15"}));
}

TEST_F(Routines, ZeroWaitStillWaitsAFrame) {
  Step();
  r->StartRoutine(r->GameWait(0, "z"));
  EXPECT_TRUE(r->log.empty());
  Step();
  // Started on frame 1 and resumed on frame 2: a wait of zero does not continue inside the start
  // call.
  EXPECT_EQ(r->log, (std::vector<std::string>{"z@2"}));
}

TEST_F(Routines, TimeScaleZeroHoldsGameWaitsButNotRealWaits) {
  r->StartRoutine(r->GameWait(0.1f, "game"));
  r->StartRoutine(r->RealWait(0.1f, "real"));
  Time::SetTimeScale(0);
  // Six frames give the 0.1 s of real time, so the real wait ends on frame 6 while the game clock
  // stands at 0. The game wait still has its full 0.1 s to go after these 30 frames and ends on
  // frame 30 + 6 = 36.
  Step(30);
  EXPECT_EQ(r->log, (std::vector<std::string>{"real@6"}));
  EXPECT_EQ(Time::time(), 0.0f);
  Time::SetTimeScale(1);
  Step(6);
  EXPECT_EQ(r->log.back(), "game@36");
}

TEST_F(Routines, HalfTimeScaleDoublesGameWaits) {
  Time::SetTimeScale(0.5f);
  r->StartRoutine(r->GameWait(0.1f, "slow"));
  // At half scale a frame adds 1/120 s of game time: 11 frames give about 0.092 s and 12 give 0.1
  // s.
  Step(11);
  EXPECT_TRUE(r->log.empty());
  Step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"slow@12"}));
}

TEST_F(Routines, NestedRoutineRunsInlineAndParentContinuesWhenItEnds) {
  r->StartRoutine(r->Parent());
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
  // One step is enough for both lines: the parent goes on in the same frame in which the child
  // ends, without a frame of its own between them.
  Step();
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-after-child"}));
}

TEST_F(Routines, DeactivationEndsRoutinesForGood) {
  r->StartRoutine(r->Forever());
  Step(2);
  // One tick inside the start call and one for each of the two steps. The count must stay at 3
  // even after the object is active again.
  ASSERT_EQ(r->log.size(), 3u);
  r->object()->SetActive(false);
  Step(3);
  r->object()->SetActive(true);
  Step(3);
  EXPECT_EQ(r->log.size(), 3u);
  EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Routines, DisablingTheComponentDoesNotStopItsRoutines) {
  r->StartRoutine(r->Forever());
  r->SetEnabled(false);
  Step(2);
  EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
  r->object()->SetActive(false);
  auto h = r->StartRoutine(r->Steps());
  // Refusal still returns a handle that can be asked, and not even the first step of the routine
  // has run.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(r->log.empty());
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "inactive"));
}

TEST_F(Routines, StopByHandleStopAllAndStoppingFinishedOnesAreHarmless) {
  auto a = r->StartRoutine(r->Forever());
  auto b = r->StartRoutine(r->Steps());
  // The one tick counted below came from the start call, before this stop.
  a.Stop();
  Step(3);
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 1);
  EXPECT_FALSE(b.IsRunning());
  // Steps has already run to its end, so both ways of stopping it must do nothing.
  b.Stop();
  r->StopRoutine(b);
  auto c = r->StartRoutine(r->Forever());
  r->StopAllRoutines();
  Step();
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 2);
}

TEST_F(Routines, RoutineThatDeactivatesItsObjectRunsToItsWaitAndNoFurther) {
  r->StartRoutine(r->DeactivatesOwnObject());
  Step(3);
  EXPECT_EQ(r->log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(Routines, AnErrorStopsOnlyThatRoutineWithALogLine) {
  r->StartRoutine(r->Throws());
  r->StartRoutine(r->Forever());
  // Throws fails on the first of these frames. Forever, started after it, still gets its tick in
  // the start call and three more, 4 in all.
  Step(3);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 4);
}

TEST_F(Routines, DestroyingTheObjectEndsItsRoutines) {
  r->StartRoutine(r->Forever());
  Object::Destroy(r->object());
  Step(3);
  EXPECT_EQ(engine().routineCount(), 0u);
}

}  // namespace
