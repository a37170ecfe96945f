/*
 * Loads sprites by path and checks both ways they can come about: a picture generated from the
 * path, and a PNG file found under the resource root. Generated pictures must get their shape,
 * label and colour from the path alone, so that the same path looks the same each time. The file
 * test moves the shared resource root to a temporary folder, which the fixture puts back
 * afterwards.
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
  // The root goes back first and the loaded assets are dropped next, so a later test cannot be
  // given a sprite loaded from this test's folder.
  void TearDown() override {
    Resources::SetRoot(savedRoot_);
    Resources::UnloadAll();
    HeadlessWorld::TearDown();
  }
  // Initialised when the fixture is constructed, which is before the test body can change the
  // root.
  std::filesystem::path savedRoot_ = Resources::Root();
};

TEST_F(Sprites, GeneratedPicturesAnswerTheScreensPathsStably) {
  struct Case {
    const char* path;
    SpriteShape shape;
    const char* label;
  };
  const Case cases[] = {
      {"Sprites/UI/HeroIcon/12999", SpriteShape::RoundedRect, "12999"},  // past the drawn icons
      {"Sprites/UI/HeroIcon/Shape/12999", SpriteShape::Circle, ""},
      {"Sprites/UI/SkillIcon/IconFire", SpriteShape::Circle, "Fire"},
      {"Sprites/Buffs/Buff99", SpriteShape::Diamond, "99"},  // past the drawn icons
      {"Sprites/UI/BuffIcon/13001", SpriteShape::Diamond, "13001"},
      {"Sprites/CircleNums/CircleNum01", SpriteShape::Circle, "1"},
      {"Sprites/CircleNums/CircleNumM01", SpriteShape::Circle, "x2"},
      {"Sprites/UI/CirclePurple", SpriteShape::Circle, ""},  // not a skill colour: no drawn circle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto s = Resources::Load<Sprite>(c.path);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->generated);
    EXPECT_EQ(s->shape, c.shape);
    EXPECT_EQ(s->label, c.label);
    // Generates the picture a second time straight from the path, to show that its colour does not
    // vary between calls.
    auto again = GenerateSprite(c.path);
    EXPECT_EQ(again->color, s->color);
  }
  // Neighbouring numbers must still be told apart by colour.
  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/UI/HeroIcon/12998")->color ==
               Resources::Load<Sprite>("Sprites/UI/HeroIcon/12999")->color);
  // A path outside the sprite folders gets null, not a generated picture.
  EXPECT_EQ(Resources::Load<Sprite>("Datas/Nothing"), nullptr);
}

TEST_F(Sprites, PngFilesGiveTheirPixelSizeAndBrokenOnesFallBack) {
  auto dir = dataDir() / "assets";
  std::filesystem::create_directories(dir / "Sprites/UI");
  // Only the signature and the header fields are present, with no pixel data, so the size must
  // come from the header. It is stored high byte first: 0, 0, 1, 44 is 256 + 44 = 300, the height
  // expected below.
  const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                               0, 0, 0, 200, 0, 0, 1, 44, 8, 6, 0, 0, 0};
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "Sprites/UI/Gold.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::ofstream(dir / "Sprites/UI/Broken.png", std::ios::binary) << "not a png";
  Resources::SetRoot(dir);
  auto gold = Resources::Load<Sprite>("Sprites/UI/Gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_FALSE(gold->generated);
  EXPECT_EQ(gold->pixelSize, (Vec2{200, 300}));
  EXPECT_EQ(gold->imageFile, (dir / "Sprites/UI/Gold.png").string());
  // An unreadable file is logged; the screen still gets a generated picture.
  auto broken = Resources::Load<Sprite>("Sprites/UI/Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->generated);
  EXPECT_TRUE(log->Contains("Broken"));
}

}  // namespace
