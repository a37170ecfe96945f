// Feeds arbitrary bytes to the balance tables as one of their CSV files (the first byte picks
// which; the others keep their shipped text): no table may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/buff_data.h"
#include "core/character_data.h"
#include "core/csv_reader.h"
#include "core/quest_list_data.h"
#include "core/quest_reward_data.h"
#include "core/skill_data.h"
#include "core/stage_reward_data.h"
#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "platform/core/reset_hooks.h"

namespace fs = std::filesystem;

namespace {

const char* const kTables[] = {"BuffData", "CharacterData", "CostData", "QuestListData",
                               "QuestRewardData", "SkillData", "StageRewardData"};

const fs::path& Root() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("lb_fuzz_tables_" + std::to_string(::getpid()));
    fs::create_directories(r / "Datas");
    for (const char* t : kTables)
      fs::copy_file(fs::path(LINKBATTLE_ASSETS_DIR) / "Datas" / (std::string(t) + ".csv"), r / "Datas" / (std::string(t) + ".csv"),
                    fs::copy_options::overwrite_existing);
    platform::Log::ClearSinks();
    platform::Resources::SetRoot(r);
    return r;
  }();
  return root;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CSVReader::ParseCSV(text);
  const char* table = kTables[data[0] % std::size(kTables)];
  const fs::path file = Root() / "Datas" / (std::string(table) + ".csv");
  const fs::path shipped = fs::path(LINKBATTLE_ASSETS_DIR) / "Datas" / (std::string(table) + ".csv");
  Write(file, text);
  platform::Resources::UnloadAll();
  platform::ResetHooks::ResetAll();
  platform::Resources::SetRoot(Root());
  (void)BuffData::InitStaticData();
  (void)CharacterData::InitStaticData();
  (void)QuestListData::InitStaticData();
  (void)QuestRewardData::InitStaticData();
  (void)SkillData::InitStaticData();
  (void)StageRewardData::InitStaticData();
  fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
  return 0;
}
