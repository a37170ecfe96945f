// The queued writer: one write a quarter second of game time after the last queued change.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/binary_stream.h"
#include "core/save_data_object.h"
#include "core/save_data_save_scheduler.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "tests/core/save_dump.h"
#include "tests/support/headless_world.h"

namespace {

// Each test starts from a sparse save in memory and a save path in the test's data folder.
// ChangeGold edits the shared data and queues a write, Step advances game frames, and GoldOnDisk
// reads the file back, so memory and disk are compared separately.
class SaveScheduler : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    SaveDataObject::SetDataPathFileName(dataDir().string(), "Save.dat");
    // The save object is static and outlives a test, so it is replaced here; otherwise gold set by
    // one test would carry into the next.
    SaveDataObject::data = std::make_unique<SaveDataObject>(SparseSave());
  }
  // The gold in the file, or -1 when there is no readable file.
  int GoldOnDisk() {
    if (!std::filesystem::exists(dataDir() / "Save.dat")) return -1;
    auto root = BinaryStream::Load<SaveDataObject>(dataDir().string(), "Save.dat");
    return root ? root->gold : -1;
  }
  void ChangeGold(int gold) {
    SaveDataObject::data->gold = gold;
    SaveDataObject::QueueSave(SaveDataObject::DefaultQueuedSaveDelaySeconds);
  }
};

// Without the restart at each change, the first delay would end at frame 15, only 3 frames after
// the third change. Index i holds frame i + 1, so index 14 is frame 15, the first with gold 30.
TEST_F(SaveScheduler, RunOfChangesGivesOneWriteAQuarterSecondAfterTheLast) {
  // Three changes 0.1 s (6 frames) apart; the write lands 15 frames after the third.
  ChangeGold(10);
  Step(6);
  ChangeGold(20);
  Step(6);
  ChangeGold(30);
  std::vector<int> seen;
  for (int frame = 1; frame <= 20; ++frame) {
    Step();
    seen.push_back(GoldOnDisk());
  }
  for (int i = 0; i < 14; ++i) EXPECT_EQ(seen[i], -1) << "frame " << i + 1;
  for (int i = 14; i < 20; ++i) EXPECT_EQ(seen[i], 30) << "frame " << i + 1;
}

TEST_F(SaveScheduler, PendingWriteWaitsWhileTimeIsStopped) {
  ChangeGold(5);
  platform::Time::SetTimeScale(0);
  // 120 frames are eight times the delay, yet none of them counts while the scale is 0; the full
  // 15 are still due afterwards.
  Step(120);
  EXPECT_EQ(GoldOnDisk(), -1);
  platform::Time::SetTimeScale(1);
  Step(15);
  EXPECT_EQ(GoldOnDisk(), 5);
}

TEST_F(SaveScheduler, ImmediateWriteDoesNotCancelThePendingOne) {
  ChangeGold(7);
  SaveDataObject::SaveImmediate();
  EXPECT_EQ(GoldOnDisk(), 7);
  // The later write stores the data as it stands when the delay ends, not as it stood when queued,
  // so 8 reaches the file.
  SaveDataObject::data->gold = 8;  // changed without a queue of its own
  Step(15);
  EXPECT_EQ(GoldOnDisk(), 8);
}

TEST_F(SaveScheduler, ZeroDelayWritesInsideTheCall) {
  SaveDataObject::data->gold = 3;
  SaveDataObject::QueueSave(0);
  EXPECT_EQ(GoldOnDisk(), 3);
}

TEST_F(SaveScheduler, WriterSurvivesSceneLoadsAndIsRemadeAfterDestruction) {
  platform::SceneManager::Register("Elsewhere", [] { return true; });
  auto* first = SaveDataSaveScheduler::Instance();
  EXPECT_EQ(SaveDataSaveScheduler::Instance(), first);
  ChangeGold(11);
  platform::SceneManager::LoadScene("Elsewhere");
  Step(15);
  EXPECT_EQ(GoldOnDisk(), 11);
  platform::Object::Destroy(first->object());
  // The destroyed writer gets a frame to go away before the next change; from here on `first` must
  // not be used.
  Step();
  ChangeGold(12);
  Step(15);
  EXPECT_EQ(GoldOnDisk(), 12);
  platform::SceneManager::ClearRegistrations();
}

TEST_F(SaveScheduler, PendingWriteIsFlushedOnPauseFocusLossAndQuit) {
  struct Case {
    const char* name;
    void (*event)(platform::Engine&);
  };
  const Case cases[] = {
      {"pause", [](platform::Engine& e) { e.SetPaused(true); }},
      {"focus lost", [](platform::Engine& e) { e.SetFocus(false); }},
      {"quit", [](platform::Engine& e) { e.Quit(); }},
  };
  int gold = 100;
  for (const Case& c : cases) {
    ChangeGold(++gold);
    // The file still holds the previous case's gold, or is absent in the first case, which proves
    // that the event below does the writing and not an elapsed delay.
    ASSERT_NE(GoldOnDisk(), gold) << c.name;
    c.event(engine());
    EXPECT_EQ(GoldOnDisk(), gold) << c.name;
    EXPECT_FALSE(SaveDataSaveScheduler::Instance()->HasPendingWrite()) << c.name;
    engine().SetPaused(false);
    engine().SetFocus(true);
  }
}

}  // namespace
