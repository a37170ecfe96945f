#include "core/save_data_object.h"

#if __has_include("core/character_data.h")
#include "core/character_data.h"
#include "core/quest_list_data.h"
#include "core/skill_data.h"
#define SAVE_HAS_TABLES 1
#endif

void SaveDataObject::InitNewSaveDataObject() {
  data = std::make_unique<SaveDataObject>();
  data->stageNow = 1;
  data->availableNum = {11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11014};
#ifdef SAVE_HAS_TABLES
  const auto& characters = CharacterData::GetAllNum();
  const auto& skills = SkillData::GetAllNum();
  const auto& quests = QuestListData::GetAllNums();
  InitData({characters.begin(), characters.end()}, {skills.begin(), skills.end()}, {quests.begin(), quests.end()});
  InitSkilllData({skills.begin(), skills.end()});
  InitCharData({characters.begin(), characters.end()});
#else
  InitData({}, {}, {});
  InitSkilllData({});
  InitCharData({});
#endif
  Save();
  SaveImmediate();
}
