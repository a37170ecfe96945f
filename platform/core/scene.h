// Scenes: named builders of objects, loaded by name in single mode (the new scene replaces every
// loaded scene but the objects kept across loads).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"

namespace platform {

class Object;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

 private:
  friend class Object;
  friend class SceneManager;
  friend class Engine;
  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
};

class SceneManager {
 public:
  // Builds a scene's objects with Object::Create (into the scene being loaded); returns false
  // when the scene cannot be built (its error already logged).
  using Builder = std::function<bool()>;

  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Forgets every registration (a reset point for tests).
  static void ClearRegistrations();
  // Empties both scenes and names the active one "" (the engine's reset uses it).
  static void ResetScenes();

  // Asks for a single-mode load; it happens at the end of the current frame. An unknown name
  // is logged and ignored.
  static void LoadScene(const std::string& name);
  // Loads at once (start-up, tests). Returns false for an unknown name or a failed build.
  static bool LoadSceneNow(const std::string& name);

  static const std::string& ActiveSceneName();
  static Scene* ActiveScene();
  // The scene that holds objects kept across loads.
  static Scene* KeptScene();
  // The active scene, then the kept one.
  static std::vector<Scene*> LoadedScenes();

  // Raised after the old scene's objects are destroyed and before the new scene's creation
  // steps; passes the old scene's name.
  static Event<std::string>& sceneUnloaded();
  // Raised after the new scene's creation and enable steps; passes its name.
  static Event<std::string>& sceneLoaded();
};

}  // namespace platform
