/*
 * Steps animators through fixed frames and checks the state, clip time, pending triggers and ints
 * they report, and what their curves do to child objects. The fixture builds one machine and
 * leaves its animator in "Idle"; tests that need other clips build a controller of their own.
 * Triggers and ints are written first and evaluated in the next Step, and the frame that enters a
 * state leaves its time at 0. One entering Step followed by Step(n) therefore gives n/60 s of clip
 * time at normal speed. Clips must be registered before the controller that names them, because
 * parsing resolves the names.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/anim/anim_world.h"

using namespace platform;
using animtest::AnimWorld;

namespace {

// A model-like machine: an idle loop, attacks picked by "actIdx", a hit that only an "actIdx"
// of 9 lets through, and "idle" from any state.
class AnimatorTest : public AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    Clip("Idle", R"({"length": 1, "loop": true})");
    Clip("Attack", R"({"length": 0.1})");
    Clip("Long", R"({"length": 10, "loop": true})");
    // "Idle" is named as the default because "Hit" stands first, and a controller without a
    // default starts in its first state. The order of Idle's transitions matters as well: the
    // not-7 branch also accepts 0 and 1, so it has to stand after the branches for those values.
    controller = Controller(R"({
      "ints": ["actIdx"],
      "triggers": ["attack", "hit", "idle"],
      "defaultState": "Idle",
      "states": [
        {"name": "Hit", "clip": "Attack"},
        {"name": "Idle", "clip": "Idle", "transitions": [
          {"to": "Atk0", "trigger": "attack", "when": {"int": "actIdx", "equals": 0}},
          {"to": "Atk1", "trigger": "attack", "when": {"int": "actIdx", "equals": 1}},
          {"to": "AtkOther", "trigger": "attack", "when": {"int": "actIdx", "notEquals": 7}},
          {"to": "Hit", "trigger": "hit", "when": {"int": "actIdx", "equals": 9}}]},
        {"name": "Atk0", "clip": "Attack", "transitions": [{"to": "Idle", "exit": true}]},
        {"name": "Atk1", "clip": "Attack", "transitions": [{"to": "Idle", "exit": true}]},
        {"name": "AtkOther", "clip": "Attack"},
        {"name": "Slow", "clip": "Long"}],
      "anyState": [{"to": "Idle", "trigger": "idle"}]
    })");
    // A fatal failure in SetUp keeps the test body from running, so no test sees a null controller
    // or a machine outside "Idle".
    ASSERT_TRUE(controller);
    anim = Animated("Model", controller);
    Step();
    ASSERT_EQ(State(anim), "Idle");
  }
  std::shared_ptr<AnimatorController> controller;
  Animator* anim = nullptr;
};

// The decoy value 3 would lead to "AtkOther" if the trigger were evaluated the moment it is set.
// Ending in "Atk0" or "Atk1" shows that the choice waits for the frame and reads the int as it
// stands then.
TEST_F(AnimatorTest, TriggerSetBeforeTheIntItTestsActsOnThatInt) {
  struct Case {
    std::int32_t actIdx;
    const char* state;
  };
  for (const Case& c : {Case{0, "Atk0"}, Case{1, "Atk1"}, Case{5, "AtkOther"}}) {
    anim->SetInteger("actIdx", 3);
    anim->SetTrigger("attack");     // both written in the same frame, the int last
    anim->SetInteger("actIdx", c.actIdx);
    Step();
    EXPECT_EQ(State(anim), c.state) << "actIdx " << c.actIdx;
    // Taking the transition uses the trigger up; were it still pending, it would fire again on the
    // return to "Idle".
    EXPECT_TRUE(anim->Inspect().triggers.empty());
    // "AtkOther" has no transition of its own, so the any-state trigger brings every case back to
    // the same start.
    anim->SetTrigger("idle");
    Step();
    ASSERT_EQ(State(anim), "Idle");
  }
}

// A trigger is spent by the transition that takes it, not by the passing of a frame. With 7, all
// three attack branches fail and the hit branch wants 9, so both triggers are still pending after
// 30 frames.
TEST_F(AnimatorTest, TriggerWithoutMatchingTransitionLingersUntilOneMatches) {
  anim->SetInteger("actIdx", 7);
  anim->SetTrigger("attack");  // no attack for 7
  anim->SetTrigger("hit");     // no hit unless 9
  Step(30);
  EXPECT_EQ(State(anim), "Idle");
  EXPECT_EQ(anim->Inspect().triggers, (std::vector<std::string>{"attack", "hit"}));
  anim->SetInteger("actIdx", 9);  // now "attack" takes the not-7 branch first
  Step();
  EXPECT_EQ(State(anim), "AtkOther");
  // One frame took one transition, and "AtkOther" has none that could use up "hit", so it stays
  // pending until it is reset by hand.
  EXPECT_EQ(anim->Inspect().triggers, (std::vector<std::string>{"hit"}));
  anim->ResetTrigger("hit");
  EXPECT_TRUE(anim->Inspect().triggers.empty());
}

TEST_F(AnimatorTest, AnyStateComesFirstAndMayReenterTheCurrentState) {
  Step(20);
  // 20 frames are about 0.33 s, well short of the 1 s loop, so the later 0 can come from re-entry
  // but not from a wrap.
  EXPECT_GT(anim->Inspect().time, 0.3f);
  anim->SetTrigger("idle");
  Step();
  auto seen = anim->Inspect();
  EXPECT_EQ(seen.state, "Idle");
  EXPECT_EQ(seen.time, 0.0f);  // entered again from its start
}

TEST_F(AnimatorTest, ExitTransitionLeavesAtTheClipsEnd) {
  anim->SetInteger("actIdx", 1);
  anim->SetTrigger("attack");
  Step();
  ASSERT_EQ(State(anim), "Atk1");
  Step(5);  // 5/60 s of a 0.1 s clip
  EXPECT_EQ(State(anim), "Atk1");
  Step(1);
  // The sixth frame reaches 6/60 = 0.1 s, the clip's length, and the exit happens within that same
  // frame. The time carried into "Idle" is then nearly 0, and the tolerance takes up the rounding
  // of the summed frames.
  EXPECT_EQ(State(anim), "Idle");
  EXPECT_NEAR(anim->Inspect().time, 6.0f / 60 - 0.1f, 1e-5f);  // the rest of the frame runs on
}

TEST_F(AnimatorTest, NonLoopingClipWithoutExitHoldsAtItsEnd) {
  anim->SetInteger("actIdx", 4);
  anim->SetTrigger("attack");
  // One frame enters and 19 advance, about 0.32 s, so the time has been clamped to the clip's 0.1
  // s instead of running on.
  Step(20);
  auto seen = anim->Inspect();
  EXPECT_EQ(seen.state, "AtkOther");
  EXPECT_FLOAT_EQ(seen.time, 0.1f);
}

TEST_F(AnimatorTest, UnknownNamesAreIgnored) {
  anim->SetTrigger("nope");
  anim->ResetTrigger("nope");
  anim->SetInteger("nope", 3);
  EXPECT_EQ(anim->GetInteger("nope"), 0);
  Step();
  EXPECT_EQ(State(anim), "Idle");
  // An animator without a controller accepts the same calls: writes have no effect, reads give 0,
  // and its state name is empty.
  auto* bare = Object::Create("Bare")->AddComponent<Animator>();
  bare->SetTrigger("attack");
  bare->SetInteger("actIdx", 1);
  EXPECT_EQ(bare->GetInteger("actIdx"), 0);
  Step();
  EXPECT_EQ(State(bare), "");
}

TEST_F(AnimatorTest, ReactivationResetsStateAndParameters) {
  anim->SetInteger("actIdx", 4);
  anim->SetTrigger("attack");
  Step();
  // "AtkOther" cannot use this trigger, so it is still pending at deactivation and the reset has
  // something to clear.
  anim->SetTrigger("hit");
  ASSERT_EQ(State(anim), "AtkOther");
  anim->object()->SetActive(false);
  Step(3);
  anim->object()->SetActive(true);
  // Read before any Step: the parameters are already back to their defaults once the object is
  // active again, while the default state is entered in the next frame.
  auto seen = anim->Inspect();
  EXPECT_TRUE(seen.triggers.empty());
  EXPECT_EQ(seen.ints, (std::vector<std::pair<std::string, std::int32_t>>{{"actIdx", 0}}));
  EXPECT_EQ(anim->GetInteger("actIdx"), 0);
  Step();
  EXPECT_EQ(State(anim), "Idle");
  EXPECT_EQ(anim->Inspect().time, 0.0f);
}

TEST_F(AnimatorTest, TimeScaleSlowsClipsAndZeroHoldsThem) {
  struct Case {
    float scale;
    bool unscaled;
    float expected;  // clip seconds after 30 frames of 1/60 s
  };
  for (const Case& c : {Case{1, false, 0.5f}, Case{0.5f, false, 0.25f}, Case{0, false, 0}, Case{0, true, 0.5f}}) {
    // Each case starts from a reset engine, so the fixture's own animator must not be used from
    // here on. The clips live in the fixture's map and can still be resolved by the new
    // controller.
    Engine::Reset();
    Time::SetTimeScale(c.scale);
    auto slow = Controller(R"({"states": [{"name": "Slow", "clip": "Long"}]})");
    auto* a = Animated("Clock", slow);
    // Unscaled time ignores the scale altogether: at scale 0 the clip still reaches 30/60 = 0.5 s,
    // while a scaled one stays at 0.
    a->SetUnscaledTime(c.unscaled);
    Step();  // enters
    Step(30);
    EXPECT_NEAR(a->Inspect().time, c.expected, 1e-4f) << "scale " << c.scale << " unscaled " << c.unscaled;
  }
}

TEST_F(AnimatorTest, StateSpeedScalesClipTime) {
  Clip("Ten", R"({"length": 10})");
  auto fast = Controller(R"({"states": [{"name": "Fast", "clip": "Ten", "speed": 2}]})");
  auto* a = Animated("Fast", fast);
  // One frame to enter, then 30/60 s at speed 2 gives 1.0 s; the 10 s length keeps the clip's end
  // out of the result.
  Step(31);
  EXPECT_NEAR(a->Inspect().time, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, AssigningAControllerStartsItOver) {
  anim->SetInteger("actIdx", 2);
  Clip("Other", R"({"length": 1})");
  // The new controller declares "actIdx" too, so the 0 read below is a reset value and not the
  // answer for an unknown name.
  auto other = Controller(R"({"ints": ["actIdx"], "states": [{"name": "Only", "clip": "Other"}]})");
  anim->SetController(other);
  EXPECT_EQ(anim->GetInteger("actIdx"), 0);
  Step();
  EXPECT_EQ(State(anim), "Only");
}

// Curve paths are relative to the animator's object, and a missing child is reported once, not in
// each of the 31 frames, without stopping the other curves. Halfway between 0 and 2 the position
// is 1, and a curve with a single key holds its value.
TEST_F(AnimatorTest, CurvesMoveTheNamedChildNotTheObject) {
  Clip("Move", R"({"length": 1, "curves": [
    {"path": "PosAnim", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]},
    {"path": "PosAnim/Model", "property": "scale", "keys": [{"time": 0.5, "value": [3, 3, 3]}]},
    {"path": "Missing", "property": "rotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}]})");
  auto mover = Controller(R"({"states": [{"name": "Move", "clip": "Move"}]})");
  auto* root = Object::Create("Combatant");
  root->transform().SetLocalPosition({5, 0, 0});
  auto* pos = Object::Create("PosAnim", root);
  Object::Create("Model", pos);
  auto* a = root->AddComponent<Animator>();
  a->SetController(mover);
  Step();       // enters at 0
  Step(30);     // 0.5 s
  EXPECT_NEAR(pos->transform().localPosition().y, 1.0f, 1e-4f);
  EXPECT_EQ(root->transform().localPosition(), (Vec3{5, 0, 0}));
  EXPECT_EQ(root->Find("PosAnim/Model")->transform().localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(log->Count("\"Missing\""), 1);
}

// A panel's states as the screens use them: shown and faded in, tinted, then faded out and
// hidden; the active flag steps at its keys while colour and alpha blend.
TEST_F(AnimatorTest, CurvesShowFadeTintAndHideChildren) {
  Clip("Show", R"({"length": 0.5, "curves": [
    {"path": "Panel", "property": "active", "keys": [{"time": 0, "value": true}]},
    {"path": "Panel", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
    {"path": "Panel/Label", "property": "color", "keys": [{"time": 0, "value": "#FF000000"}, {"time": 0.5, "value": [0, 0, 1, 1]}]}]})");
  Clip("Hide", R"({"length": 0.5, "curves": [
    {"path": "Panel", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 0}]},
    {"path": "Panel", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.4, "value": false}]}]})");
  Clip("Broken", R"({"length": 0.5, "curves": [
    {"path": "Plain", "property": "alpha", "keys": [{"time": 0, "value": 0.5}]},
    {"path": "Panel", "property": "alpha", "keys": [{"time": 0, "value": 0.25}]}]})");
  auto panelMachine = Controller(R"({"triggers": ["show", "hide", "broken"],
    "states": [{"name": "Rest"}, {"name": "Show", "clip": "Show"}, {"name": "Hide", "clip": "Hide"},
               {"name": "Broken", "clip": "Broken"}],
    "anyState": [{"to": "Show", "trigger": "show"}, {"to": "Hide", "trigger": "hide"}, {"to": "Broken", "trigger": "broken"}]})");
  auto* root = Object::Create("Warnings");
  auto* panel = Object::Create("Panel", root);
  auto* bg = panel->AddComponent<Image>();
  bg->SetColor(Color{0.2f, 0.4f, 0.6f, 1});
  auto* label = Object::Create("Label", panel)->AddComponent<Text>();
  Object::Create("Plain", root);
  // The child starts inactive, so the active curve has to find and switch on an object that is
  // hidden.
  panel->SetActive(false);
  auto* a = root->AddComponent<Animator>();
  a->SetController(panelMachine);
  Step();
  EXPECT_FALSE(panel->activeSelf()) << "a state without curves leaves the child alone";

  a->SetTrigger("show");
  Step();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(bg->color(), (Color{0.2f, 0.4f, 0.6f, 0})) << "alpha alone changes";
  // The hex text reads as red, green, blue, alpha: FF 00 00 00 is a fully transparent red. The
  // next key gives the same four channels as a list.
  EXPECT_EQ(label->color(), (Color{1, 0, 0, 0}));
  Step(15);  // 0.25 s
  EXPECT_NEAR(bg->color().a, 0.5f, 1e-4f);
  EXPECT_NEAR(label->color().r, 0.5f, 1e-4f);
  EXPECT_NEAR(label->color().b, 0.5f, 1e-4f);
  Step(30);
  EXPECT_EQ(bg->color(), (Color{0.2f, 0.4f, 0.6f, 1})) << "held at the last key";
  EXPECT_EQ(label->color(), (Color{0, 0, 1, 1}));

  a->SetTrigger("hide");
  Step(1 + 12);  // 0.2 s in
  EXPECT_TRUE(panel->activeSelf()) << "the flag keeps its earlier key up to the next one";
  EXPECT_NEAR(bg->color().a, 0.5f, 1e-4f);
  // 12 + 13 = 25 frames are about 0.417 s, just past the key at 0.4 that turns the flag off.
  Step(13);
  EXPECT_FALSE(panel->activeSelf());

  log->Clear();
  a->SetTrigger("broken");
  // Two frames play the clip, yet the complaint about "Plain" is expected once.
  Step(2);
  EXPECT_EQ(log->Count("\"Plain\" of \"Warnings\", which has no image or text"), 1);
  EXPECT_FLOAT_EQ(bg->color().a, 0.25f) << "the other curves still play, on the hidden child too";
}

// A bone without a mapping gives null, and so does one whose object has been destroyed, so callers
// have to check the result. The Step after Destroy lets the destruction take effect before the
// lookup.
TEST_F(AnimatorTest, BoneLookupReturnsTheMappedChildOrNone) {
  auto* model = anim->object();
  auto* hand = Object::Create("hand_r", model);
  auto* head = Object::Create("head", model);
  auto* bones = model->AddComponent<HumanoidBones>();
  bones->bones = {{"RightHand", hand}, {"Head", head}};
  EXPECT_EQ(anim->GetBoneObject(HumanBone::RightHand), hand);
  EXPECT_EQ(anim->GetBoneObject(HumanBone::Head), head);
  EXPECT_EQ(anim->GetBoneObject(HumanBone::LeftFoot), nullptr);
  Object::Destroy(head);
  Step();
  EXPECT_EQ(anim->GetBoneObject(HumanBone::Head), nullptr);
  EXPECT_EQ(HumanBoneFromName("RightThumbProximal"), HumanBone::RightThumbProximal);
  EXPECT_FALSE(HumanBoneFromName("Tail"));
}

}  // namespace
