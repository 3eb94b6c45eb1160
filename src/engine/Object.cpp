#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The tables are never freed, so objects still alive while the program's statics are torn down
// (a kept scene that was not shut down) can still leave them safely.
std::vector<Slot>& Slots() {
  static auto* slots = new std::vector<Slot>(1);  // slot 0 is never used
  return *slots;
}

std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = this;
  id_ = {index, slots[index].generation};
}

Object::~Object() {
  auto& slots = Slots();
  Slot& slot = slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  FreeSlots().push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
  if (id.IsNull()) return nullptr;
  auto& slots = Slots();
  if (id.index >= slots.size()) return nullptr;
  const Slot& slot = slots[id.index];
  if (slot.generation != id.generation || slot.object == nullptr) return nullptr;
  if (slot.object->destroyed_) return nullptr;
  return slot.object;
}

Object* Object::ResolveFlagged(ObjectId id) {
  auto& slots = Slots();
  if (id.IsNull() || id.index >= slots.size()) return nullptr;
  const Slot& slot = slots[id.index];
  if (slot.generation != id.generation || slot.object == nullptr || !slot.object->destroyed_) return nullptr;
  return slot.object;
}

size_t Object::LiveCount() {
  size_t n = 0;
  for (const Slot& slot : Slots())
    if (slot.object) ++n;
  return n;
}

}  // namespace engine
