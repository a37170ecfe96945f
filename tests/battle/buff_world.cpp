/*
 * Builds the buff panels in code and connects them to a BuffManager, so that tests can press real
 * buttons without loading a scene. SetUp first prepares the save data, stage and buff table, then
 * creates the objects and stores them in the manager's fields. No frame runs meanwhile; the first
 * one comes with Begin, when every field is filled. Object names are part of the contract, as the
 * tests find buttons, texts and slots by them. The remaining functions swap the table, start the
 * ad service, advance time and read the animator triggers.
 */
#include "tests/battle/buff_world.h"

#include <cmath>
#include <fstream>

#include "core/buff_data.h"
#include "core/save_data_object.h"
#include "platform/anim/animation_loaders.h"
#include "platform/assets/resources.h"
#include "platform/core/object.h"
#include "platform/system/system_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/local_ad_service.h"
#include "tests/support/test_seam.h"

using namespace platform;

namespace bufftest {

namespace {

// Triggers without transitions stay set, so the test reads which ones fired.
constexpr const char* kOfferController = R"({"triggers": ["show", "idle", "1", "2", "3", "all"],
  "states": [{"name": "Rest", "clip": "Still"}]})";
constexpr const char* kPopupController = R"({"triggers": ["show", "pop"],
  "states": [{"name": "Rest", "clip": "Still"}]})";

// The callback hands out the same still clip whatever clip name the controller asks for, and the
// clip is parsed once and shared by all animators. The check is an EXPECT because an ASSERT can't
// be used in a function that returns a value.
Animator* WithController(Object* o, const char* json) {
  static auto still = ParseAnimationClip(R"({"length": 1, "loop": true})").value;
  auto parsed = ParseAnimatorController(json, [](const std::string&) { return still; });
  EXPECT_TRUE(parsed.value) << parsed.message;
  auto* a = o->AddComponent<Animator>();
  a->SetController(parsed.value);
  return a;
}

// Both anchors sit at the parent's centre, so `pos` is an offset from that centre and `size` is
// the real size, independent of the parent's.
RectTransform* Ui(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
  Object* o = CreateUiObject(name, parent);
  auto* rt = o->GetComponent<RectTransform>();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Hits are off by default, so that icons lying over a button don't catch the pointer in its place.
// Only the images of the four buttons turn them on.
Image* UiImage(const std::string& name, Object* parent, Vec2 pos, Vec2 size, bool hits = false) {
  auto* img = Ui(name, parent, pos, size)->object()->AddComponent<Image>();
  img->SetRaycastTarget(hits);
  return img;
}

Text* UiText(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
  auto* t = Ui(name, parent, pos, size)->object()->AddComponent<Text>();
  t->SetRaycastTarget(false);
  return t;
}

}  // namespace

// Even without rows the result holds the header, so UseTable doesn't mistake it for the empty
// string that selects the shipped table.
std::string Table(const std::vector<std::string>& rows) {
  std::string csv = "Number,TypeNum,Name,Desc,EffectNum,Chance,DuplicateNum\n";
  for (const auto& r : rows) csv += r + "\n";
  return csv;
}

// The order matters: SetStage writes through the save data, which must exist by then, and the
// temporary folder has to be there before a test writes its own table into it.
void BuffWorld::SetUp() {
  HeadlessWorld::SetUp();
  SaveDataObject::data = std::make_unique<SaveDataObject>();
  // Replaces the handling of queued saves with one that does nothing.
  TestSeam::SetQueuedSaveHandler([](float) {});
  SetStage(7);
  SystemInfoValues info;
  info.engineVersion = "1.0.0";
  info.platformName = "LinuxPlayer";
  SystemInfo::Override(info);
  assets_ = testsupport::MakeTempDir("lb_buffs");
  UseTable();

  canvas = CreateUiObject("Canvas");
  canvas->AddComponent<Canvas>();
  Object* holder = Object::Create("BuffManager");
  buffs = holder->AddComponent<BuffManager>();

  // The offer: three buttons, each with its icon, name, text and three level icons.
  Object* select = Ui("BuffSelect", canvas, {0, 0}, {1000, 1400})->object();
  buffs->selectBuffUI = select;
  buffs->selectBuffShow = WithController(select, kOfferController);
  for (int i = 1; i <= 3; ++i) {
    // Places the buttons from top to bottom at y 400, 100 and -200.
    Object* b = UiImage("ButtonBuff0" + std::to_string(i), select, {0, 400.f - 300.f * i + 300.f}, {900, 260}, true)->object();
    // `i` is captured by value, so each button keeps its own number; SelectBuff takes it counted
    // from 1.
    b->AddComponent<Button>()->AddListener([this, i] { buffs->SelectBuff(i); });
    UiImage("ImageBuff", b, {-330, 20}, {160, 160});
    UiText("TextName", b, {100, 70}, {560, 60});
    UiText("TextBuff", b, {100, -10}, {560, 100});
    // Gives x -390, -330 and -270. The middle icon, at (-330, -100), is the point the offer test
    // expects in midlePos.
    for (int k = 1; k <= 3; ++k) UiImage("LvIcon0" + std::to_string(k), b, {-330.f + 60.f * (k - 2), -100}, {44, 44});
  }
  Object* all = UiImage("ButtonGetAllBuff", select, {0, -560}, {600, 140}, true)->object();
  buffs->buttonGetAllBuff = all->AddComponent<Button>();
  buffs->buttonGetAllBuff->AddListener([this] { buffs->RequestGrantAllBuffsViaRewardedAd(); });
  UiText("Text", all, {40, 0}, {440, 100});
  UiImage("Image", all, {-230, 0}, {90, 90});

  // The collected buffs: sixteen slots, each with its level text.
  Object* collected = Ui("CollectedBuffs", canvas, {0, 800}, {1000, 140})->object();
  // Starts hidden, so a test that finds it active knows that opening an offer did it.
  collected->SetActive(false);
  buffs->collectedBuffUI = collected;
  // Sixteen slots 60 units apart, from x -450 to 450.
  for (int k = 1; k <= 16; ++k) {
    Object* slot = UiImage("Imgae_Buff" + std::to_string(k), collected, {-450.f + 60.f * (k - 1), 0}, {56, 56})->object();
    UiText("TextBuffCount", slot, {0, -40}, {56, 30});
  }

  Object* popup = Ui("BuffIconShow", canvas, {0, 300}, {200, 200})->object();
  buffs->buffIconShow = WithController(popup, kPopupController);
  UiImage("ImageIcon", popup, {0, 0}, {160, 160});
  UiImage("ImagePopIcon", popup, {0, 0}, {160, 160});
}

// The world is taken down before its folder is removed. The error_code overload keeps a failed
// removal from throwing.
void BuffWorld::TearDown() {
  HeadlessWorld::TearDown();
  std::error_code ec;
  std::filesystem::remove_all(assets_, ec);
}

// The resource root points at the test's folder only while the table is read. Call this before
// opening an offer, since the draw pool is set up again at the end.
void BuffWorld::UseTable(const std::string& csv) {
  if (csv.empty()) {
    Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  } else {
    std::filesystem::create_directories(assets_ / "Datas");
    std::ofstream(assets_ / "Datas" / "BuffData.csv") << csv;
    Resources::SetRoot(assets_);
  }
  // Drops what is already loaded, so the table is read from the current root and not kept from an
  // earlier call.
  Resources::UnloadAll();
  ASSERT_TRUE(BuffData::InitStaticData().ok());
  // Icons and everything else come from the shipped assets.
  Resources::SetRoot(LINKBATTLE_SOURCE_DIR "/assets");
  // Has to follow InitStaticData, as the pool is made from the table just loaded.
  BuffManager::GetReady();
}

void BuffWorld::SetStage(std::int32_t stage) { SaveDataObject::data->stageNow = stage; }

// The script is set before the service exists, so it already applies during start-up. Four frames
// are allowed for initialising, and the check reports a service that needs longer.
AdcoveAdsManager* BuffWorld::MakeAds(std::optional<float> closeAfter) {
  AdNetworkScript script;
  script.closeAfterSeconds = closeAfter;
  AdNetwork::SetScript(script);
  auto* ads = testsupport::CreateLocalAdService();
  Step(4);
  EXPECT_TRUE(ads->initSucceeded());
  return ads;
}

// Steps are sixtieths of a second, rounded up: 0.5 s gives 30 steps and 0.01 s gives one. The
// small subtraction stops a product that lands a hair above a whole number from adding a step.
void BuffWorld::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60 - 1e-6))); }

// Works from a copy of the trigger names, so resetting them doesn't disturb the loop or the
// result. A null animator gives an empty list.
std::vector<std::string> BuffWorld::TakeTriggers(Animator* a) {
  std::vector<std::string> out;
  if (!a) return out;
  out = a->Inspect().triggers;
  for (const auto& t : out) a->ResetTrigger(t);
  return out;
}

}  // namespace bufftest
