// The save file beside faults of the data folder: a save that can't be opened, a file that is
// no plain file, and what a write killed half-way leaves behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "core/binary_stream.h"
#include "platform/core/log.h"
#include "platform/system/files.h"
#include "table_fixture.h"
#include "tests/core/save_dump.h"
#include "tests/support/file_faults.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator gives entries in no fixed order, and the tests compare the
// whole list.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Bytes(const fs::path& file) {
  std::string bytes;
  platform::Files::Read(file, bytes);
  return bytes;
}

// Adds the bool of each search, so a line that holds the text twice still counts once.
int LinesWith(const platform::CaptureSink& log, const std::string& text) {
  int n = 0;
  for (auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

// SaveDataObject's statics are reset before and after each test and the tables after it, so that
// state doesn't carry over to the next one. The data path is set after the reset.
class SaveFileFaults : public testing::Test {
 protected:
  void SetUp() override {
    SaveDataObject::ResetStatics();
    LoadPlayerTables();
    SaveDataObject::SetDataPathFileName(dir_.path().string(), "Save.dat");
    platform::Log::AddSink(log_);
  }
  void TearDown() override {
    platform::Log::RemoveSink(log_);
    SaveDataObject::ResetStatics();
    ResetAllTables();
  }
  fs::path SavePath() const { return dir_.path() / "Save.dat"; }

  testsupport::TempFolder dir_;
  std::shared_ptr<platform::CaptureSink> log_ = std::make_shared<platform::CaptureSink>();
};

TEST_F(SaveFileFaults, SaveThatCannotBeOpenedIsLeftAloneAndThisRunPlaysOnWithoutWriting) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a save we may not read",
       [](const fs::path& save) {
         BinaryStream::Save(RichSave(), save.parent_path().string(), "Save.dat");
         fs::permissions(save, fs::perms::none);
       }},
      // Opening a named pipe for reading waits for a writer unless it is refused first.
      {"a named pipe", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for both cases, so the file, the statics and the log of the first are
    // dropped here. A log left uncleared would bring the count of open failures below to 2.
    fs::remove(SavePath());
    SaveDataObject::ResetStatics();
    SaveDataObject::SetDataPathFileName(dir_.path().string(), "Save.dat");
    log_->Clear();
    c.make(SavePath());
    const bool pipe = fs::is_fifo(SavePath());
    // A pipe stores no bytes to compare, so its type alone is checked afterwards.
    const std::string before = pipe ? "" : Bytes(SavePath());
    {
      // Spans only the calls under test; the Bytes reads that compare the save stay outside this
      // scope.
      testsupport::PermissionsApply permissions;
      EXPECT_FALSE(SaveDataObject::LoadData());
      SaveDataObject::InitNewSaveDataObject();
      ASSERT_NE(SaveDataObject::data, nullptr) << "play goes on with a new player in memory";
      SaveDataObject::AddGold(10);
      SaveDataObject::Save();
      SaveDataObject::SaveImmediate();
      EXPECT_TRUE(SaveDataObject::WritesHeld());
    }
    EXPECT_EQ(LinesWith(*log_, "could not be opened"), 1) << "one line at start, none per skipped write";
    EXPECT_EQ(LinesWith(*log_, "access authority error"), 0);
    EXPECT_EQ(LinesWith(*log_, "Unkown Error"), 0);
    EXPECT_EQ(FilesIn(dir_.path()), std::vector<std::string>{"Save.dat"}) << "not moved aside, nothing written beside";
    if (pipe) {
      EXPECT_TRUE(fs::is_fifo(SavePath()));
    } else {
      // Two empty reads would compare equal, so the first must have found something.
      ASSERT_FALSE(before.empty());
      EXPECT_EQ(Bytes(SavePath()), before) << "the progress is intact";
    }
  }
}

TEST_F(SaveFileFaults, WriteKilledHalfWayLeavesATemporaryThatTheNextStartRemoves) {
  // Puts the old save in place and also gives the stream's length; the lambda below saves the same
  // content, so half that size falls inside its write.
  BinaryStream::Save(RichSave(), dir_.path().string(), "Save.dat");
  const auto size = static_cast<std::size_t>(fs::file_size(SavePath()));
  // Files that only look alike stay.
  const std::vector<std::string> others = {"Save.dat.tmp-abc", "Other.dat.tmp-abcdef", "Save.dat.damaged-20260101-000000"};
  for (auto& name : others) std::ofstream(dir_.path() / name) << "keep";

  const int signal = testsupport::KillMidWrite(
      [&] {
        SaveDataObject::data = std::make_unique<SaveDataObject>(RichSave());
        SaveDataObject::Save();
      },
      size / 2);
  // SIGXFSZ is the POSIX signal for growing a file past the process's size limit.
  ASSERT_EQ(signal, SIGXFSZ) << "the write was cut half-way";
  std::vector<std::string> left = FilesIn(dir_.path());
  ASSERT_EQ(left.size(), others.size() + 2);
  // The prefix has 13 characters, so a length of 19 leaves a suffix of six; Save.dat.tmp-abc with
  // 16 is not counted.
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](auto& n) { return n.rfind("Save.dat.tmp-", 0) == 0 && n.size() == 19; }), 1);

  ASSERT_TRUE(SaveDataObject::LoadData()) << "the old save is whole";
  std::vector<std::string> expected = others;
  expected.push_back("Save.dat");
  std::sort(expected.begin(), expected.end());
  // The list holds the three lookalikes and Save.dat, so the load must have removed the one real
  // temporary.
  EXPECT_EQ(FilesIn(dir_.path()), expected);
}

}  // namespace
