/*
 * Loads sprites by extensionless path and checks that a missing or unreadable picture still gives
 * an object, flagged missing, while a PNG reports the size in its header.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/resources.h"
#include "platform/assets/sprite.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

class Sprites : public testsupport::HeadlessWorld {
 protected:
  void TearDown() override {
    // Root and loaded objects are static state of Resources; left alone, they could leak into a
    // later test.
    Resources::SetRoot(savedRoot_);
    Resources::UnloadAll();
    HeadlessWorld::TearDown();
  }
  // Read at construction, before a test body moves the root.
  std::filesystem::path savedRoot_ = Resources::Root();
};

TEST_F(Sprites, APathWithoutAPictureLoadsTheMissingMarkOnceWithAWarning) {
  for (const char* path : {"Sprites/UI/HeroIcon/12999", "Sprites/CircleNums/CircleNum99", "Datas/Nothing"}) {
    SCOPED_TRACE(path);
    log->Clear();
    auto s = Resources::Load<Sprite>(path);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->missing());
    EXPECT_EQ(s->path(), path);
    EXPECT_EQ(s->pixelSize, (Vec2{128, 128}));
    EXPECT_EQ(Resources::Load<Sprite>(path), s) << "one object per path";
    // Counted after the second load, so a repeated warning would fail here.
    EXPECT_EQ(log->Count(LogLevel::Warning, path), 1);
  }
}

TEST_F(Sprites, PngFilesGiveTheirPixelSizeAndBrokenOnesFallBack) {
  auto dir = dataDir() / "assets";
  std::filesystem::create_directories(dir / "Sprites/UI");
  // Signature and IHDR fields only, without checksum or image data; sizes are big-endian, so 0, 0,
  // 1, 44 means 256 + 44 = 300 high.
  const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 0, 0, 200, 0, 0, 1, 44, 8, 6, 0, 0, 0};
  // The temporary stream closes when the statement ends, flushing the bytes before Load reads
  // them.
  std::ofstream(dir / "Sprites/UI/Gold.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::ofstream(dir / "Sprites/UI/Broken.png", std::ios::binary) << "not a png";
  Resources::SetRoot(dir);
  auto gold = Resources::Load<Sprite>("Sprites/UI/Gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_FALSE(gold->missing());
  EXPECT_EQ(gold->pixelSize, (Vec2{200, 300}));
  EXPECT_EQ(gold->imageFile, (dir / "Sprites/UI/Gold.png").string());
  // An unreadable file is logged; the screen still gets the missing-picture mark.
  auto broken = Resources::Load<Sprite>("Sprites/UI/Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->missing());
  EXPECT_TRUE(log->Contains("Broken"));
}

}  // namespace
