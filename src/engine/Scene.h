#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"

namespace engine {

// A loaded scene: a name and the root objects it owns. The active scene is replaced by each load;
// the kept scene holds the objects marked to survive loads and lives as long as the program.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Lifecycle;
  friend void DontDestroyOnLoad(GameObject* object);
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// The registry of scene builders and the one loaded scene. A builder creates the scene's objects
// and wires them; the components' creation callbacks run after the builder, then scene-loaded is
// raised, then the new components start on the next update pass.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void Register(const std::string& name, Builder builder);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();

  // Loads a scene. Requested during a frame, it takes effect at the end of that frame; requested
  // from a callback outside a frame (see Engine::Dispatch) or during another load, when that ends;
  // otherwise at once. Returns false (and logs) for an unknown name or while shutting down.
  static bool LoadScene(const std::string& name);
  static bool LoadPending();
  static Scene* ActiveScene();
  static std::string ActiveSceneName();
  static Scene* KeptScene();
  // Raised with the scene's name after a scene was built.
  static Event<const std::string&>& sceneLoaded();

  // Objects by name / components by type, over the active and the kept scene, skipping objects that
  // are flagged for destruction; inactive objects are skipped unless asked for.
  static GameObject* Find(std::string_view name, bool includeInactive = false);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* root : AllRoots())
      if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : AllRoots()) {
      auto part = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  // Live roots of the kept scene then of the active scene.
  static std::vector<GameObject*> AllRoots();

  // Frees every object of every scene and forgets the active scene (the registry stays). For tests
  // and for shutting down.
  static void UnloadAll();
  static void ClearRegistry();

 private:
  friend class Engine;
  static void ApplyPendingLoad();
  static void LoadNow(std::string name);
  static void UnloadScene(Scene* scene);
  // Frees the scene's remaining roots without callbacks (the last step of an unload).
  static void ForgetRoots(Scene* scene);
};

}  // namespace engine
