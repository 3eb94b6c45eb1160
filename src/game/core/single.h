#pragma once

#include <mutex>

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "game/core/TypeName.h"

namespace game {

// Base of the components the game holds exactly one of. They survive scene loads and are reached
// through Instance(), which finds the one in the loaded scenes or creates it on an object named
// after the class. A later duplicate destroys its own object. Only the save game's teardown
// (new game, load, exit to menu) destroys a registered instance; the next Instance() makes a
// fresh one.
template <class T>
class single : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    T* current = instance_.get();
    if (!current) {
      current = engine::SceneManager::FindObjectOfType<T>();
      if (current) {
        // Registered here before its own creation callback ran: keep it across loads now, or the
        // next scene load would take it away.
        instance_ = current;
        engine::DontDestroyOnLoad(current->gameObject());
        engine::Lifecycle::EnsureAwake(current);
      }
    }
    if (!current) {
      engine::GameObject* object = engine::GameObject::Create(TypeName<T>());
      current = object->template AddComponent<T>();
      instance_ = current;
      engine::DontDestroyOnLoad(object);
      engine::Lifecycle::EnsureAwake(current);
    }
    return current;
  }

  // The registered instance without creating one (null when absent).
  static T* Existing() { return instance_.get(); }

  // Teardown: destroys the registered instance's object (at the end of the frame) and forgets it.
  static void DestroyInstance() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (T* current = instance_.get()) engine::Destroy(current->gameObject());
    instance_.reset();
  }

 protected:
  void Awake() override {
    T* current = instance_.get();
    if (!current) {
      instance_ = static_cast<T*>(this);
      engine::DontDestroyOnLoad(gameObject());
    } else if (current != this) {
      engine::Destroy(gameObject());
    }
  }
  // True when this component is the registered one (a duplicate is being destroyed otherwise).
  bool IsRegistered() const { return instance_.get() == static_cast<const T*>(this); }

 private:
  static inline engine::Ref<T> instance_;
  static inline std::recursive_mutex lock_;
};

}  // namespace game
