#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

// A list of callbacks. A subscription may name an owner object: it ends when the owner is
// destroyed, so a destroyed component is never called back.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : subs_(other.subs_), lastToken_(other.lastToken_) {}
  Event& operator=(const Event& other) {
    subs_ = other.subs_;
    lastToken_ = other.lastToken_;
    return *this;
  }
  ~Event() { *alive_ = false; }

  uint64_t Subscribe(const Object* owner, Callback callback) {
    uint64_t token = ++lastToken_;
    subs_.push_back({owner ? owner->id() : ObjectId{}, owner != nullptr, token, std::move(callback)});
    return token;
  }
  uint64_t Subscribe(Callback callback) { return Subscribe(nullptr, std::move(callback)); }
  void Unsubscribe(uint64_t token) {
    std::erase_if(subs_, [token](const Sub& s) { return s.token == token; });
  }
  // Ends every subscription made by this owner.
  void UnsubscribeOwner(const Object* owner) {
    if (!owner) return;
    ObjectId id = owner->id();
    std::erase_if(subs_, [id](const Sub& s) { return s.hasOwner && s.owner == id; });
  }
  void Clear() { subs_.clear(); }
  size_t Count() const { return subs_.size(); }

  void Invoke(Args... args) {
    Engine::Dispatch dispatch;
    std::shared_ptr<bool> alive = alive_;  // a callback may free the object that holds this event
    std::erase_if(subs_, [](const Sub& s) { return s.hasOwner && !Object::Resolve(s.owner); });
    std::vector<Sub> snapshot = subs_;  // callbacks may subscribe or unsubscribe
    for (auto& sub : snapshot) {
      if (!*alive) return;
      if (sub.hasOwner && !Object::Resolve(sub.owner)) continue;
      if (!sub.callback || !Contains(sub.token)) continue;
      sub.callback(args...);
    }
  }

 private:
  struct Sub {
    ObjectId owner;
    bool hasOwner;
    uint64_t token;
    Callback callback;
  };
  bool Contains(uint64_t token) const {
    for (auto& s : subs_)
      if (s.token == token) return true;
    return false;
  }
  std::vector<Sub> subs_;
  uint64_t lastToken_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
