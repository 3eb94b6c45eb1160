#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Identifies a live engine object: a slot index plus the slot's generation, so an id of a freed
// object never resolves to whatever later reuses the slot.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  bool IsNull() const { return generation == 0; }
};

// Base of every scene object and component. It registers itself in a slot table on creation and
// leaves it on deletion; Resolve() turns an id back into the object while it is alive and not yet
// flagged for destruction ("the engine's null test").
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // True once Destroy was called on this object (it is freed at the end of the frame).
  bool IsDestroyed() const { return destroyed_; }

  // The object with this id, or null when it was freed or flagged for destruction.
  static Object* Resolve(ObjectId id);
  // How many engine objects exist right now (flagged ones included); tests check for leftovers.
  static size_t LiveCount();

 protected:
  friend class Lifecycle;
  void MarkDestroyed() { destroyed_ = true; }
  // The object with this id if it still exists and is flagged for destruction (the flush).
  static Object* ResolveFlagged(ObjectId id);

 private:
  ObjectId id_;
  bool destroyed_ = false;
};

}  // namespace engine
