// The character screen: list, sort orders, preview, equip, level-ups and leaving, played with
// the mouse in the battle scene's menu.
#include "tests/screens/char_screen.h"

#include <algorithm>

#include "battle/player_controller.h"
#include "battle/stage_controller.h"
#include "platform/core/object.h"

using namespace chartest;
using platform::Object;

namespace {

TEST_F(CharScreen, OpensWithEveryHeroAndPreviewsAPressedOne) {
  LoadScene();
  EXPECT_FALSE(Shown(kHolder + "/Panel")) << "panels start hidden";
  Open();
  ASSERT_TRUE(Shown(kHolder + "/Panel"));
  const auto& all = CharacterData::GetAllNum();
  std::vector<std::int32_t> shown = ShownOrder();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, all);

  SetHero(12003, 4, 0);
  ui->RepaintContents();
  Step();
  ASSERT_TRUE(PressHero(12003));
  EXPECT_EQ(ui->pushedCharNum, 12003);
  EXPECT_EQ(TextAt(kInfo + "TextLevel"), "Lv : 4");
}

}  // namespace
