/*
 * Drives component callbacks from creation to release. Attached runs Awake and OnEnable at once,
 * or queues the component between BeginSceneBuild and EndSceneBuild. StartPass takes a snapshot of
 * the components under active objects, and UpdatePass and LateUpdatePass reuse it while the frame
 * number is unchanged. Flagging for destruction only marks and queues; FlushDestroyed later runs
 * OnDisable and OnDestroy and frees the memory. The flags awoken_ and started_ on a component
 * limit Awake and Start to one call, and enabledCalled_ pairs OnEnable with OnDisable.
 */
#include "engine/Lifecycle.h"

#include <algorithm>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {
namespace {

bool building = false;
std::vector<Ref<Component>> pendingAwake;
std::vector<ObjectId> destroyQueue;  // objects and components flagged this frame

template <class F>
void Walk(GameObject* object, F&& f) {
  f(object);
  for (size_t i = 0; i < object->childCount(); ++i) Walk(object->GetChild(i), f);
}

// The live components under an active, unflagged object, depth first; inactive subtrees are
// skipped whole.
void CollectActive(GameObject* object, std::vector<Ref<Component>>& out) {
  if (object->IsDestroyed() || !object->activeSelf()) return;
  for (auto& c : object->components()) out.emplace_back(c.get());
  for (size_t i = 0; i < object->childCount(); ++i) CollectActive(object->GetChild(i), out);
}

// Every live component of the loaded scenes, kept scene first, as weak handles. The passes of one
// frame share one snapshot (what Start creates waits for the next frame either way), and its
// storage is reused from frame to frame.
std::vector<Ref<Component>> snapshot;
uint64_t snapshotFrame = UINT64_MAX;

const std::vector<Ref<Component>>& SnapshotComponents(bool reuse) {
  if (reuse && snapshotFrame == Time::frameCount()) return snapshot;
  snapshot.clear();
  for (GameObject* root : SceneManager::AllRoots()) CollectActive(root, snapshot);
  snapshotFrame = Time::frameCount();
  return snapshot;
}

}  // namespace

bool Lifecycle::Building() { return building; }

void Lifecycle::Reset() {
  building = false;
  pendingAwake.clear();
  snapshot.clear();
  snapshotFrame = UINT64_MAX;
  destroyQueue.clear();
}

// Lets a component be woken ahead of its turn during a build. Its entry in pendingAwake stays, and
// EndSceneBuild then finds awoken_ set and does not run Awake again.
void Lifecycle::EnsureAwake(Component* c) {
  if (!c || c->IsDestroyed() || c->awoken_ || !c->owner_->activeInHierarchy()) return;
  Engine::Dispatch dispatch;
  AwakeAndEnable(c);
}

void Lifecycle::BeginSceneBuild() { building = true; }

void Lifecycle::EndSceneBuild() {
  // Cleared before the loop, so components that an Awake adds wake at once. The swap keeps the
  // list stable while callbacks run. Components whose owner is inactive here are skipped;
  // ActivationChanged wakes them later.
  building = false;
  std::vector<Ref<Component>> pending;
  pending.swap(pendingAwake);
  for (auto& ref : pending)
    if (Component* c = ref.get(); c && c->owner_->activeInHierarchy()) AwakeAndEnable(c);
}

void Lifecycle::AwakeAndEnable(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so a nested call from inside Awake cannot run it twice.
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed or disabled the component or deactivated its object, so all of this
  // is checked after it.
  if (!c->IsDestroyed() && c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Lifecycle::Disable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Lifecycle::Attached(Component* c) {
  if (c->owner_->IsDestroyed()) {
    c->MarkDestroyed();  // added to an object on its way out: it goes with it, unawoken
    return;
  }
  Engine::Dispatch dispatch;
  if (building) {
    pendingAwake.emplace_back(c);
    return;
  }
  if (c->owner_->activeInHierarchy()) AwakeAndEnable(c);
}

void Lifecycle::ActivationChanged(GameObject* object, bool was) {
  bool now = object->activeInHierarchy();
  // Turning on an object under an inactive parent goes from false to false and calls nothing.
  if (was == now || object->IsDestroyed()) return;
  Engine::Dispatch dispatch;
  std::vector<Ref<Component>> affected;
  Walk(object, [&](GameObject* o) {
    for (auto& c : o->components_) affected.emplace_back(c.get());
  });
  for (auto& ref : affected) {
    Component* c = ref.get();
    if (!c) continue;
    if (now) {
      // During a build, components not yet awoken stay queued for EndSceneBuild. The next test is
      // repeated per component because an earlier callback may have switched the object off again.
      if (!building || c->awoken_) {
        if (c->owner_->activeInHierarchy()) AwakeAndEnable(c);
      }
    } else {
      Disable(c);
      Routines::StopAllOf(c->id());
    }
  }
}

void Lifecycle::EnabledChanged(Component* c) {
  // A switch made before Awake needs no callback here: AwakeAndEnable reads enabled_ when it runs.
  if (!c->awoken_ || !c->owner_ || !c->owner_->activeInHierarchy()) return;
  Engine::Dispatch dispatch;
  if (c->enabled_)
    AwakeAndEnable(c);
  else
    Disable(c);
}

void Lifecycle::FlagForDestruction(GameObject* object) {
  if (object->IsDestroyed()) return;
  Walk(object, [](GameObject* o) {
    o->MarkDestroyed();
    for (auto& c : o->components_) c->MarkDestroyed();
  });
  // Only the top object is queued, because freeing it frees the marked subtree.
  destroyQueue.push_back(object->id());
  Engine::MarkDirty();
}

void Lifecycle::FlagForDestruction(Component* c) {
  if (c->IsDestroyed()) return;
  c->MarkDestroyed();
  destroyQueue.push_back(c->id());
  Engine::MarkDirty();
}

void Lifecycle::DestroyNow(GameObject* object) {
  // Callbacks first, on the whole subtree, while every object still exists.
  std::vector<Component*> components;
  Walk(object, [&](GameObject* o) {
    for (auto& c : o->components_) components.push_back(c.get());
  });
  for (Component* c : components) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    Routines::StopAllOf(c->id());
  }
  // Then take the object out of its owner, which frees it with everything below it.
  auto remove = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
    if (it == list.end()) return false;
    // Moved out and erased first, so the list holds no half-destroyed entry while destructors run.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
    return true;
  };
  if (object->parent_)
    remove(object->parent_->children_);
  else if (object->scene_)
    remove(object->scene_->roots_);
}

void Lifecycle::FlushDestroyed() {
  // Callbacks can flag more objects; those land in the emptied destroyQueue and are handled in the
  // next round.
  while (!destroyQueue.empty()) {
    std::vector<ObjectId> queue;
    queue.swap(destroyQueue);
    for (ObjectId id : queue) {
      // Freed objects' ids no longer resolve: whatever went with an ancestor is skipped.
      Object* o = Object::ResolveFlagged(id);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        Routines::StopAllOf(c->id());
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    }
  }
}

void Lifecycle::StartPass() {
  for (auto& ref : SnapshotComponents(false)) {
    Component* c = ref.get();
    // A component disabled in its first frame stays unstarted and gets Start in the first pass
    // that finds it enabled.
    if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Lifecycle::UpdatePass() {
  for (auto& ref : SnapshotComponents(true)) {
    Component* c = ref.get();
    // The shared snapshot can hold components enabled only after StartPass; started_ keeps Update
    // from running before their Start.
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    c->Update();
  }
}

void Lifecycle::LateUpdatePass() {
  for (auto& ref : SnapshotComponents(true)) {
    Component* c = ref.get();
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    c->LateUpdate();
  }
}

}  // namespace engine
