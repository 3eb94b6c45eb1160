#pragma once

namespace scenes {

// Puts the giver of a new run's starting items into the scene being built (the naming screen,
// which only a new game passes).
void AddStartingItems();

}  // namespace scenes
