// Loading every balance table from the shipped assets, as the start-up does once per run.
#include <benchmark/benchmark.h>

#include "core/buff_data.h"
#include "core/character_data.h"
#include "core/csv_reader.h"
#include "core/quest_list_data.h"
#include "core/quest_reward_data.h"
#include "core/skill_data.h"
#include "core/stage_reward_data.h"
#include "platform/assets/resources.h"
#include "platform/core/log.h"

namespace {

bool LoadAll() {
  return BuffData::InitStaticData().ok() && SkillData::InitStaticData().ok() &&
         CharacterData::InitStaticData().ok() && StageRewardData::InitStaticData().ok() &&
         QuestRewardData::InitStaticData().ok() && QuestListData::InitStaticData().ok();
}

// From the files, warm: the first load of a run reads every file, here from the page cache (the
// same files are read at every iteration).
void BM_LoadAllTablesFromWarmFiles(benchmark::State& state) {
  for (auto _ : state) {
    platform::Resources::UnloadAll();
    if (!LoadAll()) state.SkipWithError("a table failed to load");
  }
}
BENCHMARK(BM_LoadAllTablesFromWarmFiles)->Unit(benchmark::kMicrosecond);

// From texts already in memory: the parsing and conversion alone.
void BM_LoadAllTablesParsed(benchmark::State& state) {
  for (auto _ : state)
    if (!LoadAll()) state.SkipWithError("a table failed to load");
}
BENCHMARK(BM_LoadAllTablesParsed)->Unit(benchmark::kMicrosecond);

// A table of a few thousand rows, to show the reader scales linearly.
void BM_ParseLargeTable(benchmark::State& state) {
  std::string text = "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\r\n";
  for (int i = 0; i < state.range(0); ++i)
    text += std::to_string(13001 + i) + ",10,Name,\"Text, with a comma\",1/2/3,10/5/2,13001/13002\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(CSVReader::ParseCSV(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargeTable)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
