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
bool loading = false;       // a load is under way: unloading, building or raising scene-loaded
bool shuttingDown = false;  // UnloadAll is freeing everything; loads are refused
constexpr int kMaxPasses = 8;
constexpr int kMaxChainedLoads = 16;

}  // namespace

// Destroys every root of the scene and flushes. OnDestroy callbacks may create new roots in the
// scene being unloaded, so this repeats a few times; whatever is still left is then freed without
// callbacks rather than kept alive in a scene that is going away.
void SceneManager::UnloadScene(Scene* scene) {
  if (!scene) return;
  for (int pass = 0; pass < kMaxPasses && !scene->roots().empty(); ++pass) {
    std::vector<GameObject*> roots;
    for (auto& r : scene->roots()) roots.push_back(r.get());
    for (GameObject* r : roots) Destroy(r);
    Lifecycle::FlushDestroyed();
  }
  if (!scene->roots().empty()) {
    Log::Warning("scene '" + scene->name() + "': objects kept being created while it was unloaded");
    ForgetRoots(scene);
  }
}

void SceneManager::LoadNow(std::string name) {
  auto it = Registry().find(name);
  if (it == Registry().end()) return;
  SceneManager::Builder builder = it->second;  // the builder may re-register scenes
  loading = true;
  UnloadScene(Active().get());
  Active() = std::make_unique<Scene>(name);
  Lifecycle::BeginSceneBuild();
  builder();
  Lifecycle::EndSceneBuild();
  Engine::MarkDirty();
  sceneLoaded().Invoke(name);
  loading = false;
}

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
  if (shuttingDown) {
    Log::Warning("scene load ignored while shutting down: " + name);
    return false;
  }
  pendingLoad = name;
  hasPendingLoad = true;
  // Inside a frame or a dispatch, or while another load is under way (a request from a builder,
  // an OnDestroy or a scene-loaded handler), the load waits for the end of that frame, dispatch or
  // load.
  if (Engine::Deferring() || loading) return true;
  ApplyPendingLoad();
  return true;
}

bool SceneManager::LoadPending() { return hasPendingLoad; }

void SceneManager::ApplyPendingLoad() {
  if (loading) return;  // the load under way applies it when it is done
  for (int chained = 0; hasPendingLoad; ++chained) {
    hasPendingLoad = false;
    if (chained == kMaxChainedLoads) {
      Log::Error("scene loads keep requesting further loads; stopped at " + ActiveSceneName());
      return;
    }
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
  shuttingDown = true;
  hasPendingLoad = false;
  // The kept scene's OnDestroy may create objects in the active scene and the other way round.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool empty = (!Active() || Active()->roots().empty()) && Kept()->roots().empty();
    if (empty) break;
    UnloadScene(Active().get());
    UnloadScene(Kept().get());
  }
  if (Active()) ForgetRoots(Active().get());
  ForgetRoots(Kept().get());
  Active().reset();
  hasPendingLoad = false;
  loading = false;
  sceneLoaded().Clear();
  shuttingDown = false;
}

void SceneManager::ForgetRoots(Scene* scene) {
  if (!scene) return;
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.swap(scene->roots_);
  roots.clear();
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
