#include "engine/Scene.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::map<std::string, SceneManager::Builder, std::less<>>& Registry() {
  static std::map<std::string, SceneManager::Builder, std::less<>> registry;
  return registry;
}
std::unique_ptr<Scene>& Active() {
  static std::unique_ptr<Scene> active;
  return active;
}
std::unique_ptr<Scene>& Kept() {
  static std::unique_ptr<Scene> kept = std::make_unique<Scene>("DontDestroyOnLoad");
  return kept;
}
std::string pendingLoad;
bool hasPendingLoad = false;

void UnloadScene(Scene* scene) {
  if (!scene) return;
  std::vector<GameObject*> roots;
  for (auto& r : scene->roots()) roots.push_back(r.get());
  for (GameObject* r : roots) Destroy(r);
  Lifecycle::FlushDestroyed();
}

void LoadNow(const std::string& name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return;
  SceneManager::Builder builder = it->second;  // the builder may re-register scenes
  UnloadScene(Active().get());
  Active() = std::make_unique<Scene>(name);
  Lifecycle::BeginSceneBuild();
  builder();
  Lifecycle::EndSceneBuild();
  Engine::MarkDirty();
  SceneManager::sceneLoaded().Invoke(name);
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool SceneManager::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }
std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> names;
  for (auto& [n, b] : Registry()) names.push_back(n);
  return names;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("scene not found: " + name);
    return false;
  }
  if (Engine::InFrame()) {
    pendingLoad = name;
    hasPendingLoad = true;
    return true;
  }
  LoadNow(name);
  return true;
}

bool SceneManager::LoadPending() { return hasPendingLoad; }

void SceneManager::ApplyPendingLoad() {
  while (hasPendingLoad) {
    hasPendingLoad = false;
    LoadNow(pendingLoad);
  }
}

Scene* SceneManager::ActiveScene() {
  if (!Active()) Active() = std::make_unique<Scene>("");
  return Active().get();
}
std::string SceneManager::ActiveSceneName() { return Active() ? Active()->name() : std::string(); }
Scene* SceneManager::KeptScene() { return Kept().get(); }

Event<const std::string&>& SceneManager::sceneLoaded() {
  static Event<const std::string&> event;
  return event;
}

std::vector<GameObject*> SceneManager::AllRoots() {
  std::vector<GameObject*> out;
  for (auto& r : Kept()->roots())
    if (!r->IsDestroyed()) out.push_back(r.get());
  if (Active())
    for (auto& r : Active()->roots())
      if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

GameObject* SceneManager::Find(std::string_view name, bool includeInactive) {
  for (GameObject* root : AllRoots()) {
    if (!includeInactive && !root->activeSelf()) continue;
    if (root->name == name) return root;
    if (auto* found = root->FindDescendant(name, includeInactive)) return found;
  }
  return nullptr;
}

void SceneManager::UnloadAll() {
  UnloadScene(Active().get());
  UnloadScene(Kept().get());
  Active().reset();
  hasPendingLoad = false;
  sceneLoaded().Clear();
}

void SceneManager::ClearRegistry() { Registry().clear(); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  Scene* kept = SceneManager::KeptScene();
  if (from == kept || !from) return;
  auto& list = from->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> moved = std::move(*it);
  list.erase(it);
  moved->scene_ = kept;
  kept->roots_.push_back(std::move(moved));
}

}  // namespace engine
