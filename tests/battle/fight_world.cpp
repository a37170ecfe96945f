/*
 * Builds a small headless fight for the battle tests: two combatants with simple models, a stage
 * with its panels, a new save, and buff and quest tables with known effects. SetUp loads the
 * tables, registers the clips, creates and links the objects, then takes one step so that they
 * start. While a test steps time, clip events reach both the battle's own receiver and ClipLog,
 * which writes them with time and sender to the shared log that Calls filters. Settle brings a
 * running fight back to a chosen state between cases.
 */
#include "tests/battle/fight_world.h"

#include <cmath>
#include <fstream>

#include "battle/buff_manager.h"
#include "battle/char_anim_event.h"
#include "battle/char_pos_anim_event.h"
#include "battle/health_bar_controller.h"
#include "battle/ui_anim_controller.h"
#include "core/buff_data.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/anim/animation_loaders.h"
#include "platform/assets/json_fields.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "screens/tutorial_manager.h"
#include "tests/core/table_fixture.h"
#include "tests/support/test_seam.h"

using namespace platform;
using Velmora::Analytics::AnalyticsManager;

namespace battletest {

// Static because the ClipLog components write to it without a pointer to the fixture. It outlives
// a single test, so SetUp empties it.
std::vector<ClipCall> FightWorld::clipCalls;

namespace {

// Buffs at level 1 have the first effect; the revive has a second level for "used".
constexpr const char* kBuffTable =
    "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n"
    "13011,10,Heal,,30,10, \n"
    "13012,10,Wave Attack,,20,10, \n"
    "13013,10,Revive,,1/1,10/10, \n"
    "13014,10,Attack,,10.7,10, \n"
    "13015,10,Max HP,,12.5,10, \n"
    "13016,10,Critical,,100,10, \n"
    "13017,10,Guard,,25,10, \n"
    "13018,10,Extra Circle,,0,10, \n"
    "13019,10,Critical Plus,,0,10, \n"
    "13020,10,Attack Plus,,20.9,10, \n"
    "13023,10,Max HP Plus,,10,10, \n"
    "13024,10,Dodge,,100,10, \n"
    "13025,10,Skill Power,,20,10, \n";

// Targets high enough that every count of a test shows.
constexpr const char* kQuestTable =
    "Number,Point,Count,Desc\n"
    "14001,20,100,Defeat\n14002,20,100,Clear\n14003,10,100,Top\n14004,15,100,Gacha\n"
    "14005,15,100,Ads\n14006,15,100,Combo\n14007,15,100,No damage\n";

// Hits at fixed points of each clip: a normal attack lands one share of 30, the special
// attack and the enemy's down-attack each one finishing hit, then end the attack.
constexpr const char* kNormalClip = R"({"length": 0.05, "events": [{"time": 0, "handler": "MeleeAttack", "string": "NM|30|NR"}]})";
// EndHit sits exactly at the clip's length, 0.15 s after the hit, so the attack ends only if an
// event at the last instant still fires before the exit to Idle.
constexpr const char* kSpecialClip = R"({"length": 0.2, "events": [
  {"time": 0.05, "handler": "MeleeAttack", "string": "NM|100|DS"}, {"time": 0.2, "handler": "EndHit"}]})";
// A share of 50 makes an enemy of power 198 hit for 99.
constexpr const char* kDownClip = R"({"length": 0.2, "events": [
  {"time": 0.05, "handler": "MeleeAttack", "string": "NM|50|DS"}, {"time": 0.2, "handler": "EndHit"}]})";
constexpr const char* kModelController = R"({
  "ints": ["actIdx"],
  "triggers": ["normalAttack", "specialAttack", "downAttack", "idle"],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Normal", "clip": "Normal", "transitions": [{"to": "Idle", "exit": true}]},
    {"name": "Special", "clip": "Special", "transitions": [{"to": "Idle", "exit": true}]},
    {"name": "Down", "clip": "Down", "transitions": [{"to": "Idle", "exit": true}]}],
  "anyState": [
    {"to": "Normal", "trigger": "normalAttack"}, {"to": "Special", "trigger": "specialAttack"},
    {"to": "Down", "trigger": "downAttack"}, {"to": "Idle", "trigger": "idle"}]
})";
// Triggers without transitions stay set, so a test can see that they were fired.
constexpr const char* kPanelController = R"({
  "triggers": ["enter", "start", "reset", "clear", "fail"],
  "states": [{"name": "Rest", "clip": "Idle"}]
})";
// Rest is the one state and its clip has no curves, so this animator leaves the combatant where
// the code puts it, and a test can read from posIdx which move the battle asked for.
constexpr const char* kPosController = R"({
  "ints": ["posIdx"], "triggers": ["idle", "attack", "enter"],
  "states": [{"name": "Rest", "clip": "Idle"}]
})";

std::map<std::string, std::shared_ptr<AnimationClip>>& Clips() {
  // A local static exists from the first call on, so the order in which globals are set up does
  // not matter. SetUp fills the map, Controller reads it and TearDown empties it.
  static std::map<std::string, std::shared_ptr<AnimationClip>> clips;
  return clips;
}

// A clip path that is not registered resolves to null. The check is EXPECT because ASSERT cannot
// be used in a function that returns a value: a parse error is recorded with its field, and the
// caller carries on with whatever value came back.
std::shared_ptr<AnimatorController> Controller(const char* json) {
  auto parsed = ParseAnimatorController(json, [](const std::string& p) {
    auto it = Clips().find(p);
    return it == Clips().end() ? nullptr : it->second;
  });
  EXPECT_TRUE(parsed.value) << parsed.field << ": " << parsed.message;
  return parsed.value;
}

Animator* AnimatedObject(const std::string& name, const char* controller, Object* parent) {
  Object* o = Object::Create(name, parent);
  auto* a = o->AddComponent<Animator>();
  a->SetController(Controller(controller));
  return a;
}

}  // namespace

// The argument is cut after its first '|': "NM|30|NR" is logged as "30|NR". An argument without
// '|' is kept whole, because npos + 1 is 0.
void ClipLog::MeleeAttack(const std::string& arg) {
  // The action index is read at the moment of the event, so the log tells which index the attack
  // was played with. Without an animator it is logged as 0.
  auto* a = object()->GetComponent<Animator>();
  // The attack point goes; "share|type" stays.
  FightWorld::clipCalls.push_back({Time::timeAsDouble(), object()->name(), "Hit", arg.substr(arg.find('|') + 1),
                                   a ? a->GetInteger("actIdx") : 0});
}

void ClipLog::EndHit() { FightWorld::clipCalls.push_back({Time::timeAsDouble(), object()->name(), "EndHit", "", 0}); }

// The names have to match the handlers in the clips above. CharAnimEvent on the same model takes
// the same events, so logging a hit does not replace dealing it.
void ClipLog::DeclareMethods(MethodTable& m) {
  m.Method("MeleeAttack", &ClipLog::MeleeAttack).Method("EndHit", &ClipLog::EndHit);
}

// Gives a combatant two animators: one on the object itself for its position, and one on the model
// under "PosAnim" for its attacks. The caller adds the player or enemy side and links the
// opponents.
Object* FightWorld::Combatant(const std::string& name, float x, const std::string& modelName) {
  Object* o = Object::Create(name);
  o->transform().SetPosition(Vec3{x, 0, 0});
  o->AddComponent<Animator>()->SetController(Controller(kPosController));
  auto* c = o->AddComponent<CharController>();
  c->dmgText = Resources::Load<Template>("Prefabs/Battle/DmgText");
  c->hpBar = Object::Create(name + "Bar")->AddComponent<HealthBarController>();
  Object* holder = Object::Create("PosAnim", o);
  o->AddComponent<CharPosAnimEvent>();
  Animator* model = AnimatedObject(modelName, kModelController, holder);
  model->object()->AddComponent<ClipLog>();
  // Bound as the enemy side binds the models it places under "PosAnim".
  model->object()->AddComponent<CharAnimEvent>()->InitCharAnimEvent();
  Object::Create("DmgTxtLoc", model->object())->transform().SetLocalPosition(Vec3{0, 2, 0});
  Object::Create("OnTarget", model->object())->transform().SetLocalPosition(Vec3{0, 1, 0});
  return o;
}

void FightWorld::SetUp() {
  HeadlessWorld::SetUp();
  clipCalls.clear();
  sent.clear();
  Time::SetTimeScale(1);

  // The root changes twice. Skills, characters and quest rewards come from the game's own tables;
  // buffs and quests come from a temporary folder holding the tables above, so that tests can rely
  // on their numbers.
  Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  ASSERT_TRUE(SkillData::InitStaticData().ok());
  ASSERT_TRUE(CharacterData::InitStaticData().ok());
  ASSERT_TRUE(QuestRewardData::InitStaticData().ok());
  assets_ = testsupport::MakeTempDir("lb_battle");
  std::filesystem::create_directories(assets_ / "Datas");
  // The stream is a temporary object, so the file is written and closed at the end of the
  // statement, before the table is read.
  std::ofstream(assets_ / "Datas" / "BuffData.csv") << kBuffTable;
  std::ofstream(assets_ / "Datas" / "QuestListData.csv") << kQuestTable;
  Resources::SetRoot(assets_);
  ASSERT_TRUE(BuffData::InitStaticData().ok());
  ASSERT_TRUE(QuestListData::InitStaticData().ok());
  // Back to the game's assets before the combatants are made, since Combatant loads the damage
  // number's prefab through the root.
  Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");

  SaveDataObject::SetDataPathFileName(dataDir().string(), "Save.dat");
  // Queued saves end in this empty handler.
  TestSeam::SetQueuedSaveHandler([](float) {});
  SaveDataObject::InitNewSaveDataObject();
  TestSeam::UseAnalyticsService(std::make_unique<testsupport::RecordingAnalytics>(sent), "uid");

  // This has to run before the first Combatant: a controller looks up its clips while it is
  // parsed, so a clip registered later would be missing from it.
  for (auto [path, json] : {std::pair{"Idle", R"({"length": 1, "loop": true})"}, std::pair{"Normal", kNormalClip},
                            std::pair{"Special", kSpecialClip}, std::pair{"Down", kDownClip}}) {
    auto clip = ParseAnimationClip(json);
    ASSERT_TRUE(clip.value) << path << ": " << clip.message;
    clip.value->SetPath(path);
    Clips()[path] = clip.value;
  }

  // BuffManager and TutorialManager are reached through their static members, bf and tutor, and
  // not through the links set below, so the world needs an instance of both.
  Object::Create("Pool")->AddComponent<ObjectPoolController>();
  Object::Create("Buffs")->AddComponent<BuffManager>();
  Object::Create("Tutorial")->AddComponent<TutorialManager>();

  // Named for the selected hero, so the hero side keeps it as the right model.
  Object* heroObj = Combatant("Hero", -2, "HeroModel" + std::to_string(SaveDataObject::GetSelectedChar()));
  player = heroObj->AddComponent<PlayerController>();
  Object* foeObj = Combatant("Enemy", 2, "EnemyModel");
  enemySide = foeObj->AddComponent<EnemyController>();
  hero = heroObj->GetComponent<CharController>();
  foe = foeObj->GetComponent<CharController>();
  hero->enemy = foe;
  foe->enemy = hero;

  Object* stageObj = Object::Create("Stage");
  panel = AnimatedObject("StageEnd", kPanelController, nullptr);
  Object::Create("StageNum", panel->object())->AddComponent<Text>();
  pauseScreen = Object::Create("Pause");
  pauseScreen->SetActive(false);
  menu = Object::Create("Menu");
  AnimatedObject("TopMenu", kPanelController, menu);
  stage = stageObj->AddComponent<StageController>();
  // The references are filled in before the first step, because the stage starts in that step.
  stage->player = player;
  stage->enemy = enemySide;
  stage->startEndAnim = panel;
  stage->pauseScreen = pauseScreen;
  stage->menuUI = menu;
  stage->enemyWaveUI = Object::Create("Waves");
  stage->healthBarUI = Object::Create("Bars");

  Step();  // everything starts: the stage stands in Before
  // Nothing above assigns anim, so the models are read after the step, and the check below stops
  // the set-up if one was not bound.
  heroModel = hero->anim.get();
  foeModel = foe->anim.get();
  ASSERT_TRUE(heroModel && foeModel);
  ASSERT_TRUE(StageController::IsBeforeGame());
}

void FightWorld::TearDown() {
  // The world goes down first, then the clips that its animators were playing.
  HeadlessWorld::TearDown();
  Clips().clear();
  // With an error code, a folder that cannot be deleted is reported there and not thrown, so it
  // does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(assets_, ec);
}

void FightWorld::StepSeconds(double seconds) {
  // Rounded and not cut, so that a quotient such as 599.9999 still gives 600 frames. Less than
  // half a frame gives no step at all.
  auto frames = static_cast<int>(std::llround(seconds / step));
  Step(frames, step);
}

void FightWorld::StartStage() {
  stage->StartGame();
  // Long enough for the stage to get from Before to PlayerInput. If the check below fails, ASSERT
  // leaves just this function, and the test goes on with the lesson still open.
  StepSeconds(0.6);
  ASSERT_TRUE(StageController::IsPlayerInput());
  // The fight has no board to pass an opening stage's lesson on: end it as the title button does.
  if (TutorialManager* tutor = TutorialManager::tutor.get()) tutor->SetTutEnd();
}

void FightWorld::Settle(GameState state) {
  // Routines are stopped first, so that none left from the previous case can change the state once
  // it is set.
  for (platform::Component* c : std::initializer_list<platform::Component*>{hero, foe, stage, enemySide, player})
    c->StopAllRoutines();
  hero->ResetAnim();
  foe->ResetAnim();
  stage->endTurnList.clear();
  // Written directly, past the stage's own setters. HP is not restored here and the buffs are
  // emptied next, so a test calls InitChar and Collect after Settle, not before.
  stage->gameState = state;
  BuffManager::GetCollectedBuffs()->clear();
  // A slow motion cut short by the stop above would otherwise stretch the timings of the next
  // case.
  Time::SetTimeScale(1);
}

// Empties the list of enemies still to come. The one already standing stays, so its death wins the
// stage.
void FightWorld::MakeLastEnemy() { enemySide->charInfos.clear(); }

// Writes straight into the collection, so the Chance column plays no part. The buff stays until
// Settle empties the collection.
void FightWorld::Collect(std::int32_t n, std::int32_t level) { BuffManager::GetCollectedBuffs()->Set(n, level); }

std::vector<Sent> FightWorld::SentNamed(const std::string& name) const {
  std::vector<Sent> out;
  for (const auto& s : sent)
    if (s.name == name) out.push_back(s);
  return out;
}

std::optional<std::int64_t> FightWorld::IntParam(const Sent& s, const std::string& key) {
  return testsupport::IntParam(s, key);
}

// Holds the calls of both combatants, oldest first. The result is a copy, so calls logged by later
// steps are not in it and a test has to ask again.
std::vector<ClipCall> FightWorld::Calls(const std::string& what) const {
  std::vector<ClipCall> out;
  for (const auto& c : clipCalls)
    if (c.what == what) out.push_back(c);
  return out;
}

// Null stands for no number and also for more than one, so a test that gets a pointer knows it is
// the single number shown.
TextAnimPlayer* FightWorld::ShownNumber() {
  auto shown = Object::FindAllOfType<TextAnimPlayer>();
  return shown.size() == 1 ? shown.front() : nullptr;
}

bool FightWorld::PanelTriggered(const std::string& trigger) const { return Triggered(panel, trigger); }

// Inspect lists the triggers that are still set. One that a transition has taken is gone from the
// list, so this suits the panel controller, which has no transitions, and not the model's.
bool FightWorld::Triggered(const platform::Animator* animator, const std::string& trigger) {
  if (!animator) return false;
  for (const auto& t : animator->Inspect().triggers)
    if (t == trigger) return true;
  return false;
}

}  // namespace battletest
