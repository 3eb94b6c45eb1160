/*
 * Keeps the object tree, in which a parent owns its children and a scene owns its roots. Changes
 * to parentage or activity are made first and then reported to Lifecycle together with the earlier
 * active state, so it can compare the two. Destruction is only flagged here.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() {
  // Children first, then own components, so no component outlives its object.
  children_.clear();
  components_.clear();
}

// The returned pointer does not own the object; the parent's or scene's list does. Without a
// parent, an active scene must exist.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    Scene* scene = SceneManager::ActiveScene();
    raw->scene_ = scene;
    scene->roots_.push_back(std::move(object));
  }
  Engine::MarkDirty();
  return raw;
}

// Climbs to the root because SetParent clears scene_ on an object that gains a parent.
Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

GameObject* GameObject::GetChild(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // The walk starts at the new parent itself, so an object is also refused as its own parent. A
  // cycle would make every climb to the root endless.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: an object cannot become its own descendant");
      return;
    }
  // Has to be read before relinking, since the new ancestors may give another answer.
  bool wasActive = activeInHierarchy();
  std::unique_ptr<GameObject> self;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it != list.end()) {
      self = std::move(*it);
      list.erase(it);
    }
  };
  if (parent_)
    take(parent_->children_);
  else if (scene_)
    take(scene_->roots_);
  // No link has changed yet, so an object found in neither list is left as it was.
  if (!self) return;
  // The object has left its list, but parent_ and scene_ still hold the old links, so this finds
  // the scene it came from. An object that becomes a root stays in that scene.
  Scene* oldScene = scene();
  if (newParent) {
    parent_ = newParent;
    scene_ = nullptr;
    newParent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    scene_ = oldScene ? oldScene : SceneManager::ActiveScene();
    scene_->roots_.push_back(std::move(self));
  }
  Lifecycle::ActivationChanged(this, wasActive);
  Engine::MarkDirty();
}

// Each step takes the first live child with that name and never goes back: "A/B" gives null if the
// first "A" has no "B", even when a second "A" has one. Inactive children count, and an empty path
// gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& child : current->children_)
      if (!child->IsDestroyed() && child->name == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

// Searches depth first, so a match deep under an earlier child wins over a later direct child.
// Leaving out inactive objects skips their whole subtrees; this object's own state is not checked.
GameObject* GameObject::FindDescendant(std::string_view n, bool includeInactive) const {
  for (auto& child : children_) {
    if (child->IsDestroyed() || (!includeInactive && !child->active_)) continue;
    if (child->name == n) return child.get();
    if (auto* found = child->FindDescendant(n, includeInactive)) return found;
  }
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  bool was = activeInHierarchy();
  active_ = active;
  Lifecycle::ActivationChanged(this, was);
  Engine::MarkDirty();
}

// The owner link and the list entry are in place before Lifecycle hears of the component, so code
// run from there can already reach its object and siblings.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  Engine::MarkDirty();
  Lifecycle::Attached(raw);
}

RectTransform* GameObject::rect() const { return GetComponent<RectTransform>(); }

void Destroy(GameObject* object) {
  if (object) Lifecycle::FlagForDestruction(object);
}
void Destroy(Component* component) {
  if (component) Lifecycle::FlagForDestruction(component);
}
// Walks the live child list, which works because Destroy flags the children instead of erasing
// them here.
void DestroyChildren(GameObject* object) {
  if (!object) return;
  for (auto& child : object->children()) Destroy(child.get());
}

}  // namespace engine
