#pragma once

#include <string>

#include "game/home/ExpeditionModule.h"

namespace game {

// The gather button of the home scene: exploring without events. One press spends stamina and
// hunger, advances the clock by 10 to 20 minutes and rolls a find (more often than exploring), an
// encounter or nothing. Lives for one visit of "SampleScene".
class GatherModule : public ExpeditionModule {
 public:
  bool isGathering = false;

  int minGatherVitCost = 2, maxGatherVitCost = 4;
  int minGatherResCost = 2, maxGatherResCost = 4;
  float findItemRate = 0.7f;
  float encounterEnemyRate = 0.2f;
  int minItemTypes = 1, maxItemTypes = 2;
  int minItemQuantity = 1, maxItemQuantity = 4;

  // The gather button.
  void Gather();
  void LogCurrentStoredItems() override;
  bool IsSearching() const override { return isGathering; }

  engine::Routine GatherItemsByExplorationTable(std::string environment, std::string season);

 protected:
  const Flavour& flavour() const override;
  void AnnounceEncounter(const EnemyData& enemy) override;
  std::string NoEncounterText() const override { return "采集时似乎惊动了什么，但什么都没发生..."; }

 private:
  engine::Routine GatherRoutine();
};

}  // namespace game
