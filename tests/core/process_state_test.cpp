// The game's process-wide state starts over at the one reset point, holder by holder.
#include <gtest/gtest.h>

#include <functional>

#include "analytics/analytics_manager.h"
#include "analytics/utc_text.h"
#include "core/net_time_checker.h"
#include "core/save_data_object.h"
#include "core/table_random.h"
#include "platform/assets/resources.h"
#include "platform/core/reset_hooks.h"
#include "platform/input/screen.h"
#include "platform/system/data_folder.h"
#include "platform/system/settings.h"
#include "tests/core/table_fixture.h"
#include "tests/support/headless_world.h"
#include "tests/support/test_seam.h"

namespace {

// Changes one piece of static state at a time, runs the reset hooks and checks that the change is
// gone. Each row pairs a change with a test for freshness, and the loop demands that the test
// fails after the change and passes after the reset. A new holder of static state needs a row of
// its own here.
class ProcessState : public testsupport::HeadlessWorld {};

TEST_F(ProcessState, EveryHolderIsFreshAfterTheReset) {
  platform::DataFolder::Set(dataDir());
  struct Case {
    const char* holder;
    std::function<void()> change;
    std::function<bool()> fresh;
  };
  const Case cases[] = {
      {"balance tables", [] { LoadPlayerTables(); },
       [] { return !SkillData::IsLoaded() && !CharacterData::IsLoaded() && !QuestListData::IsLoaded(); }},
      {"table rolls", [] { TableRandom::SetIntRange([](int32_t, int32_t) { return 99; }); },
       [] { return TableRandom::Range(0, 2) != 99; }},
      {"save root", [] { SaveDataObject::data = std::make_unique<SaveDataObject>(); },
       [] { return !SaveDataObject::data; }},
      {"save events", [] { SaveDataObject::GoldChanged.Add([](std::int32_t) {}); },
       [] { return SaveDataObject::GoldChanged.Count() == 0; }},
      {"time servers", [] { NetTimeChecker::SetServerOverride({"10.0.0.1"}); },
       [] { return NetTimeChecker::ActiveServers({"a"}) != std::vector<std::string>{"10.0.0.1"}; }},
      {"analytics user", [] { TestSeam::UseAnalyticsService(nullptr, "someone"); },
       [] { return Velmora::Analytics::AnalyticsManager::UserId().empty(); }},
      {"document clock", [] { Velmora::Analytics::SetUtcClock([] { return std::chrono::system_clock::time_point{}; }); },
       [] { return Velmora::Analytics::UtcNowText() != "1970-01-01T00:00:00.0000000Z"; }},
      {"settings", [] { platform::Settings::Set("k", "v"); }, [] { return !platform::Settings::Has("k"); }},
      {"screen", [] { platform::Screen::SetSize(10, 20); },
       [] { return platform::Screen::width() == platform::Screen::kDefaultWidth; }},
      {"assets root", [] { platform::Resources::SetRoot("/nowhere"); },
       [] { return platform::Resources::Root() != "/nowhere"; }},
  };
  for (const Case& c : cases) {
    c.change();
    ASSERT_FALSE(c.fresh()) << c.holder << " did not change";
    platform::ResetHooks::ResetAll();
    platform::DataFolder::Set(dataDir());
    EXPECT_TRUE(c.fresh()) << c.holder;
  }
}

}  // namespace
