/*
 * Loads text assets from a scratch folder that is made anew for each test and set as the resource
 * root. The tests write files below that root and then ask for them by path without the extension,
 * checking caching, refusal of paths outside the root and the order of a folder load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/resources.h"
#include "platform/assets/text_asset.h"

namespace fs = std::filesystem;
using platform::Resources;
using platform::TextAsset;

namespace {

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("lb_res_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Datas" / "Sub");
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root is static and outlives the test, so it goes back to the source assets before the
    // scratch folder is removed.
    Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
    fs::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& bytes) {
    std::ofstream(root_ / rel, std::ios::binary) << bytes;
  }
  fs::path root_;
};

TEST_F(ResourcesTest, TextLoadsOncePerPathWithoutBom) {
  Write("Datas/A.csv", "\xEF\xBB\xBFNum,Name\n1,x\n");
  auto a = Resources::Load<TextAsset>("Datas/A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "Num,Name\n1,x\n");
  EXPECT_EQ(a->path(), "Datas/A");
  // Compares the returned handles, not the text: the second load must give the same asset.
  EXPECT_EQ(a, Resources::Load<TextAsset>("Datas/A"));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsReadAsNone) {
  Write("Datas/A.csv", "x");
  EXPECT_FALSE(Resources::Load<TextAsset>("Datas/Missing"));
  EXPECT_FALSE(Resources::Load<TextAsset>("../etc/passwd"));
  EXPECT_FALSE(Resources::Load<TextAsset>("/etc/passwd"));
}

TEST_F(ResourcesTest, LoadAllIsRecursiveAndOrderedByPath) {
  // Written out of path order, so the sorted result cannot come from the order of creation.
  Write("Datas/B.csv", "b");
  Write("Datas/Sub/A.txt", "sa");
  Write("Datas/A.csv", "a");
  auto all = Resources::LoadAll<TextAsset>("Datas");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->path(), "Datas/A");
  EXPECT_EQ(all[1]->path(), "Datas/B");
  EXPECT_EQ(all[2]->path(), "Datas/Sub/A");
}

}  // namespace
