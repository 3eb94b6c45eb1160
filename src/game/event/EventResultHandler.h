#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/single.h"

namespace game {

// Turns a chosen event result text into items and an encounter request. Item names in square
// brackets are granted ("[野莓]" one, "[野莓×2]" two); the words "进入战斗" or "扑来" ask for a
// fight. Created on first use and kept across scene loads until the save game's teardown.
class EventResultHandler : public single<EventResultHandler> {
 public:
  struct ItemGain {
    std::string itemName;
    int quantity = 0;
  };
  struct EventResult {
    std::string message;                // the result text as shown, plus a note on items that did not fit
    std::vector<ItemGain> itemsGained;  // after processing: only what went into the backpack
    std::string enemyToFight;           // empty when no name was found
    bool shouldEnterBattle = false;
  };

  // Grants the items named in the text into the store and tells whether a fight follows.
  EventResult ProcessEventResult(const std::string& resultText, ItemStorage* itemStorage);
  // Fills result.itemsGained with every bracketed item of the text, in two passes (quantity form,
  // then plain names; a bracket of the quantity form is never read again as one whole name).
  static void ParseItemGains(const std::string& text, EventResult& result);
  // The item names a result text really grants, in the order ParseItemGains finds them.
  static std::vector<std::string> GrantedItemNames(const std::string& text);
  // The result text as the player reads it: a bracketed quantity is written "[骨头 x2]", as every
  // other line of the game writes an item with its count.
  static std::string ShownText(const std::string& text);
  // The enemy a battle text names: the first bracketed text, else the words before "扑来" back
  // to the nearest comma; nothing when neither is there.
  static std::optional<std::string> ExtractEnemyName(const std::string& text);
  // Adds one gain to the store, all or nothing; false when nothing was added.
  bool AddItemToInventory(const ItemGain& gain, ItemStorage* itemStorage, bool* noRoom = nullptr);
  // The item record of that name, or null; the name cache is built on first use.
  const ItemStorage::ItemData* GetItemDataByName(const std::string& itemName);
  void LoadItemNameCache();

  ItemStorage* DefaultItemStorage() const { return itemStorage.get(); }

 protected:
  void Start() override;

 private:
  engine::Ref<ItemStorage> itemStorage;
  std::optional<std::map<std::string, ItemStorage::ItemData>> itemNameCache;
};

}  // namespace game
