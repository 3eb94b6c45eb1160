/*
 * Runs one exploration from button press to outcome. Explore tests and charges the cost, then
 * ExploreRoutine moves the clock, waits two seconds and makes a single roll between event,
 * encounter, find and nothing. An event outlives that routine: TriggerEvent only shows it, and a
 * later click on a choice goes through OnEventOptionClick to ProcessEventResult, which may turn it
 * into a pending encounter. isExploring covers the search, while isInEvent and isInBattle cover
 * what waits for the player; the home page's guards depend on these flags.
 */
#include "game/home/ExplorationModule.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/event/EventTableLoader.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {

void SetButtonLabel(engine::Button* button, const std::string& label) {
  if (auto* text = button->gameObject()->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
}

}  // namespace

// The initializer is positional, so its values must keep the field order of Flavour; the closing
// false and true are logPickRarity and logUniquePicks.
const ExpeditionModule::Flavour& ExplorationModule::flavour() const {
  static const Flavour f{"探索",
                         "饥饿值不足！将消耗生命",
                         "探索物品获取 - 环境:",
                         "探索发现：",
                         "探索结束，但一无所获...",
                         "探索模块 - 所有可用的环境类型：",
                         false,
                         true};
  return f;
}

void ExplorationModule::Start() {
  ExpeditionModule::Start();
  SetEventButtonsActive(false);
  single<EventTableLoader>::Instance()->LoadEventTable();
  if (auto* button = eventOption1Button.get()) button->AddListener([this] { OnEventOption1Click(); }, this);
  if (auto* button = eventOption2Button.get()) button->AddListener([this] { OnEventOption2Click(); }, this);
}

// Reads the panels' state on each update, so code that opens or closes them need not touch the
// action buttons. SetActive runs only when the state has to flip: hidden buttons with nothing to
// choose compare false == false and are shown again.
void ExplorationModule::Update() {
  engine::GameObject* buttons = actionButtons.get();
  if (!buttons) return;
  auto shown = [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); };
  const bool choosing = shown(eventPanel) || shown(battleButtonsPanel);
  if (buttons->activeSelf() == choosing) buttons->SetActive(!choosing);
}

void ExplorationModule::Explore() {
  if (RefuseWhileBusy("你正在战斗中，无法探索！")) return;
  // Tested before the payment, so a missing item store costs the player nothing.
  if (!GetItemStorage()) {
    engine::Log::Error("物品存储模块未找到！");
    return;
  }
  // Drawn once for both the test and the payment, so the amounts charged are the ones that passed
  // the test.
  auto [vitCost, resCost] =
      DrawActionCosts(minExploreVitCost, maxExploreVitCost, minExploreResCost, maxExploreResCost, true);
  if (!CheckPlayerResources(vitCost, resCost)) return;
  isExploring = true;
  const Paid paid = ConsumePlayerResources(vitCost, resCost);
  // Missing hunger is paid with health, so the payment itself can kill; no search starts then.
  if (Player()->playerhp <= 0) {
    running::EndRun("你倒下了...");
    return;
  }
  Show("开始探索... " + paid.Text());
  StartRoutine(ExploreRoutine());
}

engine::Routine ExplorationModule::ExploreRoutine() {
  int minutes = engine::Random::Range(20, 30);
  if (sceneont* clock = single<sceneont>::Existing()) {
    for (int i = 0; i < minutes; ++i) clock->TimeChange();
    engine::Log::Info("探索消耗游戏时间: " + std::to_string(minutes) + " 分钟");
  }
  // Read after the clock has moved, so the season is the one that holds once those minutes are
  // over. Both values are kept for the outcome after the wait.
  std::string environment = GetCurrentEnvironment();
  std::string season = GetCurrentSeason();
  // Health is tested again because the clock has run since the test in Explore.
  if (playerattributes* player = Player(); player && player->playerhp <= 0) {
    isExploring = false;
    running::EndRun("你在探索过程中倒下了...");
    co_return;
  }
  co_await engine::WaitForSeconds{2.0};

  if (IsSpecialPlace(environment)) {
    co_await SpecialPlaceRoutine();
  } else {
    // One roll is compared with running sums. With the default rates the limits are 0.25, 0.5 and
    // 0.95: 0.3 brings an encounter, 0.6 a find and 0.97 nothing. The empty outcome gets what the
    // three rates leave of 1, here 0.05.
    float r = engine::Random::Value();
    if (r < eventTriggerRate)
      co_await TriggerEvent(environment, season);
    else if (r < eventTriggerRate + encounterEnemyRate)
      co_await EncounterEnemy(environment);
    else if (r < eventTriggerRate + encounterEnemyRate + findItemRate)
      co_await FindItemsByExplorationTable(environment, season);
    else
      Show("探索结束，但一无所获...");
  }
  // Cleared only after the awaited outcome. If an event opened, isInEvent is already true by now,
  // so no new search can slip in between.
  isExploring = false;
}

engine::Routine ExplorationModule::TriggerEvent(std::string environment, std::string season) {
  currentEvent = single<EventTableLoader>::Instance()->GetRandomEventByEnvironment(environment);
  // A sub-area without an event yields a find instead, so with the default rates finds there rise
  // from 0.45 to 0.7.
  if (!currentEvent) {
    engine::Log::Warning("未能获取到事件，使用默认探索物品获取");
    co_await FindItemsByExplorationTable(environment, season);
    co_return;
  }
  // Set before the labels, because SetEventButtonTexts may end the event at once and clear the
  // flag; set afterwards, it would stay true for an event that is gone.
  isInEvent = true;
  Show("【事件】" + currentEvent->Event);
  if (auto* text = eventDescriptionText.get()) text->SetText(currentEvent->Event);
  SetEventButtonTexts();
  if (!isInEvent) co_return;  // no valid choice: the event already ended
  SetBattleButtonsActive(false);
  // Only the panels are opened here: SetEventButtonsActive(true) would also show a choice button
  // that SetEventButtonTexts has just hidden.
  if (auto* panel = eventButtonsPanel.get()) panel->SetActive(true);
  if (auto* panel = eventPanel.get()) panel->SetActive(true);
  // Reads currentEvent, which an early end has reset; the return above keeps this line from
  // reaching a null pointer.
  engine::Log::Info("触发事件: " + std::to_string(currentEvent->EventNumber) + " - " + currentEvent->Event);
  co_await engine::NextFrame{};
}

engine::Routine ExplorationModule::FindItemsByExplorationTable(std::string environment, std::string season) {
  co_await FindItems(std::move(environment), std::move(season), minItemTypes, maxItemTypes, minItemQuantity,
                     maxItemQuantity);
}

void ExplorationModule::SetEventButtonsActive(bool active) {
  if (auto* button = eventOption1Button.get()) button->gameObject()->SetActive(active);
  if (auto* button = eventOption2Button.get()) button->gameObject()->SetActive(active);
  if (auto* panel = eventButtonsPanel.get()) panel->SetActive(active);
  if (auto* panel = eventPanel.get()) panel->SetActive(active);
}

void ExplorationModule::SetAllButtonsActive(bool eventActive, bool battleActive) {
  SetEventButtonsActive(eventActive);
  SetBattleButtonsActive(battleActive);
}

void ExplorationModule::SetEventButtonTexts() {
  if (!currentEvent) return;
  bool option1Valid = !currentEvent->GetOption1Results().empty();
  bool option2Valid = !currentEvent->GetOption2Results().empty();
  if (auto* button = eventOption1Button.get()) {
    SetButtonLabel(button, currentEvent->Option1.empty() ? "选项一" : currentEvent->Option1);
    button->gameObject()->SetActive(option1Valid);
  }
  if (auto* button = eventOption2Button.get()) {
    // The second choice needs both a result and a label, while a first choice without a label is
    // shown as "选项一".
    bool show = option2Valid && !currentEvent->Option2.empty();
    if (show) SetButtonLabel(button, currentEvent->Option2);
    button->gameObject()->SetActive(show);
  }
  if (!option1Valid && !option2Valid) {
    engine::Log::Warning("事件 " + std::to_string(currentEvent->EventNumber) + " 没有任何有效选项，自动结束");
    FinishEventProcessing("无事发生...");
  }
}

// Leaves currentEvent null, so a caller that wants to log the event has to do it before this call.
void ExplorationModule::FinishEventProcessing(const std::string& defaultMessage) {
  SetEventButtonsActive(false);
  SetBattleButtonsActive(false);
  Show(defaultMessage);
  currentEvent.reset();
  isInEvent = false;
  if (auto* text = eventDescriptionText.get()) text->SetText("");
}

void ExplorationModule::OnEventOption1Click() { OnEventOptionClick(1); }
void ExplorationModule::OnEventOption2Click() { OnEventOptionClick(2); }

void ExplorationModule::OnEventOptionClick(int option) {
  // Ignores a click that arrives after the event was settled, such as the second of two quick
  // clicks.
  if (!isInEvent || !currentEvent) return;
  // Held in a local list, so the text passed on below stays valid although ProcessEventResult
  // resets currentEvent.
  auto results = option == 1 ? currentEvent->GetOption1Results() : currentEvent->GetOption2Results();
  if (results.empty()) {
    engine::Log::Warning("事件 " + std::to_string(currentEvent->EventNumber) + " 选项" + std::to_string(option) +
                         "没有可用的结果");
    FinishEventProcessing("无事发生");
    return;
  }
  int index = engine::Random::Range(0, static_cast<int>(results.size()) - 1);
  ProcessEventResult(results[static_cast<size_t>(index)]);
}

// Applies the result first, then tests for a fallen player, then looks for a fight, so a player
// killed by the result meets no enemy.
void ExplorationModule::ProcessEventResult(const std::string& resultText) {
  SetEventButtonsActive(false);
  SetBattleButtonsActive(false);
  currentEventResult = single<EventResultHandler>::Instance()->ProcessEventResult(resultText, GetItemStorage());
  if (!currentEventResult.message.empty()) Show(currentEventResult.message);
  if (running::EndRunIfFallen()) {
    currentEvent.reset();
    isInEvent = false;
    return;
  }
  if (currentEventResult.shouldEnterBattle) {
    // An earlier enemy must not survive here, or a result that names none would reuse it instead
    // of reaching the random pick. A name that is not found also ends in a random enemy of the
    // current sub-area.
    currentEnemy.reset();
    if (!currentEventResult.enemyToFight.empty())
      currentEnemy = EnemyDataManager::GetEnemyByName(currentEventResult.enemyToFight);
    if (!currentEnemy) currentEnemy = EnemyDataManager::GetRandomEnemyByLocation(GetCurrentEnvironment());
    if (currentEnemy) {
      // Set before isInEvent is cleared below, so HasOpenBusiness stays true while the event turns
      // into an encounter.
      isInBattle = true;
      Show("你遇到了 " + currentEnemy->EnemyName + "！");
      SetBattleButtonsActive(true);
    } else {
      Show("战斗触发，但敌人数据未找到！");
    }
  }
  currentEvent.reset();
  isInEvent = false;
  if (auto* text = eventDescriptionText.get()) text->SetText("");
}

void ExplorationModule::AnnounceEncounter(const EnemyData& enemy) {
  Show("你遇到了 " + enemy.EnemyName + "！");
  engine::Log::Info("【探索遇敌】" + enemy.EnemyName + " | 生命:" + std::to_string(enemy.EnemyHp) + "/" +
                    std::to_string(enemy.EnemyMaxHp));
}

void ExplorationModule::LogCurrentStoredItems() {
  ItemStorage* store = GetItemStorage();
  if (!store) return;
  auto items = store->GetAllItems();
  engine::Log::Info("探索后物品清单 - 共 " + std::to_string(items.size()) + " 种物品");
  for (const auto& [id, info] : items)
    engine::Log::Info("  " + info->data.ItemName + " (ID:" + std::to_string(id) + ") x" +
                      std::to_string(info->quantity));
}

}  // namespace game
