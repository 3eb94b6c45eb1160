#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// A template the code clones: a function that builds a fresh copy under a parent. The caller names
// the copy and fills it in.
class Prefab {
 public:
  using Build = std::function<GameObject*(GameObject* parent)>;
  Prefab() = default;
  explicit Prefab(Build build) : build_(std::move(build)) {}
  explicit operator bool() const { return static_cast<bool>(build_); }
  GameObject* Instantiate(GameObject* parent) const;

 private:
  Build build_;
};

// Builds a fresh copy of the template under parent (null: a root of the active scene).
GameObject* Instantiate(const Prefab& prefab, GameObject* parent);

}  // namespace engine
