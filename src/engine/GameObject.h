#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class RectTransform;

// A named node of a scene: an active flag, a parent, owned children and owned components.
// Root objects are owned by their scene; children by their parent. Lives until Destroy plus the
// end of that frame, or until its scene is unloaded.
class GameObject : public Object {
 public:
  // Creates an object under parent, or as a root of the active scene when parent is null.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;

  GameObject* parent() const { return parent_; }
  Scene* scene() const;
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under another parent (null: becomes a root of its scene). Keeps order.
  void SetParent(GameObject* newParent);
  // Direct child by name, or a path of names separated by '/'; skips destroyed objects.
  GameObject* FindChild(std::string_view path) const;
  // Any descendant by name, depth first.
  GameObject* FindDescendant(std::string_view name, bool includeInactive = true) const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
      if (child->IsDestroyed()) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  RectTransform* rect() const;

 private:
  friend class Lifecycle;
  friend class Scene;
  friend class SceneManager;
  friend void DontDestroyOnLoad(GameObject* object);
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy())) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool active_ = true;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Flags the object (or component) at once and frees it at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys every child of the object (deferred like Destroy).
void DestroyChildren(GameObject* object);
// Moves the root of this object into the kept scene, so it survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
