// Button calls and clip events read from files reach a derived component through its type's
// method table: the base's methods, the derived type's own, and the one it replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/animation_loaders.h"
#include "platform/anim/animator.h"
#include "platform/assets/object_tree.h"
#include "platform/assets/resources.h"
#include "platform/assets/scene_asset.h"
#include "platform/core/component_types.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "tests/support/headless_world.h"
#include "tests/support/ui_driver.h"

using namespace platform;

namespace {

// One entry per method run, in call order, naming the body that ran rather than the handler asked
// for. It outlives each test, so SetUp empties it.
std::vector<std::string> calls;

// Its methods take an integer, a string and a float, so each kind of call argument has a receiver.
class Gunner : public Component {
  PLATFORM_COMPONENT(Gunner)
 public:
  void Fire(std::int32_t shots) { calls.push_back("Fire " + std::to_string(shots)); }
  void Shout(const std::string& codes) { calls.push_back("Shout " + codes); }
  // std::to_string prints six decimals, so 1.5 is recorded as "Aim 1.500000".
  void Aim(float degrees) { calls.push_back("Aim " + std::to_string(degrees)); }
  static void DeclareMethods(MethodTable& m) {
    Component::DeclareMethods(m);
    m.Method("Fire", &Gunner::Fire).Method("Shout", &Gunner::Shout).Method("Aim", &Gunner::Aim);
  }
};

// Inherits Fire and Aim, adds Reload, and puts another method behind the name "Shout".
class HeavyGunner : public Gunner {
  PLATFORM_COMPONENT(HeavyGunner)
 public:
  void Roar(const std::string& codes) { calls.push_back("Roar " + codes); }
  void Reload() { calls.push_back("Reload"); }
  static void DeclareMethods(MethodTable& m) {
    // The base's entries go in first, so the "Shout" declared below replaces Gunner's. A call to
    // "Shout" with "AP|HT" then records "Roar AP|HT".
    Gunner::DeclareMethods(m);
    m.Method("Shout", &HeavyGunner::Roar).Method("Reload", &HeavyGunner::Reload);
  }
};

}  // namespace

// The scene text in LoadRange names HeavyGunner by string, which needs the type registered.
PLATFORM_REGISTER_COMPONENT(Gunner)
PLATFORM_REGISTER_COMPONENT(HeavyGunner)

namespace {

// Each test writes its own assets into a temporary folder that serves as the resource root, so
// scenes, controllers and clips pass through the real file loaders.
class CallsFromFiles : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    RegisterAnimationResourceKinds();
    calls.clear();
    root_ = testsupport::MakeTempDir("lb_calls");
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    // Scenes registered from the temporary folder are dropped and the root goes back to the
    // shipped assets before the folder is deleted, so later tests don't look for files there.
    SceneManager::ClearRegistrations();
    Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    std::error_code ec;
    // With the error code overload, a failed removal is ignored instead of throwing out of
    // TearDown.
    std::filesystem::remove_all(root_, ec);
    HeadlessWorld::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) {
    auto file = root_ / rel;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a loader reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  // The scene "Range": "Hero" with a HeavyGunner and an animator (idle unless a test writes its
  // controller first), and a full-screen button whose calls are `onClick`.
  bool LoadRange(const std::string& onClick) {
    // A controller the test wrote beforehand is kept. The fallback clip has no events, so it adds
    // nothing to `calls`.
    if (!std::filesystem::exists(root_ / "Animators/Hero.controller")) {
      Write("Animations/Hero/Idle.clip", R"({"length": 1})");
      Write("Animators/Hero.controller", R"({"states": [{"name": "Idle", "clip": "Animations/Hero/Idle"}]})");
    }
    // `onClick` is pasted in as raw JSON, so callers pass a whole array, "[]" for no calls.
    // Anchors from 0 to 1 stretch the button over the canvas, so a press at its centre lands on
    // it.
    Write("Scenes/Range.json", R"({"kind": "scene", "objects": [
      {"name": "Hero", "components": [{"type": "HeavyGunner"},
                                      {"type": "Animator", "fields": {"controller": "Animators/Hero"}}]},
      {"name": "Canvas", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "ButtonFire", "layer": "UI", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": )" + onClick + R"(}}]}]}]})");
    // Registration comes after the file is written, so that "Range" can be found by name.
    RegisterSceneFiles();
    return SceneManager::LoadSceneNow("Range");
  }
  std::filesystem::path root_;
};

TEST_F(CallsFromFiles, AButtonCallReachesTheBaseAndTheDerivedMethods) {
  ASSERT_TRUE(LoadRange(R"([
    {"target": {"ref": "Hero"}, "handler": "Fire", "int": 3},
    {"target": {"ref": "Hero"}, "handler": "Shout", "string": "RP|40|NR"},
    {"target": {"ref": "Hero"}, "handler": "Aim", "float": 1.5},
    {"target": {"ref": "Hero"}, "handler": "Reload"}])"));
  EXPECT_TRUE(testsupport::PressButton("Canvas/ButtonFire"));
  // The four calls run in file order from one click, and "Shout" arrives at Roar, the derived
  // type's replacement.
  EXPECT_EQ(calls, (std::vector<std::string>{"Fire 3", "Roar RP|40|NR", "Aim 1.500000", "Reload"}));

  // Written back, the calls keep their file form.
  Json out;
  std::vector<std::string> errors;
  auto& roots = SceneManager::ActiveScene()->roots();
  ASSERT_TRUE(WriteObjectTree({roots[0].get(), roots[1].get()}, false, out, errors)) << errors.front();
  // The roots keep file order, so out[1] is "Canvas". Its first child is the button object, whose
  // Button component follows RectTransform and Image, hence index 2.
  const Json& onClick = out[1]["children"][0]["components"][2]["fields"]["onClick"];
  EXPECT_EQ(onClick[0], Json::parse(R"({"target": {"ref": "Hero"}, "handler": "Fire", "int": 3})"));
  EXPECT_EQ(onClick[1]["string"], "RP|40|NR");
  EXPECT_EQ(onClick[2]["float"], 1.5);
  // Reload was given no argument, and none may appear in the output, not even a zero or an empty
  // string.
  EXPECT_FALSE(onClick[3].contains("string") || onClick[3].contains("int") || onClick[3].contains("float"));
}

TEST_F(CallsFromFiles, AButtonCallSetsAnAnimatorsTrigger) {
  Write("Animations/Hero/Idle.clip", R"({"length": 1})");
  Write("Animations/Hero/Shake.clip", R"({"length": 1})");
  Write("Animators/Hero.controller", R"({"triggers": ["locked"], "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Animations/Hero/Idle"}, {"name": "Shake", "clip": "Animations/Hero/Shake"}],
    "anyState": [{"to": "Shake", "trigger": "locked"}]})");
  ASSERT_TRUE(LoadRange(R"([{"target": {"ref": "Hero"}, "handler": "SetTrigger", "string": "locked"}])"));
  auto* animator = Object::FindInScenes<Animator>("Hero");
  ASSERT_TRUE(animator);
  // The animator enters its default state first, so the later change to "Shake" can only come from
  // the click.
  Step();
  EXPECT_EQ(animator->Inspect().state, "Idle");
  EXPECT_TRUE(testsupport::PressButton("Canvas/ButtonFire"));
  Step();
  EXPECT_EQ(animator->Inspect().state, "Shake");
  // HeavyGunner precedes the Animator in Hero's component list, yet the call must still find
  // SetTrigger on the Animator.
  EXPECT_TRUE(calls.empty()) << "the gunner beside it has no such method";
}

TEST_F(CallsFromFiles, AClipEventReachesTheBaseAndTheDerivedMethods) {
  Write("Animations/Hero/Attack.clip", R"({"length": 1, "events": [
    {"time": 0, "handler": "Fire", "int": 2},
    {"time": 0.1, "handler": "Shout", "string": "AP|HT"},
    {"time": 0.2, "handler": "Reload"},
    {"time": 0.3, "handler": "Fire", "string": "not a number"}]})");
  Write("Animators/Hero.controller", R"({"states": [{"name": "Attack", "clip": "Animations/Hero/Attack"}]})");
  // With no button calls, whatever lands in `calls` comes from the clip.
  ASSERT_TRUE(LoadRange("[]"));
  // The frames must run past the last event at 0.3 s but stop before the clip could start over, or
  // "Fire 2" might be recorded twice.
  Step(30);
  // The last event hands text to a method that takes an integer. The method still runs, with 0,
  // and the mismatch is only logged as a warning.
  EXPECT_EQ(calls, (std::vector<std::string>{"Fire 2", "Roar AP|HT", "Reload", "Fire 0"}));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "argument of another kind"));
}

// Each case breaks one rule of the call format. The load must return false, and the logged error
// must carry the expected text, with the entry's index where a field is named.
TEST_F(CallsFromFiles, BadCallsFailTheFileWithTheirField) {
  struct Case {
    const char* onClick;
    const char* message;
  };
  const Case cases[] = {
      {R"([{"target": {"ref": "Hero"}, "handler": "Fire", "int": 1, "string": "x"}])", "a call takes at most one of"},
      {R"([{"target": {"ref": "Hero"}, "handler": "Fire", "int": 1.5}])", "field 'onClick[0].int': expected a whole number"},
      {R"([{"target": {"ref": "Hero"}, "handler": "Fire", "float": "fast"}])", "field 'onClick[0].float': expected a number"},
      {R"([{"target": {"ref": "Hero"}, "method": "Fire"}])", "unknown field 'onClick[0].method'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onClick);
    // Each case rewrites the same Range.json, so loaded resources are dropped first. Clearing the
    // log keeps an earlier case's error from satisfying this one.
    Resources::UnloadAll();
    log->Clear();
    EXPECT_FALSE(LoadRange(c.onClick));
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.message));
  }
}

}  // namespace
