#pragma once

#include <vector>

#include "engine/Component.h"

namespace game {

// Puts the starting items into the backpack the first time a scene carrying it starts in a run.
// The game carries it on the character-naming screen, which only a new game passes, so a loaded
// run never gets them; the save game's teardown clears the flag, so every new run gets them once.
// Lives with its scene; the flag lives for the program run.
class InitialItemGiver : public engine::Component {
 public:
  struct ItemEntry {
    int itemId = 0;
    int quantity = 1;
  };

  std::vector<ItemEntry> startingItems;
  bool giveOnStart = true;
  bool refreshUIs = true;
  static inline bool hasGiven = false;

  void GiveStartingItems();
  void RefreshGameUI();
  // Lets the next start give the items again (the teardown of a run calls it).
  static void ResetGiveFlag();

  // What a new run starts with: a campfire, some food and a healing potion.
  static std::vector<ItemEntry> DefaultStartingItems();

 protected:
  void Start() override;
};

}  // namespace game
