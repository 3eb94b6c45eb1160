/*
 * Carries out what the expedition actions share: drawing and charging costs, finding items, and
 * opening, fighting or escaping an encounter. Texts and the search method come from flavour(), so
 * the same steps serve differently worded actions. An encounter is open while isInBattle is set
 * and currentEnemy exists; the battle buttons depend on that state across all modules. Longer
 * steps are routines that wait between frames, and the static checks look through every module
 * before another action or leaving home is allowed.
 */
#include "game/home/ExpeditionModule.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/Changes.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {
constexpr const char* kBattlePage = "Battle Page";
}  // namespace

// Null without a run state or without a player in it, so callers test the result before use.
playerattributes* ExpeditionModule::Player() {
  running* run = single<running>::Existing();
  return run ? run->player.get() : nullptr;
}

void ExpeditionModule::Show(const std::string& message) { single<Information>::Instance()->ShowInformation(message); }

bool ExpeditionModule::IsSpecialPlace(const std::string& environment) {
  return environment == "岛中心冻湖" || environment == "岛中心火山";
}

ItemStorage* ExpeditionModule::GetItemStorage() {
  // Fetched when first needed and again whenever the reference has become empty.
  if (!itemStorage) itemStorage = single<ItemStorage>::Instance();
  return itemStorage.get();
}

void ExpeditionModule::Start() {
  GetItemStorage();
  // A button that is already set is kept; the search by name only fills a gap.
  if (!battleButton)
    if (auto* object = engine::SceneManager::Find("BattleButton", true))
      battleButton = object->GetComponent<engine::Button>();
  if (!escapeButton)
    if (auto* object = engine::SceneManager::Find("EscapeButton", true))
      escapeButton = object->GetComponent<engine::Button>();

  EnemyDataManager::LoadAllEnemies();
  std::string locations;
  for (const auto& location : EnemyDataManager::GetAllLocations()) {
    if (!locations.empty()) locations += ", ";
    locations += location;
  }
  engine::Log::Info(flavour().locationsLog + locations);
  // Loading this module must not hide the buttons of an encounter that another module has open,
  // which the method itself looks after.
  SetBattleButtonsActive(false);
  single<ExplorationTableLoader>::Instance()->LoadExplorationTable();
}

void ExpeditionModule::SetBattleButtonsActive(bool active) {
  if (!active && PendingEncounter()) active = true;  // another module's encounter still needs them
  if (auto* button = battleButton.get()) button->gameObject()->SetActive(active);
  if (auto* button = escapeButton.get()) button->gameObject()->SetActive(active);
  if (auto* panel = battleButtonsPanel.get()) panel->SetActive(active);
}

std::string ExpeditionModule::GetCurrentEnvironment() const {
  if (sceneont* clock = single<sceneont>::Existing()) return clock->Environment;
  engine::Log::Warning("sceneont.Instance 为 null，使用默认环境");
  return "溪谷密林";
}

std::string ExpeditionModule::GetCurrentSeason() const {
  if (sceneont* clock = single<sceneont>::Existing()) return clock->Season;
  engine::Log::Warning("sceneont.Instance 为 null，使用默认季节");
  return "夏";
}

// Draws both costs first and scales them afterwards, using the player's explore or gather
// multiplier. Without a player the drawn values stand unscaled.
std::pair<int, int> ExpeditionModule::DrawActionCosts(int minVit, int maxVit, int minRes, int maxRes,
                                                      bool useExploreMultiplier) {
  int vitCost = engine::Random::Range(minVit, maxVit);
  int resCost = engine::Random::Range(minRes, maxRes);
  if (playerattributes* player = Player()) {
    float multiplier = useExploreMultiplier ? player->exploreCostMultiplier : player->gatherCostMultiplier;
    vitCost = engine::RoundToInt(multiplier * static_cast<float>(vitCost));
    resCost = engine::RoundToInt(multiplier * static_cast<float>(resCost));
  }
  // Scaling can round a cost down to nothing: 5 at a multiplier of 0.05 is 0.25 and becomes 0,
  // which is raised to 1 here. No action is free.
  return {std::max(1, vitCost), std::max(1, resCost)};
}

// Only missing stamina stops an action. Too little hunger value just brings a warning, because
// ConsumePlayerResources takes the rest from health.
bool ExpeditionModule::CheckPlayerResources(int vitCost, int resCost) {
  playerattributes* player = Player();
  if (!player) {
    engine::Log::Error("玩家实例不存在！");
    return false;
  }
  if (player->playervit < vitCost) {
    Show("体力不足！");
    return false;
  }
  // Under the hunger lock nothing is taken from the meter, so nothing is missing either.
  if (!player->isHungerLocked && player->playerres < resCost) Show(flavour().hungerWarning);
  return true;
}

// Lists what was really paid and leaves out zero amounts: 5 stamina and 3 hunger give "(消耗体力:5
// 饥饿值:3)", while nothing paid gives an empty text, so it can be appended to any message.
std::string ExpeditionModule::Paid::Text() const {
  std::string parts;
  auto part = [&parts](const char* what, int amount) {
    if (amount == 0) return;
    if (!parts.empty()) parts += ' ';
    parts += what;
    parts += std::to_string(amount);
  };
  part("消耗体力:", vit);
  part("饥饿值:", res);
  return parts.empty() ? parts : "(" + parts + ")";
}

ExpeditionModule::Paid ExpeditionModule::ConsumePlayerResources(int vitCost, int resCost) {
  playerattributes* player = Player();
  if (!player) return {};
  Paid paid;
  // Must be read before the meter is reduced, since the shortfall below is measured against the
  // old value.
  int hungerBefore = player->playerres;
  // Stamina is written directly: it is not counted as consumed stamina.
  paid.vit = -ChangeIn(player->playervit, [&] { player->playervit = std::max(0, player->playervit - vitCost); });
  // The change is negative when something is taken, so the minus sign turns it into the amount
  // paid.
  paid.res = -ChangeIn(player->playerres, [&] { player->ModifyRes(-resCost); });
  // Health pays only for hunger that was really missing: under the hunger lock the meter is not
  // touched, so the lock covers the whole cost.
  int shortfall = (!player->isHungerLocked && hungerBefore < resCost) ? resCost - hungerBefore : 0;
  if (shortfall > 0) {
    // A maximum of 0 (no hunger meter at all) costs the minimum instead of dividing by zero.
    float share = engine::SafeRatio(static_cast<float>(player->playermaxhp) * static_cast<float>(shortfall),
                                    static_cast<float>(player->playermaxres));
    // Missing hunger costs the same share of maximum health as it is of the full meter: 5 short
    // with maximum health 100 and maximum hunger 50 gives 100 × 5 / 50 = 10. A small shortfall
    // still costs 1.
    int loss = std::max(1, engine::RoundToInt(share));
    // The line names the health really lost, which the health left may make smaller.
    const int lost = -ChangeIn(player->playerhp, [&] { player->ModifyHp(-loss); });
    if (lost > 0) Show("由于饥饿值不足，你损失了 " + std::to_string(lost) + " 点生命值！");
  }
  // Refreshed last, so that stamina, hunger and health are all shown at their new values.
  if (running* run = single<running>::Existing()) run->UpdateUI();
  return paid;
}

// Draws without putting back, so no entry of the source is taken twice. A count above the source's
// size returns all entries in random order.
std::vector<ExpeditionModule::ItemData> ExpeditionModule::SelectRandomUniqueItems(const std::vector<ItemData>& source,
                                                                                  int count) {
  std::vector<ItemData> remaining = source;
  std::vector<ItemData> picked;
  for (int n = 0; n < count && !remaining.empty(); ++n) {
    int index = engine::Random::Range(0, static_cast<int>(remaining.size()) - 1);
    picked.push_back(remaining[static_cast<size_t>(index)]);
    // Removal comes after the copy into the picks and closes the gap, so the next draw again
    // covers a full range of indexes.
    remaining.erase(remaining.begin() + index);
    if (flavour().logUniquePicks)
      engine::Log::Info("选中物品: " + picked.back().ItemName + " (ID:" + std::to_string(picked.back().ID) + ")");
  }
  return picked;
}

engine::Routine ExpeditionModule::SpecialPlaceRoutine() {
  Show("一个未知且强大的存在注视着你...");
  playerattributes* player = Player();
  if (!player) co_return;
  // At no sanity the toll's sanity costs health instead, and that loss has a line of its own; this
  // line names what the toll itself really took.
  const int sanityLost = -ChangeIn(player->playersan, [&] { player->ModifySan(-20); });
  // Five percent of maximum health, at least 1: a maximum of 200 costs 10, and a maximum of 10
  // gives 0.5 but never less than 1.
  int loss = std::max(1, engine::RoundToInt(0.05f * static_cast<float>(player->playermaxhp)));
  const int healthLost = -ChangeIn(player->playerhp, [&] { player->ModifyHp(-loss); });
  if (running* run = single<running>::Existing()) run->UpdateUI();
  std::string losses;
  if (healthLost > 0) losses = std::to_string(healthLost) + " 点生命值";
  if (sanityLost > 0) {
    if (!losses.empty()) losses += "和 ";
    losses += std::to_string(sanityLost) + " 点精神值";
  }
  if (!losses.empty()) Show("你损失了 " + losses + "。");
  // Checked after both losses, as either of them can bring health to zero.
  if (player->playerhp <= 0) {
    // The end screen comes a second later; the action stays under way until then.
    running::EndRun("你倒下了...", 1.0f);
    co_await engine::WaitForSeconds{1.0};
  }
}

engine::Routine ExpeditionModule::EncounterEnemy() { return EncounterEnemy(GetCurrentEnvironment()); }

// The environment is taken by value because a routine outlives the call that starts it; a
// reference could dangle after a wait.
engine::Routine ExpeditionModule::EncounterEnemy(std::string environment) {
  std::unique_ptr<EnemyData> enemy = EnemyDataManager::GetRandomEnemyByLocation(environment);
  // Ownership becomes shared here, which later lets the battle data hold the same enemy alongside
  // this module.
  currentEnemy = std::move(enemy);
  if (currentEnemy) {
    isInBattle = true;
    AnnounceEncounter(*currentEnemy);
    SetBattleButtonsActive(true);
  } else {
    Show(NoEncounterText());
  }
  co_await engine::NextFrame{};
}

engine::Routine ExpeditionModule::FindItems(std::string environment, std::string season, int minItemTypes,
                                            int maxItemTypes, int minItemQuantity, int maxItemQuantity) {
  const Flavour& f = flavour();
  engine::Log::Info(f.findLogPrefix + environment + ", 季节:" + season);
  ExplorationTableLoader* table = single<ExplorationTableLoader>::Instance();
  auto candidates = table->GetObtainableItems(environment, season, f.method);
  if (candidates.empty()) {
    Show(f.nothingFound);
    co_return;
  }
  // Never asks for more kinds than exist: a draw of 4 with 3 candidates becomes 3.
  int kinds = std::min(engine::Random::Range(minItemTypes, maxItemTypes), static_cast<int>(candidates.size()));
  engine::Log::Info("可用物品数量: " + std::to_string(candidates.size()) + ", 将获取 " + std::to_string(kinds) +
                    " 种物品");
  // The candidates above only gave the count; the actual picks are a separate draw by weight from
  // the same environment, season and method.
  auto picks = table->GetRandomItemsByWeight(environment, season, f.method, kinds);

  ItemStorage* store = GetItemStorage();
  std::string message = f.findMessagePrefix;
  for (size_t i = 0; i < picks.size(); ++i) {
    const ItemData& item = picks[i];
    int quantity = engine::Random::Range(minItemQuantity, maxItemQuantity);
    std::string id = std::to_string(item.ID);
    if (f.logPickRarity)
      engine::Log::Info("添加物品: " + item.ItemName + " (ID:" + id + ", 稀有度:" + std::to_string(item.Rarity) +
                        ") x" + std::to_string(quantity));
    else
      engine::Log::Info("添加物品: " + item.ItemName + " (ID:" + id + ") x" + std::to_string(quantity));
    if (i > 0) message += "、";
    // Each pick is tried against the store as the earlier picks left it, so one that does not fit
    // does not stop the others.
    if (store && store->CanAddItem(item.ID, quantity)) {
      // The result is looked at by both actions, so a refused add is never reported as found.
      if (store->AddItem(item, quantity) == quantity)
        message += item.ItemName + " x" + std::to_string(quantity);
      else
        message += item.ItemName + " (添加失败)";
    } else {
      message += item.ItemName + " (背包已满，无法获取)";
      engine::Log::Warning("背包已满，无法添加 " + item.ItemName + " x" + std::to_string(quantity));
    }
  }
  Show(message);
  LogCurrentStoredItems();
  co_await engine::NextFrame{};
}

void ExpeditionModule::OnBattleButtonClick() {
  // A click counts only with an open encounter and no battle load already waiting.
  if (!isInBattle || !currentEnemy || battleLoadPending) return;
  Show("进入战斗！");
  StartRoutine(DelayedLoadBattleScene());
}

engine::Routine ExpeditionModule::DelayedLoadBattleScene() {
  battleLoadPending = true;  // the buttons take no second fight or escape while the load waits
  co_await engine::WaitForSeconds{1.0};
  // Handed over before the scene load, so that the enemy is in place when the battle page starts.
  if (currentEnemy) BattleDataTransfer::CurrentEnemy = currentEnemy;
  if (!engine::SceneManager::LoadScene(kBattlePage)) battleLoadPending = false;  // the encounter stays open
}

// An escape attempt is paid for whether or not it succeeds. Its costs are drawn directly, without
// the action multipliers.
void ExpeditionModule::OnEscapeButtonClick() {
  if (!isInBattle || !currentEnemy || battleLoadPending) return;
  int vitCost = engine::Random::Range(minEscapeVitCost, maxEscapeVitCost);
  int resCost = engine::Random::Range(minEscapeResCost, maxEscapeResCost);
  // Too little stamina leaves the encounter open, and fighting remains possible.
  if (!CheckPlayerResources(vitCost, resCost)) return;
  const std::string costs = ConsumePlayerResources(vitCost, resCost).Text();
  playerattributes* player = Player();
  // Paying can itself be fatal when missing hunger was taken from health, so this comes before the
  // escape roll.
  if (player && player->playerhp <= 0) {
    running::EndRun("你倒下了...");
    return;
  }
  if (engine::Random::Value() < escapeSuccessRate) {
    Show("逃离成功！" + costs);
    // Both fields are cleared before the buttons are hidden; otherwise this module would still
    // count as a pending encounter and keep them visible.
    isInBattle = false;
    currentEnemy.reset();
    SetBattleButtonsActive(false);
  } else {
    Show("逃离失败！" + costs);
    // A failed escape leads into the battle by the same delayed load as the battle button.
    StartRoutine(DelayedLoadBattleScene());
  }
}

// Returns the first module with an open encounter, or null when there is none.
ExpeditionModule* ExpeditionModule::PendingEncounter() {
  for (auto* module : engine::SceneManager::FindObjectsOfType<ExpeditionModule>(true))
    if (module->isInBattle && module->currentEnemy) return module;
  return nullptr;
}

bool ExpeditionModule::IsEventOrEncounterOpen() {
  for (auto* module : engine::SceneManager::FindObjectsOfType<ExpeditionModule>(true))
    if (module->HasOpenBusiness()) return true;
  return false;
}

bool ExpeditionModule::RefuseWhileBusy(const std::string& battleRefusal) {
  return RefuseWhileOpen(battleRefusal, true);
}

// Unlike RefuseWhileBusy, this ignores running searches, so a search alone does not keep the
// player at home.
bool ExpeditionModule::CanLeaveHome() { return !RefuseWhileOpen("你正在战斗中，无法离开！", false); }

// Shows the reason and returns true when something is open. Separate passes give battles priority
// over events and events over searches, whatever order the modules are found in; a single loop
// would let that order decide the message.
bool ExpeditionModule::RefuseWhileOpen(const std::string& battleRefusal, bool searchesToo) {
  std::vector<ExpeditionModule*> modules = engine::SceneManager::FindObjectsOfType<ExpeditionModule>(true);
  for (ExpeditionModule* module : modules)
    if (module->isInBattle) {
      Show(battleRefusal);
      return true;
    }
  for (ExpeditionModule* module : modules)
    if (module->HasOpenBusiness()) {
      Show("正在处理事件，请选择选项！");
      return true;
    }
  if (searchesToo)
    for (ExpeditionModule* module : modules)
      if (module->IsSearching()) {
        // Names the method of the module that is searching, which may differ from the action just
        // refused.
        Show("正在" + module->flavour().method + "中，请稍候...");
        return true;
      }
  return false;
}

}  // namespace game
