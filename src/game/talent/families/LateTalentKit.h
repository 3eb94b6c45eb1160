#pragma once

// The building blocks of the brute, devourer and oddity talent handlers: the shared talent kit.

#include "game/talent/families/TalentKit.h"

namespace game::latekit {
using namespace game::talentkit;
}  // namespace game::latekit
