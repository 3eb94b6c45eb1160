#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A weak handle to an engine object. It reads null as soon as Destroy was called on the object,
// and stays null after the object is freed, even if its memory is reused.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object type");
    return static_cast<T*>(Object::Resolve(id_));
  }
  T* operator->() const {
    T* object = get();
    assert(object && "dereferencing a null Ref");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

}  // namespace engine
