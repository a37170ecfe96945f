// The frame lays out only where something changed; on the scenes the game ships, every frame's
// rectangles must be those a whole rebuild of every canvas gives: each scene from its first
// frames, a stage played to its end screen and on to the next stage, and the menu's tabs with
// the lists they lay out.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "tests/battle/stage_player.h"
#include "tests/battle/stage_scene.h"

using namespace platform;

namespace {

// Everything that places one rectangle.
struct Placed {
  const Object* object;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  UiRect rect;
  std::array<Vec3, 4> corners;

  bool operator==(const Placed& o) const {
    auto same = [](const UiRect& a, const UiRect& b) {
      return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    return anchorMin == o.anchorMin && anchorMax == o.anchorMax && pivot == o.pivot && sizeDelta == o.sizeDelta &&
           anchoredPosition == o.anchoredPosition && same(rect, o.rect) && corners == o.corners;
  }
};

void Collect(Object* o, std::vector<Placed>& out) {
  if (auto* rt = o->GetComponent<RectTransform>()) {
    out.push_back({o, rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->sizeDelta(), rt->anchoredPosition(),
                   rt->rect(), rt->WorldCorners()});
  }
  for (auto& c : o->children()) Collect(c.get(), out);
}

std::string PathOf(const Object* o) {
  std::string path = o->name();
  for (const Object* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Every rectangle of every loaded scene, inactive ones included, in hierarchy order.
std::vector<Placed> Snapshot() {
  std::vector<Placed> out;
  for (Scene* s : SceneManager::LoadedScenes())
    for (auto& r : s->roots()) Collect(r.get(), out);
  return out;
}

class LayoutOfShippedScenes : public stagetest::StageScene {
 protected:
  // Lays every root canvas out whole and expects nothing to move; false (with the first
  // rectangle that moved) when something did.
  bool LaidOutAsAWhole(const std::string& when) {
    const std::vector<Placed> before = Snapshot();
    for (Canvas* c : Canvas::RootCanvases())
      if (auto* rt = c->object()->GetComponent<RectTransform>()) Layout::RebuildNow(*rt);
    const std::vector<Placed> after = Snapshot();
    if (before.size() != after.size()) {
      ADD_FAILURE() << when << ": the number of rectangles changed";
      return false;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i] == after[i]) continue;
      const Placed& a = before[i];
      const Placed& b = after[i];
      ADD_FAILURE() << when << ": " << PathOf(a.object) << " moved in a whole rebuild: rect (" << a.rect.x << ", " << a.rect.y
                    << ", " << a.rect.width << ", " << a.rect.height << ") -> (" << b.rect.x << ", " << b.rect.y << ", "
                    << b.rect.width << ", " << b.rect.height << "), corner (" << a.corners[0].x << ", "
                    << a.corners[0].y << ") -> (" << b.corners[0].x << ", " << b.corners[0].y << ")";
      return false;
    }
    return true;
  }

  // Frames, each checked; false at the first that differs.
  bool StepChecked(int frames, const std::string& what) {
    for (int i = 0; i < frames; ++i) {
      Step();
      if (!LaidOutAsAWhole(what + ", frame " + std::to_string(i))) return false;
    }
    return true;
  }
};

TEST_F(LayoutOfShippedScenes, EverySceneFromItsFirstFrames) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(LINKBATTLE_SOURCE_DIR "/assets/Scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(SceneManager::LoadSceneNow(name));
    if (!StepChecked(120, name)) break;
  }
}

TEST_F(LayoutOfShippedScenes, AStagePlayedToItsEndAndTheNext) {
  Load(7);
  ASSERT_TRUE(StepChecked(30, "the menu"));
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  stagetest::StagePlayer player;
  int frame = 0;
  bool same = true;
  player.eachFrame = [&] {
    if (same) same = LaidOutAsAWhole("the stage, frame " + std::to_string(frame++));
  };
  ASSERT_TRUE(player.PlayToEnd(900));
  ASSERT_TRUE(same);
  ASSERT_TRUE(StepChecked(120, "the end screen"));
  const char* next = StageController::sc->isWin ? "Canvas/StagePanel/Reward/NextButton" : "Canvas/StagePanel/Reward/RetryButton";
  ASSERT_TRUE(testsupport::PressButton(next));
  EXPECT_TRUE(StepChecked(150, "the next stage's menu"));
}

// The tabs, the hero list sorted, a hero draw and a skill draw revealed on their boards and put
// away, and the daily quests' list: every list the menu lays out in groups.
TEST_F(LayoutOfShippedScenes, TheMenuTabsAndTheirLists) {
  Load(25);
  for (std::int32_t hero : {12002, 12003, 12005}) SaveDataObject::data->charUpgrade.Set(hero, hero % 7 + 1);
  SaveDataObject::data->charCollected.Set(12004, 3);
  SaveDataObject::AddKey01(20);
  ASSERT_TRUE(PlayAndReturnToTheMenu());
  ASSERT_TRUE(StepChecked(30, "the menu"));
  auto press = [&](const std::string& path, int frames) {
    if (testsupport::PressButton(path)) return StepChecked(frames, path);
    ADD_FAILURE() << path << " was not there to press";
    return false;
  };
  const std::string bar = "Canvas/Menu/MenuBar/";
  for (const char* tab : {"MenuShop", "MenuHeroes", "MenuSkills", "MenuPlay", "MenuSkills", "MenuShop", "MenuHeroes"})
    ASSERT_TRUE(press(bar + tab, 20));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(press("Canvas/Menu/Panels/CharUI/Panel/SortBar/SortButton", 10));
  ASSERT_TRUE(press(bar + "MenuPlay", 20));
  ASSERT_TRUE(press("Canvas/Menu/Panels/PlayUI/Panel/ButtonGacha", 60 * 8));
  ASSERT_TRUE(press("Canvas/Menu/Overlays/GachaCharUI/Board/ResetButton", 30));
  ASSERT_TRUE(press(bar + "MenuSkills", 20));
  ASSERT_TRUE(press("Canvas/Menu/Panels/SkillUI/Panel/ButtonGachaTest", 60 * 6));
  ASSERT_TRUE(press("Canvas/Menu/Overlays/GachaSkillUI/Board/ResetButton", 30));
  ASSERT_TRUE(press(bar + "MenuPlay", 20));
  ASSERT_TRUE(press("Canvas/Menu/Panels/PlayUI/Panel/ItemDailyQuest", 60));
  ASSERT_TRUE(press("Canvas/Menu/Overlays/DailyQuestUI/Panel/PopupWindow/ButtonClose", 30));
}

}  // namespace
