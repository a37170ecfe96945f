/*
 * Registers two small scenes whose objects write their creation and destruction to a shared list,
 * then loads scenes and compares the order of events. One object of the first scene is marked to
 * be kept, which lets the tests tell a replaced object from a surviving one. A requested load
 * takes effect when a frame is stepped; LoadSceneNow does so within the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "tests/support/headless_world.h"

using namespace platform;

namespace {

// Shared by the markers and the unload handler, so that their events land in one order. It
// outlives a test and is therefore cleared in SetUp.
std::vector<std::string> g_calls;

struct Marker : Component {
  std::string tag;
  explicit Marker(std::string t) : tag(std::move(t)) {}
  void OnCreate() override { g_calls.push_back(tag + ":Create"); }
  void OnDestroy() override { g_calls.push_back(tag + ":Destroy"); }
};

class Scenes : public testsupport::HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    g_calls.clear();
    SceneManager::Register("One", [] {
      Object::Create("plain")->AddComponent<Marker>("one");
      auto* kept = Object::Create("kept");
      kept->AddComponent<Marker>("kept");
      Object::KeepAcrossScenes(kept);
      return true;
    });
    SceneManager::Register("Two", [] {
      Object::Create("two")->AddComponent<Marker>("two");
      return true;
    });
    // Held as a member because TearDown has to pass the same delegate to Remove.
    unloadHandler_ = [](std::string name) { g_calls.push_back("unloaded:" + name); };
    SceneManager::sceneUnloaded().Add(unloadHandler_);
  }
  void TearDown() override {
    SceneManager::sceneUnloaded().Remove(unloadHandler_);
    SceneManager::ClearRegistrations();
    HeadlessWorld::TearDown();
  }
  Delegate<std::string> unloadHandler_;
};

TEST_F(Scenes, LoadReplacesTheSceneKeepsMarkedObjectsAndNotifiesBeforeNewCreation) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
  // Drops the creation lines of the first scene, leaving just the events of the change.
  g_calls.clear();
  SceneManager::LoadScene("Two");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");  // applied at the end of the frame
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  // There is no kept:Destroy here, and the old scene is reported unloaded before the new one
  // creates anything.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"one:Destroy", "unloaded:One", "two:Create"}));
  EXPECT_NE(Object::FindAnyOfType<Marker>(), nullptr);
  std::vector<std::string> alive;
  for (auto* m : Object::FindAllOfType<Marker>()) alive.push_back(m->tag);
  // The kept object comes after those of the new scene, although it was created earlier.
  EXPECT_EQ(alive, (std::vector<std::string>{"two", "kept"}));
}

TEST_F(Scenes, UnknownSceneIsLoggedAndIgnored) {
  SceneManager::LoadSceneNow("One");
  SceneManager::LoadScene("Nope");
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Nope"));
}

}  // namespace
