/*
 * Fires animation events by name at the components on a fighter's model and checks what they do to
 * hit points, hit effects, summoned objects, the camera and the time scale. The fixture extends a
 * ready fight with a skeleton, a camera rig, a particle player and one skill template, and most
 * tests then put the battle into a chosen state, fire an event and read the result. Warnings in
 * the log count as results too, because a bad argument is reported there while the fight stays as
 * it was. The resource root, the locale and the random seed are process-wide, so tests that move
 * the root or the locale put them back, and random results are compared by seeding again with the
 * same number.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <locale>
#include <string>

#include "battle/action_cam.h"
#include "battle/anim_event_args.h"
#include "battle/att_obj_anim_event.h"
#include "battle/char_anim_event.h"
#include "battle/char_pos_anim_event.h"
#include "fx/object_pool_controller.h"
#include "fx/particle_player.h"
#include "fx/pooled_instance.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/resources.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "tests/battle/fight_world.h"

using namespace battletest;
using platform::CallArg;
using platform::Object;
using platform::Time;
using platform::Vec3;

namespace {

// A failed build is reported with the first collected error but does not stop the caller, which
// then gets a null template.
std::shared_ptr<platform::Template> TemplateOf(const std::string& json, const std::string& name) {
  std::vector<std::string> errors;
  auto t = platform::Template::FromJson(platform::Json::parse(json), name, errors);
  EXPECT_TRUE(t) << (errors.empty() ? "" : errors.front());
  return t;
}

// The hero's model with a skeleton, a camera rig, the particle player and one skill template.
class AnimEvents : public FightWorld {
 protected:
  // The base set-up comes first because heroModel, foeModel and foe, used below, come from it.
  void SetUp() override {
    FightWorld::SetUp();
    Object* model = heroModel->object();
    auto* bones = model->AddComponent<platform::HumanoidBones>();
    struct Bone {
      const char* bone;
      const char* name;
      Vec3 at;
      bool eyeCenter;
    };
    // The first name is the humanoid bone that the skeleton lists, the second the name of the
    // scene object, which is what Bone() searches for. Positions are local to the hero's model.
    // The flag marks the head and the lower arms, which get an extra EyeCenter child.
    const Bone layout[] = {{"Head", "Head", {0, 1.8f, 0}, true},         {"LeftLowerArm", "ArmL", {-0.4f, 1.2f, 0}, true},
                           {"RightLowerArm", "ArmR", {0.4f, 1.2f, 0}, true}, {"LeftFoot", "FootL", {-0.2f, 0, 0}, false},
                           {"RightFoot", "FootR", {0.2f, 0, 0}, false},      {"LeftHand", "HandL", {-0.5f, 0.9f, 0}, false},
                           {"RightHand", "HandR", {0.5f, 0.9f, 0}, false},   {"UpperChest", "Chest", {0, 1.4f, 0}, false},
                           {"RightThumbProximal", "ThumbR", {0.55f, 0.95f, 0}, false}};
    for (const Bone& b : layout) {
      Object* o = Object::Create(b.name, model);
      o->transform().SetLocalPosition(b.at);
      // The codes EY, LE and RE must resolve to this child and not to the bone itself, so the two
      // are kept at different positions.
      if (b.eyeCenter) Object::Create("EyeCenter", o)->transform().SetLocalPosition(Vec3{0, 0.05f, 0.1f});
      bones->bones.push_back({b.bone, o});
    }
    receiver = model->GetComponent<CharAnimEvent>();
    foeReceiver = foeModel->object()->GetComponent<CharAnimEvent>();

    Object* rig = Object::Create("Rig");
    rig->transform().SetPosition(Vec3{0, 1, -10});
    cam = rig->AddComponent<ActionCam>();
    cam->mainCam = rig->AddComponent<platform::Camera>();

    auto* particles = Object::Create("Particles")->AddComponent<ParticlePlayer>();
    // The template's name matters: tests find the spawned hit effect by looking for pooled
    // instances called "BasicHit".
    particles->basicHitParticle = TemplateOf(R"({"kind": "template", "root": {"name": "BasicHit"}})", "BasicHit");

    // The key is "Skill" plus the number field exactly as an event writes it, so "03|RP" finds
    // this entry and "3|RP" does not.
    receiver->skillPrefab["Skill03"] = SkillTemplate();
    Step(2);  // the rig stores its first pose
    // Unbound receivers ignore hits and summons, so without this check a broken binding would show
    // up later as puzzling zero losses. A fatal failure here also keeps the test body from
    // running.
    ASSERT_TRUE(receiver->IsBound());
    // The large hit point total lets the enemy take hit after hit of 16 without falling, which
    // would change the state of the battle.
    foe->InitChar(10, 100000, PropColor::Blu);
  }

  // The folder goes after the world that may still use its files. The error_code overload reports
  // a failed removal through ec instead of throwing, so clean-up cannot fail a test.
  void TearDown() override {
    FightWorld::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(skillDir_, ec);
  }

  // A skill object whose animator knows "skillNum" and "activate", read from files as the
  // game reads its own.
  std::shared_ptr<platform::Template> SkillTemplate() {
    skillDir_ = testsupport::MakeTempDir("lb_skill");
    std::filesystem::create_directories(skillDir_ / "Animators");
    std::filesystem::create_directories(skillDir_ / "Prefabs");
    // Each stream is a temporary that closes at the end of its statement, so both files are fully
    // written before the template is loaded.
    std::ofstream(skillDir_ / "Animators" / "TestSkill.controller")
        << R"({"ints": ["skillNum"], "triggers": ["activate"], "states": [{"name": "Rest"}]})";
    std::ofstream(skillDir_ / "Prefabs" / "Skill03.json") << R"({"kind": "template", "root": {"name": "Skill03",
      "components": [{"type": "Animator", "fields": {"controller": "Animators/TestSkill"}}, {"type": "AttObjAnimEvent"}]}})";
    // Asset paths are looked up under one global root. It points at the temporary folder just for
    // this load and then returns to the project's assets, which the rest of the fixture needs.
    platform::Resources::SetRoot(skillDir_);
    auto t = platform::Resources::Load<platform::Template>("Prefabs/Skill03");
    platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    EXPECT_TRUE(t);
    return t;
  }

  // Calls the event as a clip does: by name, through the receiver's method table.
  static void Fire(platform::Component* c, const std::string& event, const CallArg& arg = {}) {
    // The lookup takes the argument's kind as well as the name, so an event fired with text does
    // not match a handler that takes a float. The assertion ends this helper, not the calling
    // test, when no handler is found.
    const auto* entry = c->methods().FindFileCall(event, arg.kind);
    ASSERT_NE(entry, nullptr) << event;
    entry->fileCall(*c, arg);
  }

  Object* Bone(const char* name) const { return heroModel->object()->Find(name); }
  static std::vector<Object*> Named(const std::string& name) {
    std::vector<Object*> out;
    for (auto* p : Object::FindAllOfType<PooledInstance>())
      if (p->object()->name() == name) out.push_back(p->object());
    return out;
  }

  CharAnimEvent* receiver = nullptr;
  CharAnimEvent* foeReceiver = nullptr;
  ActionCam* cam = nullptr;

  std::filesystem::path skillDir_;
};

// Parsing is strict: the whole text must be a number. "03" gives 3, while "4x", " 4" and "nan"
// give nothing. 99999999999 does not fit 32 bits, so it has no whole value but still reads as a
// float.
TEST(AnimEventArgsRules, FieldsKeepEmptiesAndNumbersReadWholeWithAPoint) {
  EXPECT_EQ(AnimEventArgs::Split("RP|40|NR"), (std::vector<std::string>{"RP", "40", "NR"}));
  EXPECT_EQ(AnimEventArgs::Split("a||b|"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(AnimEventArgs::Split(""), (std::vector<std::string>{""}));
  struct Case {
    const char* text;
    std::optional<std::int32_t> whole;
    std::optional<float> seconds;
  };
  const Case cases[] = {{"40", 40, 40.0f},           {"03", 3, 3.0f},       {"-2", -2, -2.0f},
                        {"0.5", std::nullopt, 0.5f}, {"0,5", std::nullopt, std::nullopt},
                        {"4x", std::nullopt, std::nullopt}, {" 4", std::nullopt, std::nullopt},
                        {"", std::nullopt, std::nullopt},   {"99999999999", std::nullopt, 99999999999.0f},
                        {"nan", std::nullopt, std::nullopt}};
  // A comma locale must not change how a clip's seconds read.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
  // The C and the C++ locale are both switched, so neither family of parsing functions could slip
  // through unnoticed.
  std::locale::global(std::locale("de_DE.UTF-8"));
  // The rows use EXPECT, so a failing one still reaches the lines that restore the locale for
  // later tests.
  for (const Case& c : cases) {
    EXPECT_EQ(AnimEventArgs::ParseInt(c.text), c.whole) << '"' << c.text << '"';
    EXPECT_EQ(AnimEventArgs::ParseFloat(c.text), c.seconds) << '"' << c.text << '"';
  }
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

// The loss is 40 × 40 / 100 = 16 where a hit counts. A trailing bar adds an empty fourth field,
// which does no harm. ObjectAttack has no attack point, so its power is field 1 and the warning
// numbers it that way. Before the battle a well-formed hit is dropped without a warning.
TEST_F(AnimEvents, HitsReadTheirFieldsAndCodesExactlyAndABadFieldDoesNothing) {
  struct Case {
    const char* event;
    const char* arg;
    GameState state;
    std::int32_t loss;  // 40 power at share 40: 16
    const char* warning;  // a log line the case writes, or ""
  };
  const Case cases[] = {
      {"MeleeAttack", "NM|40|NR", GameState::PlayerAction, 16, ""},
      {"MeleeAttack", "RP|40|DF", GameState::EnemyTurn, 16, ""},
      {"MeleeAttack", "NM|40|NR|", GameState::PlayerAction, 16, ""},
      {"ObjectAttack", "40|NR", GameState::PlayerAction, 16, ""},
      {"MeleeAttack", "NM|40|NR", GameState::Before, 0, ""},
      {"MeleeAttack", "NM|4x|NR", GameState::PlayerAction, 0, "field 2 of \"NM|4x|NR\" is not a whole number"},
      {"MeleeAttack", "NM|40.5|NR", GameState::PlayerAction, 0, "field 2 of \"NM|40.5|NR\" is not a whole number"},
      {"MeleeAttack", "NM|40", GameState::PlayerAction, 0, "field 3 of \"NM|40\" is missing"},
      {"MeleeAttack", "nm|40|NR", GameState::PlayerAction, 0, "no attack point \"nm\""},
      {"MeleeAttack", "RP |40|NR", GameState::PlayerAction, 0, "no attack point \"RP \""},
      {"ObjectAttack", "|NR", GameState::PlayerAction, 0, "field 1 of \"|NR\" is not a whole number"},
  };
  for (const Case& c : cases) {
    Settle(c.state);
    // Losses add up from row to row, so each one is measured from the hit points just before its
    // own hit.
    std::int32_t before = foe->hpNow;
    // Clearing the log keeps a warning from an earlier row from satisfying this one, or from
    // failing a row that expects silence.
    log->Clear();
    Fire(receiver, c.event, CallArg::OfText(c.arg));
    EXPECT_EQ(before - foe->hpNow, c.loss) << c.event << " " << c.arg;
    if (*c.warning) EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, c.warning)) << c.arg;
    else EXPECT_FALSE(log->Contains(platform::LogLevel::Warning, "CharAnimEvent")) << c.arg;
  }
}

// Codes must match whole and in the right case: "rp" and "RPG" name nothing, although "RP" and
// "RPGP" both give the right hand. NM is the opponent's centre, so the same code fired from the
// enemy's model leads to the hero.
TEST_F(AnimEvents, AttackPointCodesNameTheSkeletonAndBothCentres) {
  struct Case {
    const char* code;
    Object* node;
  };
  const Case cases[] = {{"PL", hero->MidlePosObj()},
                        {"NM", foe->MidlePosObj()},
                        {"NMB", foe->object()},
                        {"SCNM", heroModel->object()},
                        {"EY", Bone("Head")->Find("EyeCenter")},
                        {"LE", Bone("ArmL")->Find("EyeCenter")},
                        {"RE", Bone("ArmR")->Find("EyeCenter")},
                        {"LK", Bone("FootL")},
                        {"RK", Bone("FootR")},
                        {"LP", Bone("HandL")},
                        {"RP", Bone("HandR")},
                        {"RPGP", Bone("HandR")},
                        {"RA", Bone("ArmR")},
                        {"UC", Bone("Chest")},
                        {"RTH", Bone("ThumbR")},
                        {"rp", nullptr},
                        {"RPG", nullptr},
                        {"", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(receiver->GetAttackPoint(c.code), c.node) << '"' << c.code << '"';
  // The enemy's model has no skeleton: its bone codes name nothing.
  EXPECT_EQ(foeReceiver->GetAttackPoint("RP"), nullptr);
  EXPECT_EQ(foeReceiver->GetAttackPoint("NM"), hero->MidlePosObj());
}

TEST_F(AnimEvents, AHitLandsOnThePointNearTheCentreOnTheCentreWhenFarBeyondAndBetweenOtherwise) {
  const Vec3 c = foe->MidlePos();               // (2, 1, 0)
  const Vec3 o = receiver->transform().position();  // (-2, 0, 0): 4.12 from the centre
  // The distances worked out in the table below hold only for these two positions, so a change in
  // the fight's layout fails here first.
  ASSERT_EQ(c, (Vec3{2, 1, 0}));
  ASSERT_EQ(o, (Vec3{-2, 0, 0}));
  // What the rule gives, drawn in the rule's order: k, then rx and ry.
  auto blended = [&](Vec3 p, std::uint32_t seed) {
    platform::Random::InitState(seed);
    // The three draws must stay separate statements in this order, since each one advances the
    // shared generator and the comparison is exact.
    float k = platform::Random::Range(0.78f, 0.85f);
    float rx = platform::Random::Range(-0.1f, 0.1f);
    float ry = platform::Random::Range(-0.1f, 0.1f);
    float s = k * 0.3f;
    return Vec3{c.x + s * ((p.x - c.x) + rx), c.y + s * ((p.y - c.y) + ry), c.z + s * (p.z - c.z)};
  };
  struct Case {
    Vec3 p;
    const char* expect;  // "point", "centre" or "blend"
  };
  const Case cases[] = {
      {{2.23f, 1, 0}, "point"},   // 0.23 from the centre
      {{2, 1.239f, 0}, "point"},
      {{2.25f, 1, 0}, "blend"},   // just outside 0.24
      {{3.2f, 1, 0}, "blend"},    // 5.30 from the attacker: within 1.3 × 4.12 = 5.36
      {{3.3f, 1, 0}, "centre"},   // 5.39: beyond
      {{2, 1, 5.5f}, "centre"},
  };
  for (const Case& k : cases) {
    // The same seed is set again inside blended, so the receiver and the expected value draw the
    // same three numbers.
    platform::Random::InitState(77);
    Vec3 got = receiver->GetHitPosition(*foe, k.p);
    Vec3 want = std::string(k.expect) == "point" ? k.p : std::string(k.expect) == "centre" ? c : blended(k.p, 77);
    EXPECT_EQ(got, want) << k.expect << " for (" << k.p.x << ", " << k.p.y << ", " << k.p.z << ")";
  }

  // A normal hit lands at the computed point; a finishing one at the attack point's height.
  StartStage();
  const Vec3 hand = Bone("HandR")->transform().position();
  Vec3 at[2];
  const char* args[] = {"RP|40|NR", "RP|40|DF"};
  for (int i = 0; i < 2; ++i) {
    Settle(GameState::PlayerAction);
    platform::Random::InitState(5);
    Vec3 q = receiver->GetHitPosition(*foe, hand);
    // Computing q used up random numbers. Seeding again makes the event draw the same ones, so its
    // hit can be compared with q exactly.
    platform::Random::InitState(5);
    Fire(receiver, "MeleeAttack", CallArg::OfText(args[i]));
    auto hits = Named("BasicHit");
    ASSERT_EQ(hits.size(), 1u) << args[i];
    at[i] = hits[0]->transform().position();
    // The effect goes back to the pool before the next hit, so the second row also has to find
    // exactly one.
    ObjectPoolController::ReturnInstance(hits[0]);
    EXPECT_EQ(at[i].x, q.x) << args[i];
    EXPECT_EQ(at[i].z, q.z) << args[i];
    EXPECT_EQ(at[i].y, i == 0 ? q.y : hand.y) << args[i];
  }
}

TEST_F(AnimEvents, EndsOfHitsAndSummonsWaitForTheBattleAndForATemplate) {
  struct Case {
    GameState state;
    const char* summon;
    bool acts;
  };
  const Case cases[] = {{GameState::PlayerAction, "03|RP", true},  {GameState::EnemyTurn, "03|RP", true},
                        {GameState::Before, "03|RP", false},      {GameState::GameOver, "03|RP", false},
                        {GameState::PlayerAction, "3|RP", false},  // "Skill" + "3" was never loaded
                        {GameState::PlayerAction, "0x|RP", false}, {GameState::PlayerAction, "03|XX", false}};
  // Copies of the skill template read its animator from the template's folder.
  platform::Resources::SetRoot(skillDir_);
  for (const Case& c : cases) {
    Settle(c.state);
    // Emptied so that an object left from an earlier row cannot pass for one summoned by this row.
    receiver->sumAttObj.Reset();
    hero->revive = true;  // the hero's first end of hit only clears this: a sign that it arrived
    Fire(receiver, "EndHit");
    Fire(receiver, "SummonAttObj", CallArg::OfText(c.summon));
    const bool battle = c.state != GameState::Before && c.state != GameState::GameOver;
    // The end of a hit depends on the battle state alone, so revive is cleared even in rows where
    // the summon that follows fails.
    EXPECT_EQ(hero->revive, !battle) << c.summon << " in state " << static_cast<int>(c.state);
    Object* s = receiver->sumAttObj.get();
    ASSERT_EQ(s != nullptr, c.acts) << c.summon << " in state " << static_cast<int>(c.state);
    if (!s) continue;
    EXPECT_EQ(s->name(), "Skill03");
    EXPECT_EQ(s->transform().parent(), &Bone("HandR")->transform());
    EXPECT_EQ(s->transform().localPosition(), (Vec3{0, 0, 0}));
    auto seen = s->GetComponent<platform::Animator>()->Inspect();
    // The field serves twice: as the text "03" it picks the template, and as the number 3 it is
    // handed to the animator.
    EXPECT_EQ(seen.ints, (std::vector<std::pair<std::string, std::int32_t>>{{"skillNum", 3}}));
    EXPECT_EQ(seen.triggers, (std::vector<std::string>{"activate"}));
    EXPECT_EQ(s->GetComponent<AttObjAnimEvent>()->character.get(), hero) << "the object strikes for its summoner";
    ObjectPoolController::ReturnInstance(s);
  }
  // A stage reset sends the summoned object back.
  Settle(GameState::PlayerAction);
  Fire(receiver, "SummonAttObj", CallArg::OfText("03|RP"));
  Object* out = receiver->sumAttObj.get();
  ASSERT_NE(out, nullptr);
  player->ResetCharacter();
  EXPECT_FALSE(out->activeInHierarchy());
  platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
}

TEST_F(AnimEvents, ReceiversNeverBoundToACombatantIgnoreHitsEndsOfHitsAndSummons) {
  StartStage();
  Settle(GameState::PlayerAction);
  // A copy of a skill effect and a clone taken from the pool: neither lies under a combatant.
  Object* loose = Object::Create("SkillEffectCopy");
  auto* bare = loose->AddComponent<CharAnimEvent>();
  // Initialising the pooled clone by hand, below, must not bind it either: what counts is a
  // combatant above it in the hierarchy.
  Object* clone = ObjectPoolController::GetInstance(
      TemplateOf(R"({"kind": "template", "root": {"name": "12001 clone", "components": [{"type": "Animator"},
        {"type": "CharAnimEvent"}]}})",
                 "12001 clone"));
  ASSERT_NE(clone, nullptr);
  clone->GetComponent<CharAnimEvent>()->InitCharAnimEvent();
  Step();
  hero->revive = true;
  const std::int32_t before = foe->hpNow;
  for (CharAnimEvent* r : {bare, clone->GetComponent<CharAnimEvent>()}) {
    // With the template in place, a missing summon can only be put down to the receiver being
    // unbound, not to an unknown skill.
    r->skillPrefab["Skill03"] = receiver->skillPrefab["Skill03"];
    EXPECT_FALSE(r->IsBound());
    Fire(r, "MeleeAttack", CallArg::OfText("NM|40|DS"));
    Fire(r, "MeleeAttack", CallArg::OfText("SCNM|40|DS"));
    Fire(r, "ObjectAttack", CallArg::OfText("40|DS"));
    Fire(r, "EndHit");
    Fire(r, "SummonAttObj", CallArg::OfText("03|SCNM"));
    EXPECT_EQ(r->sumAttObj.get(), nullptr);
  }
  EXPECT_EQ(foe->hpNow, before);
  EXPECT_TRUE(hero->revive) << "no end of hit reached the hero";
}

// Each event writes its number to the model's actIdx, and SetFloat and SetForceDown share 4. The
// value 99 is one that no row writes, so finding it afterwards shows that the event did nothing
// before the stage started.
TEST_F(AnimEvents, PositionCodesDriveTheModelOnceTheStageHasStarted) {
  struct Case {
    const char* event;
    std::int32_t actIdx;
  };
  const Case cases[] = {{"SetFly", 0},        {"SetFloat", 4},     {"SetForceDown", 4}, {"SetForceDownBack", 5},
                        {"SetBoundDown", 6}, {"SetBoundDownBack", 7}};
  auto* pos = hero->object()->GetComponent<CharPosAnimEvent>();
  ASSERT_EQ(pos->charController.get(), hero) << "bound when the hero was set up";
  for (GameState state : {GameState::Before, GameState::PlayerAction}) {
    for (const Case& c : cases) {
      Settle(state);
      heroModel->SetInteger("actIdx", 99);
      Fire(pos, c.event);
      EXPECT_EQ(heroModel->GetInteger("actIdx"), state == GameState::Before ? 99 : c.actIdx) << c.event;
    }
  }
  for (const char* quiet : {"HitGround", "SetIdle", "SetRun", "SetNext", "SetDown", "CamShake", "CamShakeBig"})
    Fire(pos, quiet);  // every name of the vocabulary has a handler
}

TEST_F(AnimEvents, CameraCuesReadSecondsWithAPointUnderACommaLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  std::locale::global(std::locale("de_DE.UTF-8"));
  const Vec3 home = cam->initPos;
  const float fov = cam->initFov;
  ASSERT_EQ(fov, 60.0f);

  log->Clear();
  Fire(receiver, "SpecialZoomOut", CallArg::OfText("NM|0,5"));
  // One unreadable field cancels the whole cue, so the camera does not even start to move.
  EXPECT_EQ(cam->targetPos, home) << "a comma is not a decimal point here";
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "field 2 of \"NM|0,5\" is not a number of seconds"));

  Fire(receiver, "SpecialZoomOut", CallArg::OfText("NM|0.5"));
  // With the enemy's centre at (2, 1, 0) the target is (2, 1.2, -0.5), and the field of view
  // widens from 60 to 69.
  EXPECT_EQ(cam->targetPos, foe->MidlePos() + (Vec3{0, 0.2f, -0.5f}));
  EXPECT_EQ(cam->targetFov, fov * 1.15f);
  // The two waits stand on either side of the half second: at 0.45 s the camera is still away, at
  // 0.55 s it has its home target again.
  StepSeconds(0.45);
  EXPECT_NE(cam->targetPos, home);
  StepSeconds(0.1);
  EXPECT_EQ(cam->targetPos, home) << "back after 0.5 s";
  EXPECT_EQ(cam->targetFov, fov);
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");

  // The grip code: effect 18 on the right hand, placed at the thumb; then a zoom and a near-freeze.
  Fire(receiver, "SpecialSlow", CallArg::OfText("RPGP|18"));
  auto effects = Named("Particle18");
  ASSERT_EQ(effects.size(), 1u);
  // Parent and position are checked apart because they come from different bones: the effect
  // follows the hand but starts at the thumb.
  EXPECT_EQ(effects[0]->transform().parent(), &Bone("HandR")->transform());
  EXPECT_EQ(effects[0]->transform().position(), Bone("ThumbR")->transform().position());
  EXPECT_EQ(cam->targetPos, Bone("HandR")->transform().position() + (Vec3{0, -1, 0}));
  EXPECT_EQ(cam->targetFov, fov * 0.85f);
  EXPECT_EQ(Time::timeScale(), 0.01f);
  Step(120);  // about one second of real time at a hundredth of the speed
  EXPECT_EQ(Time::timeScale(), 1.0f);
  StepSeconds(0.25);
  EXPECT_EQ(cam->targetPos, home);
}

TEST_F(AnimEvents, SlowMotionsEndAtExactlyOneEvenWhenTheModelIsPutAwayMidway) {
  // The short slow motion: 0.3, held 0.5 s of real time, then 0.05 more each frame.
  Fire(receiver, "ShortSlow", CallArg::OfText("ignored"));
  EXPECT_TRUE(log->Contains("DelayedTimeBack[0.3]"));
  EXPECT_EQ(Time::timeScale(), 0.3f);
  // The call and these 29 frames make up the half second of holding at 60 frames a second, so the
  // rise begins with the next frame. On paper 0.3 + 14 × 0.05 is 1, but the rounded sum
  // overshoots, and one more frame sets exactly 1.
  Step(29);
  EXPECT_EQ(Time::timeScale(), 0.3f) << "held for 0.5 s of real time";
  Step(14);
  EXPECT_NE(Time::timeScale(), 1.0f) << "fourteen steps of 0.05 in single precision pass 1 a little";
  Step(1);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "0.5 s of real time and 14 frames";

  struct Case {
    const char* event;
    CallArg arg;
    float slow;
  };
  // The three rows cover a text argument, a float argument and a slow motion that begins only
  // after a delay. At 0.35 s each is in its slow phase; the short one holds 0.3 until 0.5 s.
  const Case cases[] = {{"ShortSlow", CallArg::OfText(""), 0.3f}, {"SlowTimeBackCamera", CallArg::OfFloat(2), 0.01f},
                        {"DelayedSpecialSlow", CallArg::OfText("RP|18"), 0.01f}};
  for (const Case& c : cases) {
    Object* model = heroModel->object();
    // The previous row ended with the model switched off, so it is switched on again before the
    // next event.
    model->SetActive(true);
    Fire(receiver, c.event, c.arg);
    StepSeconds(0.35);  // the delayed one is slowed by now
    EXPECT_EQ(Time::timeScale(), c.slow) << c.event;
    model->SetActive(false);  // back to the pool, say
    // No frame runs between switching the model off and this check, so full speed must return at
    // once. The 60 frames after it show that nothing left over changes the speed again.
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.event << ": a slow motion cut short leaves full speed";
    Step(60);
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.event;
  }

  // A slow motion still running when the stage is set up again does not slow the new stage.
  Fire(receiver, "ShortSlow", CallArg::OfText(""));
  stage->GetReady();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
