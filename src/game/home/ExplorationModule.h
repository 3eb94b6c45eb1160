#pragma once

#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "game/event/EventData.h"
#include "game/event/EventResultHandler.h"
#include "game/home/ExpeditionModule.h"

namespace game {

// The explore button of the home scene. One press spends stamina and hunger, advances the clock
// by 20 to 30 minutes and rolls an event with two choices, an encounter, a find or nothing in the
// current sub-area. Lives for one visit of "SampleScene".
class ExplorationModule : public ExpeditionModule {
 public:
  bool isExploring = false;
  bool isInEvent = false;
  std::shared_ptr<const EventData> currentEvent;
  EventResultHandler::EventResult currentEventResult;

  engine::Ref<engine::Button> eventOption1Button;
  engine::Ref<engine::Button> eventOption2Button;
  engine::Ref<engine::GameObject> eventButtonsPanel;
  engine::Ref<engine::GameObject> eventPanel;
  engine::Ref<engine::Text> eventDescriptionText;
  // The home page's action buttons: an open choice or encounter stands in their place, so they are
  // hidden while either panel is shown.
  engine::Ref<engine::GameObject> actionButtons;

  int minExploreVitCost = 3, maxExploreVitCost = 5;
  int minExploreResCost = 3, maxExploreResCost = 5;
  float eventTriggerRate = 0.25f;
  float encounterEnemyRate = 0.25f;
  float findItemRate = 0.45f;
  int minItemTypes = 1, maxItemTypes = 3;
  int minItemQuantity = 1, maxItemQuantity = 3;

  // The explore button.
  void Explore();
  void OnEventOption1Click();
  void OnEventOption2Click();

  void SetEventButtonsActive(bool active);
  void SetAllButtonsActive(bool eventActive, bool battleActive);
  // Labels and shows the choice buttons of the current event; ends an event without a valid choice.
  void SetEventButtonTexts();
  // Ends the open event without a result.
  void FinishEventProcessing(const std::string& defaultMessage);
  // Applies one chosen result text: its items, and the fight it may start.
  void ProcessEventResult(const std::string& resultText);
  void LogCurrentStoredItems() override;

  bool HasOpenBusiness() const override { return isInBattle || isInEvent; }
  bool IsSearching() const override { return isExploring; }

  engine::Routine TriggerEvent(std::string environment, std::string season);
  engine::Routine FindItemsByExplorationTable(std::string environment, std::string season);

 protected:
  const Flavour& flavour() const override;
  void AnnounceEncounter(const EnemyData& enemy) override;
  std::string NoEncounterText() const override { return "似乎有什么东西一闪而过..."; }
  void Start() override;
  void Update() override;

 private:
  engine::Routine ExploreRoutine();
  void OnEventOptionClick(int option);
};

}  // namespace game
