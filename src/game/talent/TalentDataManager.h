#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/talent/TalentData.h"

namespace game {

// A talent as owned by the player or an enemy: a shared row of the catalogue, never a copy.
using TalentRef = std::shared_ptr<TalentData>;

// The talent catalogue, read from "TalentTree" once per program run and kept until Reset (tests,
// or a program that wants to re-read its data). Rows already handed out stay alive with their
// owners after a reset.
class TalentDataManager {
 public:
  TalentDataManager() = delete;

  // Loads the catalogue unless it is already loaded (a missing table leaves it empty for good).
  static void LoadAllTalents();
  // Every talent whose race is exactly `race`, in table order.
  static std::vector<TalentRef> GetTalentsByRace(const std::string& race);
  // One talent of the race chosen uniformly, or null (with a warning) when the race has none.
  static TalentRef GetRandomTalentByRace(const std::string& race);
  // The first talent in table order with this id, or null.
  static TalentRef GetTalentById(int id);
  // The whole catalogue in table order.
  static const std::vector<TalentRef>& GetAllTalents();

  // Forgets the catalogue; the next lookup reads the table again.
  static void Reset();

 private:
  static inline std::optional<std::vector<TalentRef>> allTalents;
};

}  // namespace game
