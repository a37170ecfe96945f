// The battle scene with its shop, headless: a new player on stage 11 (the shop's tab is open
// from there), balances set through the save's own operations, the shop opened from its tab, and
// its buttons pressed with the mouse through the input path.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "analytics/analytics_manager.h"
#include "core/net_time_checker.h"
#include "core/save_data_object.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/shop_ui_manager.h"
#include "tests/battle/stage_scene.h"
#include "tests/support/test_seam.h"
#include "tests/support/ui_driver.h"

namespace shoptest {

inline constexpr const char* kShop = "Canvas/Menu/Panels/ShopUI";

// On the headless battle scene, or (Base = StageWindow) on the same scene in a real window.
template <class Base = stagetest::StageScene>
class ShopWorldOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->IsSkipped()) return;
    // Nobody answers: the game day stays the new player's unless a test runs a time server.
    NetTimeChecker::SetServerOverride({"127.0.0.1:9"});
  }

  // Stage 11 with the balances; the currency changes from here on reach `sent`.
  void LoadShop(std::int32_t gold, std::int32_t gem, std::int32_t key) {
    this->Load(11);
    // The menu came up before the stage was set: shown again, as at every stage's set-up, its
    // tab bar reads stage 11 and opens the shop's tab.
    StageController::sc->ShowMenu(false);
    StageController::sc->ShowMenu(true);
    if (!platform::Object::FindAnyOfType<Velmora::Analytics::AnalyticsManager>()) TrackCurrencies();
    TestSeam::UseAnalyticsService(std::make_unique<testsupport::RecordingAnalytics>(this->sent), "uid");
    this->Step();
    SetBalances(gold, gem, key);
    this->Step();
  }
  // The analytics facade, kept across scenes, following the currency events.
  void TrackCurrencies() {
    auto* analytics = platform::Object::Create("Analytics");
    analytics->SetActive(false);
    auto* manager = analytics->AddComponent<Velmora::Analytics::AnalyticsManager>();
    manager->trackSessions = false;
    analytics->SetActive(true);
    // Its backend check answers from a worker; the recorder goes in once it did.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!manager->backendReady && std::chrono::steady_clock::now() < end) {
      this->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager->backendReady);
  }
  static void SetBalances(std::int32_t gold, std::int32_t gem, std::int32_t key) {
    SaveDataObject::AddGold(gold - SaveDataObject::GetGoldAmount());
    SaveDataObject::AddGem(gem - SaveDataObject::GetGemAmount());
    SaveDataObject::AddKey01(key - SaveDataObject::GetKey01());
  }
  // The shop's tab and the play tab of the tab bar, clicked.
  void Open() { ASSERT_TRUE(PressTab("MenuShop")); }
  void Close() { ASSERT_TRUE(PressTab("MenuPlay")); }
  bool PressTab(const std::string& tab) {
    const bool reached = testsupport::PressButton("Canvas/Menu/MenuBar/" + tab);
    this->Step();
    return reached;
  }

  static ShopUIManager* shop() { return platform::Object::FindInScenes<ShopUIManager>(kShop); }
  static platform::Object* At(std::string_view path) {
    return platform::Object::FindInScenes(std::string(kShop) + "/" + std::string(path));
  }
  static platform::Text* TextAt(std::string_view path) {
    platform::Object* o = At(path);
    return o ? o->GetComponent<platform::Text>() : nullptr;
  }
  static bool Shown(std::string_view path) {
    platform::Object* o = At(path);
    return o && o->activeInHierarchy();
  }
  static bool Interactable(std::string_view path) {
    platform::Object* o = At(path);
    auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
    return b && b->interactable();
  }
  // A click on the shop's object at `path` through the mouse; the frame after it runs.
  bool Press(std::string_view path) {
    const bool reached = testsupport::PressButton(std::string(kShop) + "/" + std::string(path));
    this->Step();
    return reached;
  }

  // The warning banner playing now ("NoGem", "NoGold", "NoKey01", "FailedPurchase"), "Idle"
  // when none.
  static std::string Warning() {
    auto* a = platform::Object::FindInScenes<platform::Animator>("Canvas/Warnings");
    return a ? a->Inspect().state : "";
  }
  // Lets a playing warning run out, so that the next one can be told apart.
  void LetWarningEnd() {
    this->StepUntil([] { return Warning() == "Idle"; }, 5);
  }
};

using ShopWorld = ShopWorldOn<>;

}  // namespace shoptest
