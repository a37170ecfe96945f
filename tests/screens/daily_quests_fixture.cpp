/*
 * Drives the daily quests panel for the tests and reads back what it shows. UseTables, if used,
 * must come before the scene is loaded, as it moves the asset root. After that a test goes through
 * LoadToMenu or loads a stage itself, opens the panel, and presses and reads by quest number or
 * milestone index. Presses go through the pointer and report whether a button took them, while the
 * readers find the manager or the scene object anew each time. Readers of texts, the bar and the
 * icon count return a value no real panel shows when their object is missing, so a check fails
 * instead of crashing.
 */
#include "tests/screens/daily_quests_fixture.h"

#include <algorithm>
#include <fstream>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace questtest {

namespace fs = std::filesystem;
using platform::Object;

// The scene goes first, while the assets it may still use are in place. remove_all deletes the
// links themselves and doesn't follow them, so the shipped files survive, and the error code keeps
// a failed clean-up from throwing.
void DailyQuests::TearDown() {
  StageScene::TearDown();
  if (!assets_.empty()) {
    std::error_code ec;
    fs::remove_all(assets_, ec);
  }
}

void DailyQuests::UseTables(const std::map<std::string, std::string>& files) {
  // A folder that links to every shipped asset but the files given, which it holds itself.
  const fs::path shipped = LINKBATTLE_SOURCE_DIR "/assets";
  assets_ = testsupport::MakeTempDir("lb_quest_assets");
  // The test's own files are written before the walk, because the walk leaves alone whatever it
  // finds already there.
  for (const auto& [path, text] : files) {
    fs::create_directories((assets_ / path).parent_path());
    std::ofstream(assets_ / path) << text;
  }
  // With Datas/QuestListData.csv given, Datas already exists as a real folder, so the walk enters
  // it and links its other files one by one. A folder without own files is linked whole.
  for (auto it = fs::recursive_directory_iterator(shipped); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), shipped);
    const fs::path here = assets_ / rel;
    if (fs::exists(here)) continue;  // a folder holding an own file, or the own file itself
    bool holdsOwn = false;
    for (const auto& [path, text] : files) holdsOwn |= fs::path(path).string().rfind(rel.string() + "/", 0) == 0;
    if (holdsOwn) continue;
    fs::create_symlink(it->path(), here);
    // The link already serves everything below this folder, so there is no need to walk into it.
    if (it->is_directory()) it.disable_recursion_pending();
  }
  platform::Resources::SetRoot(assets_);
  // Drops what was loaded from the earlier root, which would otherwise be served in place of the
  // test's tables.
  platform::Resources::UnloadAll();
}

// A failed ASSERT here returns from this helper only, and the calling test carries on.
void DailyQuests::LoadToMenu(std::int32_t stage) {
  Load(stage);
  ASSERT_TRUE(testsupport::PressButton("Canvas/Menu/StartButton"));
  StepSeconds(0.6);
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseButton"));
  ASSERT_TRUE(testsupport::PressButton("Canvas/PauseScreen/TitleButton"));
  ASSERT_TRUE(StepUntil([] { return StageController::IsBeforeGame(); }, 3));
  Step();
}

DailyQuestManager* DailyQuests::Manager() const { return Object::FindInScenes<DailyQuestManager>(kHolder); }

DailyQuestLineView* DailyQuests::View(std::int32_t quest) const {
  DailyQuestManager* m = Manager();
  if (!m) return nullptr;
  auto it = m->_questLineViewByNumber.find(quest);
  return it == m->_questLineViewByNumber.end() ? nullptr : it->second.get();
}

bool DailyQuests::Open() {
  const bool reached = testsupport::PressButton(kOpenButton);
  Step(2);  // the list scrolls to its top a frame after the panel shows
  Object* panel = Object::FindInScenes(std::string(kHolder) + "/Panel");
  return reached && panel && panel->activeInHierarchy();
}

bool DailyQuests::Close() {
  const bool reached = testsupport::PressButton(std::string(kPopup) + "/ButtonClose");
  Step();
  return reached;
}

bool DailyQuests::Claim(std::int32_t quest) {
  DailyQuestLineView* view = View(quest);
  if (!view || !view->ButtonClaim()) return false;
  const bool reached = testsupport::PressButton(view->ButtonClaim()->object());
  return reached;
}

Object* DailyQuests::Milestone(int i) const {
  // The object names count from 1, so index 0 is QuestReward01.
  return Object::FindInScenes(std::string(kPopup) + "/Milestones/QuestReward0" + std::to_string(i + 1));
}

bool DailyQuests::PressMilestone(int i) { return testsupport::PressButton(Milestone(i)); }

std::string DailyQuests::Progress(std::int32_t quest) const {
  DailyQuestLineView* view = View(quest);
  return view && view->TextProgress() ? view->TextProgress()->text() : "(none)";
}

bool DailyQuests::ClaimInteractable(std::int32_t quest) const {
  DailyQuestLineView* view = View(quest);
  return view && view->ButtonClaim() && view->ButtonClaim()->interactable();
}

bool DailyQuests::Covered(std::int32_t quest) const {
  DailyQuestLineView* view = View(quest);
  return view && view->CoverImage() && view->CoverImage()->enabled() && view->CheckImage() &&
         view->CheckImage()->enabled();
}

std::vector<std::int32_t> DailyQuests::LineOrder() const {
  std::vector<std::pair<int, std::int32_t>> byIndex;
  // Needs the panel's manager in the scene, as it is used without a check. Entries without a line
  // are left out.
  for (const auto& [q, line] : Manager()->questLineByNumber)
    if (line) byIndex.emplace_back(line->transform().GetSiblingIndex(), q);
  // Pairs sort by sibling index first, so (0, 14006) comes before (1, 14001).
  std::sort(byIndex.begin(), byIndex.end());
  std::vector<std::int32_t> out;
  for (const auto& [index, q] : byIndex) out.push_back(q);
  return out;
}

std::string DailyQuests::PointText() const {
  auto* t = Object::FindInScenes<platform::Text>(std::string(kPopup) + "/ImageProgressBar/TextProgress");
  return t ? t->text() : "(none)";
}

float DailyQuests::BarFill() const {
  auto* bar = Object::FindInScenes<platform::Image>(std::string(kPopup) + "/ImageProgressBar");
  return bar ? bar->fillAmount() : -1;
}

bool DailyQuests::BadgeLit() const {
  Object* badge = Object::FindInScenes(std::string(kOpenButton) + "/ImageBadge");
  auto* image = badge ? badge->GetComponent<platform::Image>() : nullptr;
  return badge && badge->activeInHierarchy() && image && image->enabled();
}

// Counts by the sprite an image shows, so two kinds sharing a sprite would be counted together.
// The panel's own image is left out.
int DailyQuests::FlyingIcons(ResourceFlyKind kind) const {
  ResourceFlyEffect* fly = ResourceFlyEffect::instance.get();
  if (!fly || !fly->panel) return -1;
  const auto k = static_cast<std::size_t>(kind);
  std::shared_ptr<platform::Sprite> sprite = kind == ResourceFlyKind::QuestPoint && fly->questPointSprite
                                                 ? fly->questPointSprite
                                                 : (k < fly->resourceSprites.size() ? fly->resourceSprites[k] : nullptr);
  int n = 0;
  for (auto* image : fly->panel->object()->GetComponentsInChildren<platform::Image>())
    if (image->object() != fly->panel->object() && image->enabled() && image->sprite() == sprite) ++n;
  return n;
}

}  // namespace questtest
