/*
 * Holds one queue for the process and runs it from the Update of a component on a kept object.
 * Post makes sure that object exists first, since without it nothing would empty the queue.
 */
#include "app/headless/EventSystem.h"

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace app {
namespace {

std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

engine::Ref<EventSystem>& Current() {
  static engine::Ref<EventSystem> current;
  return current;
}

}  // namespace

engine::GameObject* EventSystem::Ensure() {
  // An object already marked destroyed is not handed out; a new one takes its place.
  if (EventSystem* system = Current().get(); system && !system->gameObject()->IsDestroyed())
    return system->gameObject();
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(object);
  Current() = engine::Ref<EventSystem>(object->AddComponent<EventSystem>());
  return object;
}

void EventSystem::Post(std::function<void()> action) {
  Ensure();
  Queue().push_back(std::move(action));
}

void EventSystem::ClearQueue() { Queue().clear(); }
bool EventSystem::HasQueued() { return !Queue().empty(); }

bool EventSystem::IsSystemObject(const engine::GameObject* object) {
  return object && object->GetComponent<EventSystem>() != nullptr;
}

void EventSystem::Update() {
  // Actions queued while these run wait for the next frame.
  std::vector<std::function<void()>> actions = std::move(Queue());
  // Emptied before the loop: an action may Post, and clearing afterwards would drop what it
  // queued.
  Queue().clear();
  for (auto& action : actions) action();
}

}  // namespace app
