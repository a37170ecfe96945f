// A fresh assets folder for table files and a log capture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/buff_data.h"
#include "core/character_data.h"
#include "core/quest_list_data.h"
#include "core/quest_reward_data.h"
#include "core/skill_data.h"
#include "core/stage_reward_data.h"
#include "core/table_random.h"
#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "tests/support/log_capture.h"

// The tables a new player draws on, loaded fresh from the shipped assets as at start-up.
inline void LoadPlayerTables() {
  platform::Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  ASSERT_TRUE(SkillData::InitStaticData().ok());
  ASSERT_TRUE(CharacterData::InitStaticData().ok());
  ASSERT_TRUE(QuestListData::InitStaticData().ok());
}

class TableFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lb_tables_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "Datas");
    platform::Resources::SetRoot(root_);
    log_ = std::make_shared<testsupport::CaptureSink>();
    platform::Log::AddSink(log_);
  }
  void TearDown() override {
    platform::Log::RemoveSink(log_);
    std::filesystem::remove_all(root_);
  }
  // Writes assets/Datas/<name>.csv.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "Datas" / (name + ".csv"), std::ios::binary) << text;
    platform::Resources::UnloadAll();
  }
  // Every roll answers `value` and records its range.
  void ScriptRolls(int32_t value) {
    TableRandom::SetIntRange([this, value](int32_t min, int32_t maxExclusive) {
      lastMin_ = min;
      lastMax_ = maxExclusive;
      return value;
    });
  }

  std::filesystem::path root_;
  std::shared_ptr<testsupport::CaptureSink> log_;
  int32_t lastMin_ = 0;
  int32_t lastMax_ = 0;
};
