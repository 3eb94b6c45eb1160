#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "game/backpack/ItemStorage.h"

namespace game {

class EnemyData;
class playerattributes;

// What exploring and gathering share on the home scene: the cost test and payment (health for
// missing hunger), the special places that hurt instead of rolling, the encounter with its fight
// and escape buttons, and the item find by rarity weighting. Each derived component lives as long
// as one visit of "SampleScene"; every flag starts fresh on the next visit.
class ExpeditionModule : public engine::Component {
 public:
  using ItemData = ItemStorage::ItemData;

  // A pending encounter: the fight and escape buttons are shown until it is settled.
  bool isInBattle = false;
  std::shared_ptr<EnemyData> currentEnemy;

  // Scene references; unset ones are looked up when the component starts.
  engine::Ref<ItemStorage> itemStorage;
  engine::Ref<engine::Button> battleButton;
  engine::Ref<engine::Button> escapeButton;
  engine::Ref<engine::GameObject> battleButtonsPanel;

  int minEscapeVitCost = 5, maxEscapeVitCost = 7;
  int minEscapeResCost = 5, maxEscapeResCost = 7;
  float escapeSuccessRate = 0.7f;

  // Starts the fight with the pending enemy after one second.
  void OnBattleButtonClick();
  // Tries to get away from the pending enemy; a failure leads into the fight.
  void OnEscapeButtonClick();

  // Shows or hides the fight controls. They stay shown while another module's encounter is open,
  // since both modules share the same buttons.
  void SetBattleButtonsActive(bool active);
  // The affordability test: stamina must cover the cost; missing hunger is paid with health.
  bool CheckPlayerResources(int vitCost, int resCost);
  // What a payment really took: under the hunger lock no hunger, with too little hunger only what
  // there was.
  struct Paid {
    int vit = 0;
    int res = 0;
    // "(消耗体力:4 饥饿值:3)", leaving out what took nothing; empty when nothing was taken.
    std::string Text() const;
  };
  // Pays stamina and hunger; hunger that is missing costs its share of the maximum health.
  Paid ConsumePlayerResources(int vitCost, int resCost);
  std::string GetCurrentEnvironment() const;
  std::string GetCurrentSeason() const;
  // Up to count entries of source, picked uniformly without replacement, in pick order.
  std::vector<ItemData> SelectRandomUniqueItems(const std::vector<ItemData>& source, int count);
  virtual void LogCurrentStoredItems() = 0;
  // The encounter routine for the current sub-area.
  engine::Routine EncounterEnemy();
  engine::Routine EncounterEnemy(std::string environment);
  engine::Routine DelayedLoadBattleScene();

  // The item store: the bound one, else the game's (created when there is none yet).
  ItemStorage* GetItemStorage();
  // The run's player, or null without a run state.
  static playerattributes* Player();

  // True while this module has something the player must settle before leaving the home page
  // (an open event or a pending encounter).
  virtual bool HasOpenBusiness() const { return isInBattle; }
  // True while this module's search routine runs (the wait before its outcome).
  virtual bool IsSearching() const = 0;
  // Whether any expedition module of the loaded scenes has an open event or encounter.
  static bool IsEventOrEncounterOpen();
  // For the buttons and keys that leave the home page: true when leaving is allowed; otherwise
  // tells the player what is still open and returns false.
  static bool CanLeaveHome();
  // The module whose encounter the shared fight and escape buttons act on, or null.
  static ExpeditionModule* PendingEncounter();
  // The guard of every home-page action that rolls or spends time (exploring, gathering,
  // resting): while any module has an encounter pending (battleRefusal is shown), an event
  // waiting for a choice, or a search under way, the action is refused with the message and
  // true is returned. So no second encounter replaces the first and no hours pass while a
  // creature or an event waits.
  static bool RefuseWhileBusy(const std::string& battleRefusal);

  // The two sub-areas where nothing is found and an unknown presence hurts the player.
  static bool IsSpecialPlace(const std::string& environment);

 protected:
  // Texts and values in which exploring and gathering differ.
  struct Flavour {
    std::string method;             // "探索" or "采集"
    std::string hungerWarning;      // shown when hunger will not cover the cost
    std::string findLogPrefix;      // engine log line opening a find
    std::string findMessagePrefix;  // "探索发现：" / "采集获得："
    std::string nothingFound;       // empty find list
    std::string locationsLog;       // start-up log of the enemy table's sub-areas
    bool logPickRarity = false;     // the pick log names the rarity
    bool logUniquePicks = false;    // SelectRandomUniqueItems logs its picks
  };
  virtual const Flavour& flavour() const = 0;
  // Shown for a rolled enemy / when no enemy could be rolled.
  virtual void AnnounceEncounter(const EnemyData& enemy) = 0;
  virtual std::string NoEncounterText() const = 0;

  void Start() override;
  // The action's stamina and hunger costs: drawn, scaled by the player's multiplier, at least 1.
  std::pair<int, int> DrawActionCosts(int minVit, int maxVit, int minRes, int maxRes, bool useExploreMultiplier);
  // The special place's toll; ends the run when it kills.
  engine::Routine SpecialPlaceRoutine();
  // The find of exploring or gathering with the given kind and quantity ranges.
  engine::Routine FindItems(std::string environment, std::string season, int minItemTypes, int maxItemTypes,
                            int minItemQuantity, int maxItemQuantity);
  static void Show(const std::string& message);

 private:
  // The one guard behind RefuseWhileBusy and CanLeaveHome: an encounter pending (battleRefusal
  // is shown), then an event waiting for a choice, then, when searchesToo, a search under way.
  static bool RefuseWhileOpen(const std::string& battleRefusal, bool searchesToo);
  bool battleLoadPending = false;
};

}  // namespace game
