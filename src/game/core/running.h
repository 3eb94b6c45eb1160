#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/single.h"
#include "game/evolution/EvolutionChainData.h"
#include "game/player/playerattributes.h"

namespace game {

// The run state: owns the player record of the current run and shows it in the fifteen stat
// texts of any scene that has them. It also counts down the player's timed food effects, runs
// the food-over-time effect, takes the character's name and is the entry point of an evolution.
// Its creation rolls the player; it lives across scene loads until the save game's teardown.
class running : public single<running> {
 public:
  // Names longer than this are cut when typed in and when shown.
  static constexpr size_t kMaxNameLength = 12;

  // A second difficulty value that nothing reads (the game's own is on `difficulty`).
  static inline int Difficulty = 0;

  std::unique_ptr<playerattributes> player;

  engine::Ref<engine::Text> titleText, nameText, raceText, levelText, expText, hpText, atkText, defText, vitText,
      mnyText, resText, sanText, spdText, criText, dmgText;
  engine::Ref<engine::InputField> nameInput;

  void UpdateUI();
  void UpdateTitleUI(const std::string& newTitleName);
  // Confirms the name typed into nameInput (or "无") and opens the home scene.
  void InputName();
  void InputName(const std::string& playerName);
  // Evolution chosen on the evolution screen: branch 1 when newRace is its first branch.
  void EvolvePlayerToRace(const std::string& newRace, const EvolutionChainData& chainData);
  void EvolvePlayerRace(const std::string& newRace);
  // Starts the food-over-time effect, replacing a running one without its end message.
  void StartFoodDurationEffect(const ItemStorage::ItemData& foodData, const std::string& initialMessage);
  bool IsFoodEffectRunning() const { return IsRunning(activeFoodRoutine); }
  // One count of the hunger lock and the cost reduction. The run state makes one count per 60
  // seconds of scaled (unpaused) play; time spent at once by an action does not count.
  void TickTimedEffects();

  // The end of a run outside a battle: the message goes to the message log and "End screen"
  // loads, at once or after the given scaled seconds. A run ends once; later calls do nothing.
  static void EndRun(const std::string& message, float delaySeconds = 0);
  // Ends the run when the player has no health left and no battle is on (the battle settles its
  // own defeat). True when the run is over, now or before.
  static constexpr const char* kFallenMessage = "你倒下了...游戏结束";
  static bool EndRunIfFallen(const std::string& message = kFallenMessage);
  static bool IsRunOver();
  // A lost battle ends the run with the lines that ended it (the battle log's killing lines), which
  // the end screen shows; it loads the end screen itself.
  static void EndInBattle(const std::vector<std::string>& battleLines);
  // What the end screen tells under its title: the message lines that ended the run, the last of
  // them the fall itself. Empty while the run goes on.
  static std::vector<std::string> EndLines();
  // The most lines the end screen names.
  static constexpr size_t kMaxEndLines = 6;
  // Whether the run's player has no health left.
  static bool HasFallen();

  // A typed name, or one from a save, made safe to show and log: broken UTF-8, control
  // characters, direction overrides, byte-order marks and zero-width characters dropped, spaces
  // trimmed, cut to kMaxNameLength characters; nothing visible left gives "无".
  static std::string CleanName(const std::string& typed);
  // A name as a panel shows it: past kMaxNameLength characters it is cut with "…".
  static std::string ShownName(const std::string& name);

  // Raised once when a player is created with the run state (the talent screen listens).
  static engine::Event<>& OnPlayerInitialized();
  // Raised after the player evolved or changed race, so that open screens refresh (the talent
  // screen, the passive list, the personal panel's evolution button).
  static engine::Event<>& OnPlayerEvolved();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BindLabels();
  engine::Routine DebugTimer();
  engine::Routine FoodDurationRoutine(ItemStorage::ItemData food, std::string initialMessage);
  engine::Routine LoadEndScreenAfter(float seconds);
  void CountDownTimedEffects();
  engine::RoutineHandle activeFoodRoutine;
  // Scaled seconds toward the next count of the timed food effects.
  double effectTimer = 0;
  bool runOver = false;
  // The message log's mark at the last frame the player stood: the lines after it ended the run.
  uint64_t standingMark = 0;
  std::vector<std::string> endLines;
};

}  // namespace game
