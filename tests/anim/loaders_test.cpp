/*
 * Checks that malformed clip and controller files fail to load with an error naming file and
 * field, and that well-formed ones load, are shared and drive an animator. The fixture points
 * Resources at a temporary folder, and tests write small JSON files there and load them by a path
 * without extension. The two table tests run one file per row and look for the expected text in
 * the captured log. The last test uses sample assets instead and follows a controller through its
 * states by way of the recorder's journal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/resources.h"
#include "tests/anim/anim_world.h"

using namespace platform;
using animtest::AnimWorld;
using animtest::journal;

namespace fs = std::filesystem;

namespace {

// Every test gets a fresh root with one valid clip, Animations/Good, for controllers to refer to.
class LoadersTest : public AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    // Makes clips and controllers loadable through Resources. It runs before each test, so
    // repeated registration has to be accepted.
    RegisterAnimationResourceKinds();
    root_ = testsupport::MakeTempDir("lb_anim");
    fs::create_directories(root_ / "Animators");
    fs::create_directories(root_ / "Animations");
    Write("Animations/Good.clip", R"({"length": 1})");
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root leaves the temporary folder before that folder is deleted, so later tests do not
    // inherit a path that is gone.
    Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    fs::remove_all(root_);
    AnimWorld::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a load
  // reads it. Binary mode keeps the bytes as given, and the subfolder in `rel` must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel, std::ios::binary) << text; }
  // The error line of the last failed load.
  bool Logged(const std::string& file, const std::string& field) {
    // Looks through all captured lines, not just the newest, and wants both texts in the same
    // error line. Callers therefore need a distinct file name for each case.
    for (auto& line : log->Lines())
      if (line.level == LogLevel::Error && line.text.find(file) != std::string::npos &&
          line.text.find(field) != std::string::npos)
        return true;
    return false;
  }
  fs::path root_;
};

// One malformed file and the text its error must contain. The match is by substring, so a row can
// pin down the field path alone or the message as well.
struct BadFile {
  const char* text;
  const char* field;  // as it appears in the log line
};

// Field paths use zero-based indexes: keys at 0.5 and then 0.2 are reported at keys[1], the first
// key out of order. A misspelt field is an error too and is not skipped.
TEST_F(LoadersTest, MalformedClipsFailNamingFileAndField) {
  // Some rows sit just past a limit. 1e400 overflows a double, so the JSON parser itself refuses
  // it, while 1e39 parses but exceeds the float maximum of about 3.4e38. 4294967296 is 2 to the
  // power 32, too large for a 32-bit int. An event at 1.5 lies beyond a clip of length 1.
  const std::vector<BadFile> cases = {
      {R"({"length": 1,)", "not valid JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({"loop": true})", "length: missing"},
      {R"({"length": -1})", "length: must not be negative"},
      {R"({"length": "1"})", "length: expected a number"},
      {R"({"length": 1e400})", "not valid JSON (number overflow parsing '1e400')"},
      {R"({"length": 1e39})", "length: number out of range"},
      {R"({"length": 0, "loop": true})", "loop:"},
      {R"({"lenght": 1})", "lenght: unknown field"},
      {R"({"length": 1, "events": [{"time": 1.5, "handler": "A"}]})", "events[0].time:"},
      {R"({"length": 1, "events": [{"time": 0}, {"time": 0, "handler": ""}]})", "events[0].handler: missing"},
      {R"({"length": 1, "events": [{"time": 0, "handler": "A", "string": "x", "int": 1}]})", "events[0]: an event takes at most one"},
      {R"({"length": 1, "events": [{"time": 0, "handler": "A", "int": 1.5}]})", "events[0].int: expected a whole number"},
      {R"({"length": 1, "events": [{"time": 0, "handler": "A", "int": 4294967296}]})", "events[0].int: number out of"},
      {R"({"length": 1, "curves": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})", "curves[0].path:"},
      {R"({"length": 1, "curves": [{"path": "/Root", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})", "curves[0].path:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})", "curves[0].property:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "scale", "keys": []}]})", "curves[0].keys:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "scale", "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.2, "value": [1, 1, 1]}]}]})", "curves[0].keys[1].time: keys must be in time order"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})", "curves[0].keys[0].value:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "active", "keys": [{"time": 0, "value": 1}]}]})", "curves[0].keys[0].value:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "alpha", "keys": [{"time": 0, "value": 1.5}]}]})", "curves[0].keys[0].value: an alpha lies within 0 and 1"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "alpha", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})", "curves[0].keys[0].value:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "color", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})", "curves[0].keys[0].value:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "color", "keys": [{"time": 0, "value": [1, 1, 2, 1]}]}]})", "curves[0].keys[0].value[2]:"},
      {R"({"length": 1, "curves": [{"path": "P", "property": "color", "keys": [{"time": 0, "value": "#12"}]}]})", "curves[0].keys[0].value:"},
  };
  int n = 0;
  for (const BadFile& c : cases) {
    std::string name = "Bad" + std::to_string(n++);
    Write("Animations/" + name + ".clip", c.text);
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    EXPECT_FALSE(Resources::Load<AnimationClip>("Animations/" + name)) << c.text;
    // Including the extension keeps the numbers apart: "Bad1.clip" does not occur in "Bad10.clip",
    // whereas "Bad1" would.
    EXPECT_TRUE(Logged(name + ".clip", c.field)) << c.text << "\nwanted: " << c.field;
  }
}

TEST_F(LoadersTest, MalformedControllersFailNamingFileAndField) {
  // This clip exists but does not parse. The row that uses it must fail on the controller's own
  // clip field, just as it does for a clip that is not there.
  Write("Animations/Broken.clip", R"({"length": "long"})");
  // The rows fix these rules: a transition has either a trigger or an exit, never both or neither;
  // one under anyState cannot use exit; a condition makes exactly one comparison. Ints and
  // triggers share one set of names, so "go" in both lists is refused at triggers[0]. States,
  // triggers and ints must be declared to be referred to.
  const std::vector<BadFile> cases = {
      {R"({"states": [{"name": "A"}],})", "not valid JSON"},
      {R"({"triggers": ["go"]})", "states: missing"},
      {R"({"states": []})", "states: expected a list of at least one state"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: \"A\" is declared twice"},
      {R"({"states": [{"clip": "Animations/Good"}]})", "states[0].name: missing"},
      {R"({"states": [{"name": "A", "clip": "Animations/Nope"}]})", "states[0].clip: no clip \"Animations/Nope\""},
      {R"({"states": [{"name": "A", "clip": "Animations/Broken"}]})", "states[0].clip: no clip"},
      {R"({"states": [{"name": "A", "speed": -1}]})", "states[0].speed: must not be negative"},
      {R"({"states": [{"name": "A", "loop": true}]})", "states[0].loop:"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exit": true}]}]})", "states[0].transitions[0].to: no state \"B\""},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "trigger": "go"}]}]})", "states[0].transitions[0].trigger: no trigger \"go\""},
      {R"({"triggers": ["go"], "states": [{"name": "A", "transitions": [{"to": "A", "trigger": "go", "exit": true}]}]})", "states[0].transitions[0]: a transition has either"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "states[0].transitions[0]: a transition has either"},
      {R"({"triggers": ["go"], "states": [{"name": "A"}], "anyState": [{"to": "A", "exit": true}]})", "anyState[0].exit:"},
      {R"({"triggers": ["go"], "states": [{"name": "A", "transitions": [{"to": "A", "trigger": "go", "when": {"int": "n", "equals": 1}}]}]})", "states[0].transitions[0].when.int: no int \"n\""},
      {R"({"ints": ["n"], "triggers": ["go"], "states": [{"name": "A", "transitions": [{"to": "A", "trigger": "go", "when": {"int": "n", "equals": 1, "notEquals": 2}}]}]})", "states[0].transitions[0].when: expected exactly one"},
      {R"({"ints": ["go"], "triggers": ["go"], "states": [{"name": "A"}]})", "triggers[0]: \"go\" is also an int"},
      {R"({"ints": ["n", "n"], "states": [{"name": "A"}]})", "ints[1]: \"n\" is declared twice"},
      {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state \"B\""},
  };
  int n = 0;
  for (const BadFile& c : cases) {
    std::string name = "Bad" + std::to_string(n++);
    Write("Animators/" + name + ".controller", c.text);
    EXPECT_FALSE(Resources::Load<AnimatorController>("Animators/" + name)) << c.text;
    EXPECT_TRUE(Logged(name + ".controller", c.field)) << c.text << "\nwanted: " << c.field;
  }
  // Loading the controller also logs the clip's own error, so the cause can be found under the
  // clip's file name.
  EXPECT_TRUE(Logged("Broken.clip", "length: expected a number"));
}

TEST_F(LoadersTest, ControllersAndClipsLoadByPathAndAreShared) {
  Write("Animators/Clone.controller", R"({"triggers": ["07"], "states": [{"name": "Idle", "clip": "Animations/Good"}]})");
  auto c = Resources::Load<AnimatorController>("Animators/Clone");
  ASSERT_TRUE(c);
  // Compares pointers, not contents: the state holds the very clip object that a direct load
  // returns. The next check asks the same of the controller.
  EXPECT_EQ(c->states[0].clip, Resources::Load<AnimationClip>("Animations/Good"));
  EXPECT_EQ(c, Resources::Load<AnimatorController>("Animators/Clone"));
  // The requested type counts as well as the path: this one has already loaded as a clip, yet
  // asking for a controller gives null.
  EXPECT_FALSE(Resources::Load<AnimatorController>("Animations/Good"));  // a clip is not a controller
}

// The sample beside these tests (tests/anim/assets/), as a template would use it.
TEST_F(LoadersTest, SampleControllerRunsItsClips) {
  // Replaces the temporary root for this test only; TearDown sets the usual one again.
  Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/tests/anim/assets");
  auto controller = Resources::Load<AnimatorController>("Animators/Sample");
  ASSERT_TRUE(controller);
  auto* anim = Animated("Hero", controller);  // the position animator moves its child "PosAnim"
  // Created before the first Step, so the child is there when the animator first runs.
  auto* pos = Object::Create("PosAnim", anim->object());
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Hero:A"}));
  // Drops the A from the first frame, so the final list covers only the attack and the return to
  // Idle.
  journal.clear();
  anim->SetTrigger("attack");
  // Trigger and integer are both set before the next Step, so the frame that takes the transition
  // sees them together.
  anim->SetInteger("actIdx", 1);
  Step();
  ASSERT_EQ(State(anim), "Attack");
  Step(15);  // 0.25 s
  EXPECT_NEAR(pos->transform().localPosition().y, 0.5f, 1e-4f);
  // Another third of a second carries the attack past its end, and the state returns to Idle
  // without a new trigger.
  Step(20);
  EXPECT_EQ(State(anim), "Idle");
  // The order is part of the check: A comes last, once more, after the attack's calls.
  EXPECT_EQ(journal, (std::vector<std::string>{"Hero:Text=RP|40|NR", "Hero:B", "Hero:A"}));
}

}  // namespace
