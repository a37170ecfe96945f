/*
 * Brings the game's data up at start and keeps the currency labels current. OnCreate claims the
 * kept instance, gives the tables their random source, loads the tables and then the save, and
 * stops early when a table fails. The Show methods are static and reach the labels through gc, so
 * after a scene change it is enough to hand the new labels to the kept controller.
 */
#include "core/game_controller.h"

#include <string>

#include "core/buff_data.h"
#include "core/character_data.h"
#include "core/quest_list_data.h"
#include "core/quest_reward_data.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"
#include "core/stage_reward_data.h"
#include "core/table_random.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/kept_instance.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/system/data_folder.h"

PLATFORM_REGISTER_COMPONENT(GameController)

platform::Handle<GameController> GameController::gc;

namespace {

void SetLabel(const platform::Handle<platform::Text>& label, std::int32_t value) {
  // A handle that yields no object is skipped, so a scene may lack any of the labels.
  if (auto* t = label.get()) t->SetText(std::to_string(value));
}

}  // namespace

void GameController::VisitFields(platform::FieldVisitor& v) {
  v.Field("goldText", goldText);
  v.Field("gemText", gemText);
  v.Field("key01Text", key01Text);
}

void GameController::DeclareMethods(platform::MethodTable& m) {
  Component::DeclareMethods(m);
  // The buttons look up these strings, so changing one breaks the buttons that use it, even if the
  // C++ method keeps its name.
  m.Method("LoadStage", &GameController::LoadStage);
  m.Method("LoadScene", &GameController::LoadScene);
}

void GameController::OnCreate() {
  // Read before the claim works on gc, so this is the earlier controller, or null for the first
  // one.
  GameController* kept = gc.get();
  if (!platform::ClaimKeptInstance(gc, this, {.keepAcrossScenes = true})) {
    // A later scene's copy goes, but its balance labels are the ones now on screen: the kept
    // controller writes to them from here on.
    if (kept && (goldText || gemText || key01Text)) {
      // One set label is enough to replace all three, so a label the new scene lacks becomes empty
      // instead of pointing into the old scene.
      kept->goldText = goldText;
      kept->gemText = gemText;
      kept->key01Text = key01Text;
      ShowGold(SaveDataObject::GetGoldAmount());
      ShowGem(SaveDataObject::GetGemAmount());
      ShowKey01(SaveDataObject::GetKey01());
    }
    return;
  }

  // The tables' rolls come from the engine's random numbers.
  TableRandom::SetIntRange([](std::int32_t min, std::int32_t max) { return platform::Random::Range(min, max); });
  // After a failed table the save is not loaded and no balance is shown.
  if (!LoadBalanceData()) return;
  LoadSaveData();
  platform::Log::Info("LoadBalanceData");
  platform::Engine::Get().SetVSyncCount(0);
}

bool GameController::LoadBalanceData() {
  // The && chain stops at the first failure, so the tables after it are not attempted.
  return BuffData::InitStaticData().ok() && SkillData::InitStaticData().ok() && CharacterData::InitStaticData().ok() &&
         StageRewardData::InitStaticData().ok() && QuestRewardData::InitStaticData().ok() &&
         QuestListData::InitStaticData().ok();
}

void GameController::LoadSaveData() {
  // The path must be set first, because LoadData takes none.
  SaveDataObject::SetDataPathFileName(platform::DataFolder::Path().string(), "Save.dat");
  if (!SaveDataObject::LoadData()) SaveDataObject::InitNewSaveDataObject();
  // Written directly, so the labels are right without waiting for a currency event.
  ShowGold(SaveDataObject::GetGoldAmount());
  ShowGem(SaveDataObject::GetGemAmount());
  ShowKey01(SaveDataObject::GetKey01());
}

void GameController::OnEnable() {
  SaveDataObject::GoldChanged.Add(&GameController::ShowGold);
  SaveDataObject::GemChanged.Add(&GameController::ShowGem);
  SaveDataObject::Key01Changed.Add(&GameController::ShowKey01);
}

void GameController::OnDisable() {
  SaveDataObject::GoldChanged.Remove(&GameController::ShowGold);
  SaveDataObject::GemChanged.Remove(&GameController::ShowGem);
  SaveDataObject::Key01Changed.Remove(&GameController::ShowKey01);
}

void GameController::ShowGold(std::int32_t gold) {
  if (gc) SetLabel(gc->goldText, gold);
}

void GameController::ShowGem(std::int32_t gem) {
  if (gc) SetLabel(gc->gemText, gem);
}

void GameController::ShowKey01(std::int32_t key01) {
  if (gc) SetLabel(gc->key01Text, key01);
}

void GameController::LoadStage() { platform::SceneManager::LoadScene("Stage01"); }

void GameController::LoadScene(const std::string& sName) { platform::SceneManager::LoadScene(sName); }
