/*
 * Builds a stage's queue of enemies and feeds them one at a time into a single battle character.
 * InitEnemys fixes grade, colour, stats and a hidden pooled model for every wave, then puts the
 * first enemy in at once. From there StartTurn drives everything: a living enemy attacks on its
 * turn, a dead one gives its model back to the pool and the next enters through DelayedInit a
 * frame later. ResetCharacters stops that routine and empties the queue, and StartTurn builds a
 * new one while the stage has not begun.
 */
#include "battle/enemy_controller.h"

#include <vector>

#include "battle/char_anim_event.h"
#include "battle/stage_controller.h"
#include "core/saturating.h"
#include "core/save_data_object.h"
#include "fx/object_pool_controller.h"
#include "platform/assets/resources.h"
#include "platform/core/fields.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"

using platform::Object;
using platform::Routine;

PLATFORM_REGISTER_COMPONENT(EnemyController)

namespace {
constexpr PropColor kColours[] = {PropColor::Red, PropColor::Blu, PropColor::Yel};

// The index order Red, Blu, Yel is the one GetColorNum steps through modulo 3.
PropColor ColourOf(std::int32_t idx) { return idx == 0 ? PropColor::Red : idx == 1 ? PropColor::Blu : PropColor::Yel; }

// The handle is emptied after the return, so a second call finds nothing and cannot put the same
// model into the pool twice.
void GiveBack(platform::Handle<Object>& model) {
  if (Object* o = model.get()) ObjectPoolController::ReturnInstance(o);
  model.Reset();
}
}  // namespace

void EnemyController::VisitFields(platform::FieldVisitor& v) { v.Field("enemyWaveShow", enemyWaveShow); }

void EnemyController::OnCreate() { myChar = object()->GetComponent<CharController>(); }

// The stage controller's set-up already built a queue; this build replaces it.
void EnemyController::OnStart() { InitEnemys(); }

std::int32_t EnemyController::GetWaveCount(std::int32_t stage) { return stage <= 10 ? 5 : stage <= 30 ? 8 : 10; }

// Bosses from stage 11 in the last and middle waves.
std::int32_t EnemyController::GetGrade(std::int32_t s, std::int32_t w, std::int32_t W) {
  if (s <= 10) return 0;
  bool last = w == W, middle = 2 * w == W;
  // Tens are tested before fives because they divide by both. With 8 waves, stage 20 has grade 2
  // in wave 4 and 3 in wave 8, stage 15 has 1 and 2, and stage 12 only grade 1 in wave 8.
  if (s % 10 == 0) return last ? 3 : middle ? 2 : 0;
  if (s % 5 == 0) return last ? 2 : middle ? 1 : 0;
  return last ? 1 : 0;
}

std::string EnemyController::GetPrefabName(PropColor colour, std::int32_t num) {
  const char* letter = colour == PropColor::Red ? "R" : colour == PropColor::Blu ? "B" : "Y";
  // The padding gives three digits for 1 to 99: 7 becomes "007" and 11 becomes "011".
  return std::string("Enemy") + letter + (num < 10 ? "00" : "0") + std::to_string(num);
}

// The grade scales the whole sum, base 35 included. Stage 20, wave 8, grade 3: 0.16 + 0.95 = 1.11,
// × 14 = 15.54, + 35 = 50.54, × 1.6 = 80.86, truncated to 80.
std::int32_t EnemyController::EnemyPower(std::int32_t s, std::int32_t w, std::int32_t g) {
  float k = g <= 0 ? 1.0f : 1.0f + 0.2f * static_cast<float>(g);
  float x = 0.02f * static_cast<float>(w);
  x = x + 0.95f;
  x = x * (static_cast<float>(s) * 0.7f);
  x = x + 35.0f;
  return Saturating::Trunc(k * x);
}

// Same shape as the power, but steeper per wave and per grade. Stage 12, wave 8, grade 1: 1.6 +
// 0.8 = 2.4, × 360 = 864, + 200 = 1064, × 1.8 = 1915.2, truncated to 1915.
std::int32_t EnemyController::EnemyHp(std::int32_t s, std::int32_t w, std::int32_t g) {
  float k = g <= 0 ? 1.0f : 1.0f + 0.8f * static_cast<float>(g);
  float x = 0.2f * static_cast<float>(w);
  x = x + 0.8f;
  x = x * static_cast<float>(Saturating::Mul(30, s));
  x = x + 200.0f;
  return Saturating::Trunc(k * x);
}

void EnemyController::InitEnemys() {
  // A second set-up must not keep the first one's waves or hidden models.
  ReturnModels();
  stageNum = SaveDataObject::GetStageToPlay();
  MaxStrongNumThisStage = 0;
  BossGradeMaskThisStage = 0;
  InitCharPrefabs();
  // stageNum, the templates and waveCnt must all be ready before the loop, since
  // InitCharSingleInfo draws on them for stats, model and colour.
  waveCnt = GetWaveCount(stageNum);
  for (std::int32_t w = 1; w <= waveCnt; ++w) {
    std::int32_t g = GetGrade(stageNum, w, waveCnt);
    if (g > MaxStrongNumThisStage) MaxStrongNumThisStage = g;
    // Stage 20 with grades 2 and 3 sets bits 1 and 2, giving a mask of 6.
    if (g > 0) BossGradeMaskThisStage |= 1 << (g - 1);
    charInfos.push_back(InitCharSingleInfo(w, g));
  }
  // The icon row gets a copy of the full queue, so this must come before the first enemy is
  // popped.
  if (EnemyWaveShow* row = enemyWaveShow.get())
    row->InitEnemyIcons(std::vector<CharInfo>(charInfos.begin(), charInfos.end()));
  CharInfo first = charInfos.front();
  charInfos.pop_front();
  // The model has to hang under "PosAnim" before InitChar, which puts it at the local origin.
  // front() above is valid because a stage has at least 5 waves.
  GetNextInst(first);
  if (myChar) myChar->InitChar(first);
}

void EnemyController::InitCharPrefabs() {
  charPrefabs.clear();
  for (std::int32_t n = 1; n <= 11; ++n) {
    if (charPrefabs.contains(GetPrefabName(PropColor::Red, n))) continue;
    for (PropColor c : kColours) {
      std::string name = GetPrefabName(c, n);
      // Not every number has a model yet; only 1 to 3 are ever drawn.
      auto prefab = platform::Resources::Load<platform::Template>("Prefabs/Characters/Enemys/" + name);
      if (!prefab) continue;
      charPrefabs[name] = prefab;
      ObjectPoolController::SetPoolSingle(prefab);
    }
  }
}

// The first wave, the last and bosses of grade 2 or more take the stage's main colour. Up to stage
// 5 the others split evenly between it and the next colour; later the odds are 4, 3 and 3 in 10.
// With main colour 2 the next ones are 0 and 1.
std::int32_t EnemyController::GetColorNum(std::int32_t wave, std::int32_t grade) const {
  std::int32_t m = StageController::GetMainColorIdx();
  if (wave == 1 || wave == waveCnt || grade >= 2) return m;
  if (stageNum <= 5) return platform::Random::Range(0, 2) == 0 ? (m + 1) % 3 : m;
  std::int32_t r = platform::Random::Range(0, 10);
  return r <= 3 ? m : r <= 6 ? (m + 1) % 3 : (m + 2) % 3;
}

CharInfo EnemyController::InitCharSingleInfo(std::int32_t wave, std::int32_t grade) {
  CharInfo info;
  info.wave = wave;
  info.grade = grade;
  info.atrColor = ColourOf(GetColorNum(wave, grade));
  info.pwr = EnemyPower(stageNum, wave, grade);
  info.hp = EnemyHp(stageNum, wave, grade);
  std::int32_t num = platform::Random::Range(1, 4);
  auto it = charPrefabs.find(GetPrefabName(info.atrColor, num));
  // Without a template the enemy still joins the queue with its full stats and an empty model
  // handle, which GetNextInst and GiveBack both accept.
  if (it == charPrefabs.end()) return info;
  if (Object* model = ObjectPoolController::GetInstance(it->second)) {
    model->SetActive(false);
    int layer = platform::Layers::NameToLayer("Enemy");
    if (layer >= 0)
      for (auto* r : model->GetComponentsInChildren<platform::Renderer>(true)) r->object()->SetLayer(layer);
    info.instObject = model;
  }
  return info;
}

void EnemyController::GetNextInst(const CharInfo& info) {
  charObjNow = info.instObject;
  Object* model = charObjNow.get();
  if (!model) return;
  model->SetActive(true);
  if (Object* holder = object()->Find("PosAnim")) model->transform().SetParent(&holder->transform());
  // World position and rotation are set after the parent, so the model ends up on the combatant
  // wherever the pool had left it.
  model->transform().SetPosition(transform().position());
  model->transform().SetRotation(transform().rotation());
  if (auto* events = model->GetComponent<CharAnimEvent>()) events->InitCharAnimEvent();
}

void EnemyController::ReturnModels() {
  GiveBack(charObjNow);
  for (CharInfo& info : charInfos) GiveBack(info.instObject);
  charInfos.clear();
}

void EnemyController::StartTurn() {
  CharController* foe = myChar.get();
  if (!foe || StageController::IsGameOver()) return;
  if (StageController::IsBeforeGame()) {
    InitEnemys();
    return;
  }
  if (StageController::IsEnemyTurn() && foe->hpNow >= 1) {
    foe->AttackEnemy();
    return;
  }
  // A living enemy has nothing to do on the hero's turn. Past this line the current one is dead,
  // and the next is called in whoever's turn it is.
  if (foe->hpNow > 0) return;
  if (EnemyWaveShow* row = enemyWaveShow.get()) row->SetNextEnemy();
  NextEnemyChar();
}

void EnemyController::NextEnemyChar() {
  if (charInfos.empty()) return;
  CharInfo next = charInfos.front();
  charInfos.pop_front();
  StageController::CheckNextWave(next.wave);
  GiveBack(charObjNow);
  StartRoutine(DelayedInit(next));
}

// info is taken by value so that the copy lives in the coroutine; a reference to the caller's
// local would dangle after the first wait.
Routine EnemyController::DelayedInit(CharInfo info) {
  co_await platform::NextFrame{};
  GetNextInst(info);
  CharController* foe = myChar.get();
  if (!foe) co_return;
  foe->InitChar(info.pwr, info.hp, info.atrColor);
  foe->EnterNewCharacter();
  co_await platform::WaitSeconds(0.6f);
  // An enemy that enters during the enemy's turn does not attack in it: both sides are reported as
  // done and the turn passes on.
  if (StageController::IsEnemyTurn()) foe->ForceEndTurnNow();
}

// The queue is already empty while the last enemy fights, so the HP test is what tells that fight
// from its end.
bool EnemyController::IsAllEnemyDead() const { return charInfos.empty() && myChar && myChar->hpNow < 1; }

void EnemyController::ResetCharacters() {
  platform::Log::Info("EnemyController.ResetCharacters()");
  // A next enemy still on its way would land on the new stage.
  StopAllRoutines();
  if (CharController* foe = myChar.get()) {
    // The character's own routines are stopped first, or a run under way could move it again after
    // ResetAnim has put it home.
    foe->StopAllRoutines();
    foe->ResetAnim();
  }
  ReturnModels();
}
