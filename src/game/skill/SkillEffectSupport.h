#pragma once

#include <string>
#include <string_view>

#include "engine/Format.h"
#include "game/passive/PassiveManager.h"

// Small pieces the skill effects share.

namespace game::skilleffects {

// A stored fraction as the whole percent shown to the player (0.25 -> "25").
inline std::string Percent(float fraction) { return engine::FormatF0(static_cast<double>(fraction) * 100.0); }

// One event for the passive manager, when there is one.
inline void Report(std::string_view eventType, const PassiveManager::EventValue& value = {}) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(eventType, value);
}

}  // namespace game::skilleffects
