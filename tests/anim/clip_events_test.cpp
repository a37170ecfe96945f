/*
 * Checks when clip events fire and which component methods they reach. An animator plays a clip,
 * each event looks up its handler by name in the method tables of the components on the same
 * object, and the recorders append to one shared journal. That journal keeps call order across
 * objects, so tests clear it between phases they want to tell apart. Events at time 0 fire in the
 * frame that enters the state; later ones fire in the frame whose time span reaches them.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "tests/anim/anim_world.h"

using namespace platform;
using animtest::AnimWorld;
using animtest::journal;
using animtest::Recorder;

namespace {

using Lines = std::vector<std::string>;

class ClipEventsTest : public AnimWorld {};

// The table runs the same few clips with short and with long frames. Events go by time and, at
// equal times, by their order in the file: 2 and 3 share 0.045 and stay in that order, though 2 is
// listed before the events at 0 and 0.01.
TEST_F(ClipEventsTest, EventsBetweenTwoFramesFireInOrderExactlyOnce) {
  // Times sit away from frame boundaries (multiples of 1/60 s).
  Clip("Once", R"({"length": 0.19, "events": [
    {"time": 0.045, "handler": "Num", "int": 2},
    {"time": 0, "handler": "Num", "int": 0},
    {"time": 0.01, "handler": "Num", "int": 1},
    {"time": 0.045, "handler": "Num", "int": 3},
    {"time": 0.19, "handler": "Num", "int": 4}]})");
  Clip("Loop", R"({"length": 0.09, "loop": true, "events": [
    {"time": 0, "handler": "Num", "int": 0}, {"time": 0.04, "handler": "Num", "int": 1}]})");
  Clip("First", R"({"length": 0.095, "events": [
    {"time": 0.09, "handler": "Num", "int": 1}, {"time": 0.095, "handler": "Num", "int": 2}]})");
  Clip("Second", R"({"length": 1, "events": [
    {"time": 0, "handler": "Num", "int": 3}, {"time": 0.02, "handler": "Num", "int": 4}]})");
  const char* once = R"({"states": [{"name": "S", "clip": "Once"}]})";
  const char* loop = R"({"states": [{"name": "S", "clip": "Loop"}]})";
  const char* chain = R"({"states": [
    {"name": "First", "clip": "First", "transitions": [{"to": "Second", "exit": true}]},
    {"name": "Second", "clip": "Second"}]})";
  const double f = 1.0 / 60.0;
  struct Case {
    const char* name;
    const char* controller;
    std::vector<double> frames;  // frame lengths after the entry frame
    Lines expected;              // "frame:value", frame 0 being the entry frame
  };
  // In the wrap case a 0.24 s frame over a 0.09 s loop passes 0.04, 0.09, 0.13, 0.18 and 0.22,
  // giving 1, 0, 1, 0, 1. In the last case 0.125 s finishes the 0.095 s clip and carries 0.03 s
  // into "Second", enough for its events at 0 and 0.02.
  const std::vector<Case> cases = {
      {"short frames", once, std::vector<double>(20, f), {"0:0", "1:1", "3:2", "3:3", "12:4"}},
      {"one long frame", once, {0.3, 0.3}, {"0:0", "1:1", "1:2", "1:3", "1:4"}},
      {"loop wraps", loop, std::vector<double>(20, f), {"0:0", "3:1", "6:0", "8:1", "11:0", "14:1", "17:0", "19:1"}},
      {"loop wraps inside one frame", loop, {0.24}, {"0:0", "1:1", "1:0", "1:1", "1:0", "1:1"}},
      {"exit transition", chain, std::vector<double>(8, f), {"6:1", "6:2", "6:3", "7:4"}},
      {"exit inside one frame", chain, {0.125}, {"1:1", "1:2", "1:3", "1:4"}},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    journal.clear();
    Animated("M", Controller(c.controller));
    Lines got;
    auto collect = [&](int frame) {
      // Keeps the part after "=", so "M:Num=3" collected in frame 3 becomes "3:3".
      for (auto& line : journal) got.push_back(std::to_string(frame) + ":" + line.substr(line.find('=') + 1));
      journal.clear();
    };
    Step();
    collect(0);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      Step(1, c.frames[i]);
      collect(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// A handler without a parameter ignores the argument. One that gets an argument of another kind is
// still called, with a zero value, and the mismatch is logged: the string "3" is not converted, so
// Num receives 0.
TEST_F(ClipEventsTest, ArgumentsReachHandlersByKind) {
  Clip("Args", R"({"length": 1, "events": [
    {"time": 0, "handler": "Text", "string": "RP|40|NR"},
    {"time": 0, "handler": "Num", "int": -1},
    {"time": 0, "handler": "Real", "float": 0.5},
    {"time": 0, "handler": "A", "string": "not read"},
    {"time": 0, "handler": "Num", "string": "3"}]})");
  Animated("M", Controller(R"({"states": [{"name": "S", "clip": "Args"}]})"));
  Step();
  EXPECT_EQ(journal, (Lines{"M:Text=RP|40|NR", "M:Num=-1", "M:Real=0.500000", "M:A", "M:Num=0"}));
  EXPECT_EQ(log->Count("another kind"), 1);
}

TEST_F(ClipEventsTest, EveryReceiverOnTheObjectGetsTheEventAndUnhandledOnesAreLoggedOnce) {
  Clip("Loop", R"({"length": 0.1, "loop": true, "events": [
    {"time": 0, "handler": "A"}, {"time": 0.05, "handler": "Nobody"}]})");
  auto* a = Animated("M", Controller(R"({"states": [{"name": "S", "clip": "Loop"}]})"));
  a->object()->AddComponent<Recorder>()->tag = "Second";
  Step();
  EXPECT_EQ(journal, (Lines{"M:A", "Second:A"}));
  // Half a second of a 0.1 s loop passes the unhandled event about five times, but it is logged
  // once.
  Step(30);
  EXPECT_EQ(log->Count("\"Nobody\""), 1);
}

// A type that builds on a receiver keeps its handlers and may replace one.
class Derived : public Recorder {
  PLATFORM_METHODS(Derived)

 public:
  void B2() { journal.push_back(tag + ":DerivedB"); }
  void C() { journal.push_back(tag + ":C"); }
  static void DeclareMethods(MethodTable& m) {
    // The base entries go in first, so the later entry for "B" replaces the inherited one. B2 does
    // not override B in the C++ sense; the name in the table decides which method runs.
    Recorder::DeclareMethods(m);
    m.Method("B", &Derived::B2).Method("C", &Derived::C);
  }
};
// Declares no table of its own and is served by the one it inherits from Recorder.
class DerivedQuietly : public Recorder {};

TEST_F(ClipEventsTest, DerivedReceiversInheritTheirBasesHandlers) {
  Clip("ABC", R"({"length": 1, "events": [
    {"time": 0, "handler": "A"}, {"time": 0, "handler": "B"}, {"time": 0, "handler": "C"}]})");
  auto* o = Object::Create("O");
  o->AddComponent<Animator>()->SetController(Controller(R"({"states": [{"name": "S", "clip": "ABC"}]})"));
  o->AddComponent<Derived>()->tag = "D";
  o->AddComponent<DerivedQuietly>()->tag = "Q";
  Step();
  // Each event goes to all components, in the order they were added, before the next event starts.
  // "C" reaches just the component whose table has it.
  EXPECT_EQ(journal, (Lines{"D:A", "Q:A", "D:DerivedB", "Q:B", "D:C"}));
}

// Deactivation ends the dispatch at once: the second recorder misses "Stop", and the remaining
// events are dropped, not kept for later. On reactivation the state is entered afresh, so its
// events at time 0 fire again.
TEST_F(ClipEventsTest, HandlerThatDeactivatesItsObjectStopsTheDispatch) {
  Clip("Stops", R"({"length": 1, "events": [
    {"time": 0, "handler": "A"}, {"time": 0, "handler": "Stop"}, {"time": 0, "handler": "B"},
    {"time": 0.01, "handler": "B"}]})");
  auto* a = Animated("M", Controller(R"({"states": [{"name": "S", "clip": "Stops"}]})"));
  a->object()->AddComponent<Recorder>()->tag = "Second";  // also handles "Stop", never reached
  Step();
  EXPECT_EQ(journal, (Lines{"M:A", "Second:A", "M:Stop"}));
  EXPECT_FALSE(a->object()->activeSelf());
  journal.clear();
  Step(5);
  EXPECT_TRUE(journal.empty());
  a->object()->SetActive(true);  // starts over from its entry
  Step();
  EXPECT_EQ(journal, (Lines{"M:A", "Second:A", "M:Stop"}));
}

TEST_F(ClipEventsTest, TriggersSetByHandlersActInTheNextFrame) {
  Clip("Kick", R"({"length": 1, "events": [{"time": 0.01, "handler": "Kick"}]})");
  Clip("Rest", R"({"length": 1})");
  auto target = Controller(R"({"triggers": ["go"], "states": [
    {"name": "Wait", "clip": "Rest", "transitions": [{"to": "Gone", "trigger": "go"}]},
    {"name": "Gone", "clip": "Rest"}]})");
  auto* kicker = Animated("Kicker", Controller(R"({"states": [{"name": "S", "clip": "Kick"}]})"));
  auto* self = kicker->object()->GetComponent<Recorder>();
  // The kicked animator is evaluated after the kicker within the frame, yet must wait a frame.
  auto* other = Animated("Other", target);
  self->other = other;
  // The first frame enters both states; the second reaches 1/60 s, passes the event at 0.01 and
  // sets the trigger on the other animator.
  Step(2);
  EXPECT_EQ(journal, (Lines{"Kicker:Kick"}));
  EXPECT_EQ(State(other), "Wait");
  Step();
  EXPECT_EQ(State(other), "Gone");
}

// Handlers may start routines and write the time scale.
class SlowMotion : public Component {
  PLATFORM_METHODS(SlowMotion)

 public:
  int steps = 0;
  // Runs up to the co_await inside StartRoutine, so the slow scale is already set when the handler
  // returns.
  Routine Ramp() {
    ++steps;
    Time::SetTimeScale(0.5f);
    co_await WaitRealSeconds(0.1f);
    ++steps;
    Time::SetTimeScale(1);
  }
  void ShortSlow() { StartRoutine(Ramp()); }
  static void DeclareMethods(MethodTable& m) { m.Method("ShortSlow", &SlowMotion::ShortSlow); }
};

TEST_F(ClipEventsTest, HandlersStartRoutinesAndChangeTheTimeScale) {
  Clip("Slow", R"({"length": 10, "events": [{"time": 0, "handler": "ShortSlow"}]})");
  auto* o = Object::Create("O");
  auto* a = o->AddComponent<Animator>();
  a->SetController(Controller(R"({"states": [{"name": "S", "clip": "Slow"}]})"));
  auto* slow = o->AddComponent<SlowMotion>();
  Step();
  EXPECT_EQ(slow->steps, 1);  // the routine's first step ran inside the handler
  EXPECT_EQ(Time::timeScale(), 0.5f);
  Step(6);  // 0.1 s of real time at half speed
  EXPECT_NEAR(a->Inspect().time, 0.05f, 1e-4f);
  // The sixth frame lands right on the 0.1 s wait, so two more make sure it is over. The wait
  // counts real time: at half speed, eight frames amount to about 0.067 s of scaled time, which
  // would not be enough.
  Step(2);
  EXPECT_EQ(slow->steps, 2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
