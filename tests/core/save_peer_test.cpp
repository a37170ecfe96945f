// The save file against the runtime's own binary formatter (Mono), an independent implementation
// of the format: files it writes must load here, files written here must load there, and both
// must agree on every member.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/binary_stream.h"
#include "tests/core/save_dump.h"
#include "tests/support/temp_folder.h"

namespace {

struct ShellRun {
  int status = -1;
  std::string out;
};

ShellRun Shell(const std::string& command) {
  ShellRun r;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  r.status = ::pclose(pipe);
  return r;
}

class SavePeer : public testing::Test {
 protected:
  void SetUp() override {
    // The peer is required: without it the format goes unchecked, so its absence fails loudly.
    ASSERT_EQ(Shell("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1").status, 0)
        << "mcs and mono (packages mono-mcs, mono-runtime) are needed for the save file peer; run scripts/setup";
    // The assembly's name is the game's library name, so class names resolve the same way.
    exe_ = (dir_.path() / ("Assembly-Gamelore.exe")).string();
    const ShellRun build = Shell("mcs -nologo -out:" + exe_ + " " LINKBATTLE_SOURCE_DIR "/tests/core/peer/SavePeer.cs 2>&1");
    ASSERT_EQ(build.status, 0) << build.out;
  }

  // Runs the peer in a zone east of UTC, so that a time-zone conversion of the stored dates shows.
  ShellRun Peer(const std::string& args) { return Shell("TZ=Asia/Seoul mono " + exe_ + " " + args); }

  testsupport::TempFolder dir_;
  std::string exe_;
};

TEST_F(SavePeer, FilesWrittenByThePeerLoadWithEveryMember) {
  struct Case { const char* scenario; SaveDataObject expected; };
  const Case cases[] = {{"rich", RichSave()}, {"sparse", SparseSave()}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.scenario) + ".dat";
    const ShellRun written = Peer("write " + (dir_.path() / (name)).string() + " " + c.scenario);
    ASSERT_EQ(written.status, 0) << written.out;
    std::unique_ptr<SaveDataObject> loaded = BinaryStream::Load<SaveDataObject>(dir_.path().string(), name);
    ASSERT_TRUE(loaded) << c.scenario;
    EXPECT_EQ(DumpSave(*loaded), written.out) << c.scenario;
    EXPECT_EQ(DumpSave(*loaded), DumpSave(c.expected)) << c.scenario;
  }
}

TEST_F(SavePeer, FilesWrittenHereLoadInThePeerWithEveryMember) {
  struct Case { const char* name; SaveDataObject save; };
  const Case cases[] = {{"rich.dat", RichSave()}, {"sparse.dat", SparseSave()}};
  for (const Case& c : cases) {
    BinaryStream::Save(c.save, dir_.path().string(), c.name);
    const ShellRun result = Peer(std::string("read ") + (dir_.path() / (c.name)).string());
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, DumpSave(c.save)) << c.name;
  }
}

}  // namespace
