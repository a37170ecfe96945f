/*
 * Runs the data folder, the file calls and the settings store against real files in a test folder.
 * Settings::Reset plays the part of a restart: it drops what is in memory, and the next Get or Has
 * reads the file again. Tests that damage the settings file therefore change it first, then reset,
 * then ask for a value, and look at the log last. Outcomes are judged by the FileResult, by the
 * bytes or names left on disk and by the log lines.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/data_folder.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "tests/support/file_faults.h"
#include "tests/support/headless_world.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Sets the static data folder to the fixture's own before each test, so that the settings and
// files written here land there and not in a player's folder.
class SystemTest : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    DataFolder::Set(dataDir());
  }
};

TEST_F(SystemTest, DataFolderComesFromTheFlagThenTheEnvironment) {
  EXPECT_EQ(DataFolder::Path(), dataDir());
  const char* oldEnv = std::getenv("LINKBATTLE_DATA_DIR");
  // Copied into a string because the pointer from getenv may no longer hold once setenv changes
  // the variable.
  std::string saved = oldEnv ? oldEnv : "";
  auto fromEnv = dataDir() / "env";
  ::setenv("LINKBATTLE_DATA_DIR", fromEnv.c_str(), 1);
  // The path given to Set comes before the environment; Reset drops it, so the next Path() call
  // looks at the variable.
  DataFolder::Reset();
  EXPECT_EQ(DataFolder::Path(), fromEnv);
  // Nothing in the test creates this folder, so Path() must have done it.
  EXPECT_TRUE(fs::is_directory(fromEnv));
  ::unsetenv("LINKBATTLE_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/xdg/linkbattle"));
  ::unsetenv("XDG_DATA_HOME");
  // An unset variable and an empty one are treated alike: both end up unset.
  if (!saved.empty()) ::setenv("LINKBATTLE_DATA_DIR", saved.c_str(), 1);
}

TEST_F(SystemTest, FilesReadWriteAppendAndTellAccessDeniedApart) {
  auto f = DataFolder::Path() / "log.csv";
  std::string bytes;
  EXPECT_EQ(Files::Read(f, bytes), FileResult::NotFound);
  EXPECT_EQ(Files::Write(f, "abcdef"), FileResult::Ok);
  // Without truncation the bytes go over the start of the file and the rest stays: "XY" over
  // "abcdef" leaves "XYcdef".
  EXPECT_EQ(Files::Write(f, "XY", /*truncate=*/false), FileResult::Ok);
  EXPECT_EQ(Files::Append(f, "\n1"), FileResult::Ok);
  ASSERT_EQ(Files::Read(f, bytes), FileResult::Ok);
  EXPECT_EQ(bytes, "XYcdef\n1");
  // Write truncates by default, so "z" is all that remains of the longer content.
  EXPECT_EQ(Files::Write(f, "z"), FileResult::Ok);
  Files::Read(f, bytes);
  EXPECT_EQ(bytes, "z");
  EXPECT_EQ(Files::Write(DataFolder::Path(), "x"), FileResult::NotRegular) << "a folder is not a file";

  if (::geteuid() != 0) {
    fs::permissions(f, fs::perms::none);
    EXPECT_EQ(Files::Read(f, bytes), FileResult::AccessDenied);
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
  } else {
    // Root passes file permissions; the kernel still refuses writes to another process's memory map.
    EXPECT_EQ(Files::Write("/proc/1/environ", "x", false), FileResult::AccessDenied);
  }
}

// A replacement lands as a new file renamed over the old one; one that would write what the file
// holds already leaves the file itself in place (the same inode), so nothing is flushed again.
TEST_F(SystemTest, ReplacingAFileWithWhatItHoldsLeavesItInPlace) {
  const fs::path f = DataFolder::Path() / "Save.dat";
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(f.c_str(), &st), 0);
    return st.st_ino;
  };
  ASSERT_EQ(Files::ReplaceAtomically(f, "abcdef"), FileResult::Ok);
  const auto first = inode();
  // Each row is compared with the row before it, so their order counts. "abcdeX" has the old
  // length and differs in the last byte only, while "abcdeX!" and "abcde" agree with the old
  // content up to the shorter length: neither the size nor a common beginning is enough to call
  // two contents equal.
  struct Case {
    const char* bytes;
    bool replaced;
  };
  // After each row the file holds that row's bytes.
  const Case cases[] = {{"abcdef", false}, {"abcdeX", true}, {"abcdeX!", true}, {"abcde", true}, {"abcde", false}, {"", true}};
  auto last = first;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.bytes + "\"");
    ASSERT_EQ(Files::ReplaceAtomically(f, c.bytes), FileResult::Ok);
    std::string bytes;
    ASSERT_EQ(Files::Read(f, bytes), FileResult::Ok);
    EXPECT_EQ(bytes, c.bytes);
    const auto now = inode();
    // The new file is written while the old one still exists, so the two can't share an inode
    // number; a changed number means a replacement.
    EXPECT_EQ(now != last, c.replaced);
    last = now;
  }
}

TEST_F(SystemTest, SettingsSurviveAReopenWithAnyText) {
  EXPECT_EQ(Settings::Get("analytics_user_id"), "");
  // A tab parts key from value and a newline ends an entry in the settings file, so these texts,
  // with a backslash and control characters too, come back whole only if they are escaped. An
  // empty key must work as well.
  const std::pair<std::string, std::string> entries[] = {
      {"analytics_user_id", "0123456789abcdef0123456789abcdef"},
      {"언어\tlang", "日本語\nline two\\ \r\x01"},
      {"", "empty key"},
  };
  for (auto& [k, v] : entries) Settings::Set(k, v);
  ASSERT_EQ(Settings::Save(), FileResult::Ok);
  // Without the reset, the values would be answered from memory and the file would go untested.
  Settings::Reset();
  for (auto& [k, v] : entries) EXPECT_EQ(Settings::Get(k), v) << k;
  EXPECT_FALSE(fs::exists(Settings::FilePath().string() + ".tmp"));
}

TEST_F(SystemTest, DamagedSettingsFileIsRecoveredOrResetWithALogLine) {
  Settings::Set("a", "1");
  Settings::Set("b", "2");
  Settings::Set("c", "3");
  ASSERT_EQ(Settings::Save(), FileResult::Ok);
  std::string whole;
  ASSERT_EQ(Files::Read(Settings::FilePath(), whole), FileResult::Ok);

  struct Case {
    std::string bytes;
    std::vector<std::string> kept;  // of a, b, c
    const char* logged;
  };
  // In the first row the cut takes the last two bytes, "3" and its newline, so only the entry for
  // "c" is lost. In the second, "\q" is no escape the reader accepts: that line is dropped and the
  // one after it is still read. The remaining rows leave no entry to keep, and the whole store is
  // reset.
  const Case cases[] = {
      {whole.substr(0, whole.size() - 2), {"a", "b"}, "dropped 1 unreadable"},   // cut short in "c"
      {whole.substr(0, whole.find("b\t")) + "b\\q\t2\n" + "c\t3\n", {"a", "c"}, "dropped 1 unreadable"},
      {whole.substr(0, 10), {}, "reset"},
      {"\x89PNG garbage\n\0\0", {}, "reset"},
      {"", {}, "reset"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_EQ(Files::Write(Settings::FilePath(), c.bytes), FileResult::Ok);
    Settings::Reset();
    // Cleared before the first Has, because that call reads the file and logs the warning checked
    // after the loop.
    log->Clear();
    for (std::string key : {"a", "b", "c"}) {
      bool kept = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
      EXPECT_EQ(Settings::Has(key), kept) << key;
    }
    EXPECT_TRUE(log->Contains(LogLevel::Warning, c.logged));
  }
  // The next save writes a whole file again.
  Settings::Set("d", "4");
  ASSERT_EQ(Settings::Save(), FileResult::Ok);
  Settings::Reset();
  EXPECT_EQ(Settings::Get("d"), "4");
}

// A pipe or folder in the file's place must give an error, not a hang or a deletion. Values can
// still be set and read, but Save reports NotRegular.
TEST_F(SystemTest, SettingsFileThatIsNoPlainFileIsRefusedWithItsReasonAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> still;
  };
  const Case cases[] = {
      // Opening a named pipe waits for the other end unless it is refused first.
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
       [](const fs::path& f) { return fs::is_fifo(f); }},
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
       [](const fs::path& f) { return fs::is_directory(f / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder row leaves a folder with something in it, which a plain remove would refuse.
    fs::remove_all(Settings::FilePath());
    c.make(Settings::FilePath());
    Settings::Reset();
    log->Clear();
    EXPECT_EQ(Settings::Get("a"), "");
    EXPECT_TRUE(log->Contains(LogLevel::Error, Settings::FilePath().string() + "' is not a regular file"));
    // Set changes memory only; the refusal comes from Save.
    Settings::Set("a", "1");
    EXPECT_EQ(Settings::Save(), FileResult::NotRegular);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Settings couldn't be saved to " + Settings::FilePath().string() + " ('" +
                                                   Settings::FilePath().string() + "' is not a regular file)"));
    EXPECT_TRUE(c.still(Settings::FilePath())) << "not deleted, not replaced";
    EXPECT_EQ(Settings::Get("a"), "1") << "the value lives on in memory";
  }
  fs::remove_all(Settings::FilePath());
}

TEST_F(SystemTest, SettingsWriteKilledHalfWayLeavesATemporaryThatTheNextStartRemoves) {
  Settings::Set("a", "1");
  ASSERT_EQ(Settings::Save(), FileResult::Ok);
  // The value alone is 8192 bytes, so the write passes the limit of 4096 and is stopped by
  // SIGXFSZ, the signal for exceeding the file size limit, before Save can finish.
  const int signal = testsupport::KillMidWrite(
      [] {
        Settings::Set("long", std::string(8192, 'x'));
        Settings::Save();
      },
      4096);
  ASSERT_EQ(signal, SIGXFSZ) << "the write was cut half-way";
  auto names = [] {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(DataFolder::Path())) out.push_back(e.path().filename().string());
    // Directory entries come in no fixed order. Sorted, "settings.txt" stands before the
    // temporary, whose name begins with it.
    std::sort(out.begin(), out.end());
    return out;
  };
  ASSERT_EQ(names().size(), 2u);
  // A match at position 0 means the name starts with this text; what follows the dash is left
  // open.
  EXPECT_EQ(names()[1].rfind("settings.txt.tmp-", 0), 0u);

  Settings::Reset();
  // The old value is intact because the unfinished write went to the temporary. This Get also does
  // the loading that removes the leftover, so it has to come before the last look at the folder.
  EXPECT_EQ(Settings::Get("a"), "1");
  EXPECT_FALSE(Settings::Has("long"));
  EXPECT_EQ(names(), std::vector<std::string>{"settings.txt"});
}

}  // namespace
