/*
 * Checks which animator triggers and indices a combatant fires for hit types, action codes, the
 * last hit and the return home. A fighter is built from two bare animators, one for its position
 * and one for its model, whose controllers declare the needed triggers but have a single resting
 * state. The tests call the combatant directly and run no frames, so triggers stay pending and can
 * be read as text. Reading also clears them, which lets one fighter serve a whole table of cases.
 */
#include <gtest/gtest.h>

#include "battle/char_controller.h"
#include "platform/anim/animation_loaders.h"
#include "platform/core/object.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// A combatant whose two animators know every trigger the reactions may fire, so that a test
// can read what was fired before any frame runs.
class Reactions : public testsupport::HeadlessWorld {
 protected:
  // Builds the hierarchy before InitChar: the position's animator sits on the fighter itself, the
  // model's two levels down under "PosAnim".
  void SetUp() override {
    HeadlessWorld::SetUp();
    Object* o = Object::Create("Fighter");
    pos = o->AddComponent<Animator>();
    pos->SetController(Controller(R"({"ints": ["posIdx"],
      "triggers": ["fly", "wall", "float", "fall", "idle", "attack", "enter"], "states": [{"name": "Rest", "clip": "Idle"}]})"));
    c = o->AddComponent<CharController>();
    Object* model = Object::Create("Model", Object::Create("PosAnim", o));
    anim = model->AddComponent<Animator>();
    anim->SetController(Controller(R"({"ints": ["actIdx"],
      "triggers": ["hit", "down", "idle", "dash", "next", "special", "dodge", "N3", "Spin"], "states": [{"name": "Rest", "clip": "Idle"}]})"));
    c->InitChar(10, 100, PropColor::Red);
  }

  static std::shared_ptr<AnimatorController> Controller(const char* json) {
    // One looping clip is parsed once and handed out for whatever clip name a controller asks for,
    // so these controllers need no asset files.
    static const std::shared_ptr<AnimationClip> idle = ParseAnimationClip(R"({"length": 1, "loop": true})").value;
    auto parsed = ParseAnimatorController(json, [](const std::string&) { return idle; });
    EXPECT_TRUE(parsed.value) << parsed.message;
    return parsed.value;
  }

  // "trigger" or "trigger actIdx=n" / "trigger posIdx=n", the model's first, then the position's.
  static std::string Fired(Animator* a, const char* intName) {
    // Works on a copy of the animator's state, so the resets below don't disturb the loops over
    // it. With "hit" pending and actIdx at 1 the result is "hit actIdx=1"; an index of 0 is left
    // out and reads the same as one never set.
    auto seen = a->Inspect();
    std::string out;
    for (const auto& t : seen.triggers) out += (out.empty() ? "" : " ") + t;
    for (const auto& [name, value] : seen.ints)
      if (name == intName && value != 0) out += " " + name + "=" + std::to_string(value);
    // Clears what was read, so the next case sees only its own triggers and index.
    for (const auto& t : seen.triggers) a->ResetTrigger(t);
    a->SetInteger(intName, 0);
    return out;
  }

  Animator* pos = nullptr;
  Animator* anim = nullptr;
  CharController* c = nullptr;
};

TEST_F(Reactions, EachHitTypeHasItsReaction) {
  struct Case {
    const char* type;
    const char* model;
    const char* position;
  };
  // Both columns are checked for each type, so an empty string means that animator must stay
  // quiet. Types such as "F1" and "F2" share a trigger and differ only by the index.
  const Case cases[] = {
      {"F1", "", "fly"},           {"F2", "", "fly posIdx=1"},  {"W1", "", "wall"},         {"W2", "", "wall posIdx=1"},
      {"FT", "", "float"},         {"FA", "", "fall"},          {"N1", "hit actIdx=1", ""}, {"N2", "hit actIdx=2", ""},
      {"DF", "down actIdx=4", ""}, {"DB", "down actIdx=5", ""}, {"AF", "down actIdx=6", ""}, {"AB", "down actIdx=7", ""},
      {"DS", "down actIdx=-1", ""}, {"N3", "N3", ""},           {"dodge", "dodge", ""},     {"Spin", "Spin", ""},
      {"ds", "", ""},  // codes compare exactly
  };
  for (const Case& k : cases) {
    c->SetHitAnim(k.type);
    EXPECT_EQ(Fired(anim, "actIdx"), k.model) << k.type;
    EXPECT_EQ(Fired(pos, "posIdx"), k.position) << k.type;
  }
}

TEST_F(Reactions, RandomHitsPickFromTheirRangeAndAPlainHitNeverRepeatsTheCurrentIndex) {
  for (int i = 0; i < 50; ++i) {
    // Takes the current index through 0 to 3 over and over. At i = 6 it is 2, so the plain hit may
    // draw only 0, 1 or 3.
    anim->SetInteger("actIdx", i % 4);
    c->SetHitAnim("NR");
    std::int32_t drawn = anim->GetInteger("actIdx");
    EXPECT_NE(drawn, i % 4);
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 3);
    // Only the range is checked here: this type may draw the index already set.
    c->SetHitAnim("ND");
    EXPECT_GE(anim->GetInteger("actIdx"), 0);
    EXPECT_LE(anim->GetInteger("actIdx"), 3);
  }
}

TEST_F(Reactions, EachActionCodeHasItsMove) {
  struct Case {
    const char* code;
    const char* model;
    const char* position;
  };
  // "IDL" alone moves both animators; the other known codes touch just the model. An unknown code
  // or one in the wrong case fires nothing.
  const Case cases[] = {
      {"IDL", "idle", "idle"},       {"RUN", "dash", ""},           {"NXT", "next", ""},
      {"FLY", "special", ""},        {"FLT", "hit actIdx=4", ""},   {"DFC", "down actIdx=4", ""},
      {"DFB", "down actIdx=5", ""},  {"DBD", "down actIdx=6", ""},  {"DBB", "down actIdx=7", ""},
      {"XYZ", "", ""},               {"idl", "", ""},
  };
  for (const Case& k : cases) {
    c->SetAnim(k.code);
    EXPECT_EQ(Fired(anim, "actIdx"), k.model) << k.code;
    EXPECT_EQ(Fired(pos, "posIdx"), k.position) << k.code;
  }
}

TEST_F(Reactions, TheLastHitPoseIsDownOnlyAtZeroHp) {
  // The fighter still has its starting health here, so the same call must give the resting pose.
  c->GetLastHit();
  EXPECT_EQ(Fired(anim, "actIdx"), "idle");
  c->hpNow = 0;
  c->GetLastHit();
  EXPECT_EQ(Fired(anim, "actIdx"), "down actIdx=-1");
}

// The fighter was never moved, so it is already home and the moving flag must drop within the
// call, with no frame run.
TEST_F(Reactions, BackToPositionAtHomeReportsAtOnceAndRestsOnlyWhileAlive) {
  c->onMoving = true;
  c->BackToPosition();
  EXPECT_FALSE(c->onMoving);
  EXPECT_EQ(Fired(anim, "actIdx"), "idle");
  EXPECT_EQ(Fired(pos, "posIdx"), "idle");
  c->hpNow = 0;
  c->BackToPosition();
  // At zero health the model gets no idle trigger, which would otherwise lift a fallen fighter
  // back to its resting pose.
  EXPECT_EQ(Fired(anim, "actIdx"), "");
}

}  // namespace
