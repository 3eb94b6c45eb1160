/*
 * Creates an object with an InitialItemGiver and fills its list with the default starting items.
 */
#include "scenes/StartingItemsUi.h"

#include "engine/GameObject.h"
#include "game/backpack/InitialItemGiver.h"

namespace scenes {

void AddStartingItems() {
  auto* giver = engine::GameObject::Create("InitialItemGiver")->AddComponent<game::InitialItemGiver>();
  giver->startingItems = game::InitialItemGiver::DefaultStartingItems();
}

}  // namespace scenes
