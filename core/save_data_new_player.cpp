/*
 * Builds a new root in memory, fills it from the character, skill and quest tables and writes it;
 * while writes are held after a failed open, this player lasts only for the run.
 */
#include "core/character_data.h"
#include "core/quest_list_data.h"
#include "core/save_data_object.h"
#include "core/skill_data.h"

void SaveDataObject::InitNewSaveDataObject() {
  WireTables();
  data = std::make_unique<SaveDataObject>();
  data->stageNow = 1;
  data->availableNum = {11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11014};
  const std::vector<std::int32_t>& characters = CharacterData::GetAllNum();
  const std::vector<std::int32_t>& skills = SkillData::GetAllNum();
  InitData(characters, skills, QuestListData::GetAllNums());
  InitSkilllData(skills);
  InitCharData(characters);
  Save();
  SaveImmediate();
}
