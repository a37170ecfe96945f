/*
 * Keeps builders by scene name and two live scenes, the active one and the one for kept objects,
 * in one process-wide state. A load destroys the active scene's roots, puts an empty scene with
 * the new name in its place, raises unloaded, runs the builder and raises loaded. A load doesn't
 * replace the kept scene; ResetScenes replaces both.
 */
#include "platform/core/scene.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {

namespace {

struct SceneState {
  std::map<std::string, SceneManager::Builder> builders;
  std::unique_ptr<Scene> active = std::make_unique<Scene>("");
  std::unique_ptr<Scene> kept = std::make_unique<Scene>("KeptAcrossScenes");
  Event<std::string> unloaded;
  Event<std::string> loaded;
};

SceneState& S() {
  static SceneState* s = new SceneState();  // never destroyed: objects may outlive static teardown
  return *s;
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() { roots_.clear(); }

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return S().builders.count(name) > 0; }

void SceneManager::ClearRegistrations() { S().builders.clear(); }

void SceneManager::ResetScenes() {
  S().active = std::make_unique<Scene>("");
  S().kept = std::make_unique<Scene>("KeptAcrossScenes");
  Object::HierarchyChanged();
}

void SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '{}' couldn't be loaded: it is not registered", name);
    return;
  }
  Engine::Get().RequestSceneLoad(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto& s = S();
  auto it = s.builders.find(name);
  if (it == s.builders.end()) {
    Log::Error("Scene '{}' couldn't be loaded: it is not registered", name);
    return false;
  }
  // A copy, so that a builder that registers its own name anew or clears the table doesn't destroy
  // the function being run.
  Builder builder = it->second;
  Engine& engine = Engine::Get();

  // Destroy what the old scene holds; kept objects live in their own scene.
  std::vector<Handle<Object>> roots;
  // Destroying a root can change roots_, so the loop below runs over handles gathered beforehand
  // and skips those that have gone empty.
  for (auto& r : s.active->roots_) roots.emplace_back(r.get());
  for (auto& h : roots)
    if (h) engine.DestroyNow(h.get());
  // Copied because name() refers into the scene that the next line frees.
  std::string oldName = s.active->name();
  s.active = std::make_unique<Scene>(name);
  Object::HierarchyChanged();
  s.unloaded.Raise(oldName);

  bool ok;
  {
    Engine::ActivationBatch batch;
    ok = builder();
  }
  // A failed build is not rolled back: what was built stays active and loaded is still raised.
  if (!ok) Log::Error("Scene '{}' failed to build", name);
  s.loaded.Raise(name);
  return ok;
}

const std::string& SceneManager::ActiveSceneName() { return S().active->name(); }
Scene* SceneManager::ActiveScene() { return S().active.get(); }
Scene* SceneManager::KeptScene() { return S().kept.get(); }
std::vector<Scene*> SceneManager::LoadedScenes() { return {S().active.get(), S().kept.get()}; }
Event<std::string>& SceneManager::sceneUnloaded() { return S().unloaded; }
Event<std::string>& SceneManager::sceneLoaded() { return S().loaded; }

}  // namespace platform
