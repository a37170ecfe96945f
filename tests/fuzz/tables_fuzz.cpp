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
#include "tests/fuzz/fuzz_folder.h"

namespace fs = std::filesystem;

namespace {

// Ties a file name under Datas, without its extension, to the loader that has to cope with that
// file's contents.
struct Table {
  const char* file;
  bool (*load)();  // the table that reads the file
};
// CostData and SkillData share a loader, so each can be garbled while the other stays intact. The
// order matters to saved inputs: the first byte modulo 7 is the index, so byte 9 picks entry 2,
// CostData.
const Table kTables[] = {
    {"BuffData", [] { return BuffData::InitStaticData().ok(); }},
    {"CharacterData", [] { return CharacterData::InitStaticData().ok(); }},
    {"CostData", [] { return SkillData::InitStaticData().ok(); }},
    {"QuestListData", [] { return QuestListData::InitStaticData().ok(); }},
    {"QuestRewardData", [] { return QuestRewardData::InitStaticData().ok(); }},
    {"SkillData", [] { return SkillData::InitStaticData().ok(); }},
    {"StageRewardData", [] { return StageRewardData::InitStaticData().ok(); }},
};

// Both statics are set up once, on the first call. The folder must come first, because the lambda
// fills it.
const fs::path& Root() {
  static const FuzzFolder folder("lb_fuzz_tables_");
  [[maybe_unused]] static const bool ready = [] {
    const fs::path& r = folder.path;
    fs::create_directories(r / "Datas");
    for (const Table& t : kTables)
      fs::copy_file(fs::path(LINKBATTLE_ASSETS_DIR) / "Datas" / (std::string(t.file) + ".csv"),
                    r / "Datas" / (std::string(t.file) + ".csv"), fs::copy_options::overwrite_existing);
    // Without sinks, whatever the loaders log about bad input is not written out on each run.
    platform::Log::ClearSinks();
    platform::Resources::SetRoot(r);
    return true;
  }();
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte, and size - 1 would wrap around to a huge length.
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CSVReader::ParseCSV(text);
  const Table& table = kTables[data[0] % std::size(kTables)];
  const fs::path file = Root() / "Datas" / (std::string(table.file) + ".csv");
  const fs::path shipped = fs::path(LINKBATTLE_ASSETS_DIR) / "Datas" / (std::string(table.file) + ".csv");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  // Dropping cached assets after the write keeps the loader from being served an earlier input's
  // text. The root is set after the reset hooks, so the load looks in the fuzz folder whatever
  // they cleared.
  platform::Resources::UnloadAll();
  platform::ResetHooks::ResetAll();
  platform::Resources::SetRoot(Root());
  (void)table.load();
  // The next input may pick another table, which must again find this file with its shipped text.
  fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
  return 0;
}
