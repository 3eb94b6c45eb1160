#pragma once

namespace game {

// One backpack entry in the save file: the item's id and how many.
class ItemSaveData {
 public:
  ItemSaveData() = default;
  ItemSaveData(int id, int count) : itemId(id), quantity(count) {}

  int itemId = 0;
  int quantity = 0;

  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("itemId", s.itemId);
    v("quantity", s.quantity);
  }
};

}  // namespace game
