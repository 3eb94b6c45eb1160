#pragma once

// The building blocks of the bird, acid, spider, plant, goblin, undead, shadow, flower, scale and deep-sea talent handlers: the shared talent kit.

#include "game/talent/families/TalentKit.h"

namespace game::beastkit {
using namespace game::talentkit;
}  // namespace game::beastkit
