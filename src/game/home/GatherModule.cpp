/*
 * Gather runs the checks that can refuse, takes the payment and starts GatherRoutine, which moves
 * the clock and then settles on one outcome. The two share isGathering, which IsSearching reports
 * while a trip runs. The payment and the passing of time are each followed by a health test, since
 * either may end the run before anything is found. Costs, item finds and encounters come from
 * ExpeditionModule, to which flavour and AnnounceEncounter supply the wording.
 */
#include "game/home/GatherModule.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/battle/EnemyData.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/player/playerattributes.h"

namespace game {

const ExpeditionModule::Flavour& GatherModule::flavour() const {
  static const Flavour f{"采集",
                         "饥饿值不足！将消耗生命代替！",
                         "采集物品获取 - 环境:",
                         "采集获得：",
                         "采集结束，但一无所获...",
                         "采集模块 - 所有可用的环境类型：",
                         true,
                         false};
  return f;
}

void GatherModule::Gather() {
  if (RefuseWhileBusy("你正在战斗中，无法采集！")) return;
  // Tested before the costs are drawn, so a trip that could store nothing takes no stamina or
  // hunger.
  if (!GetItemStorage()) {
    engine::Log::Error("物品存储模块未找到！");
    return;
  }
  auto [vitCost, resCost] =
      DrawActionCosts(minGatherVitCost, maxGatherVitCost, minGatherResCost, maxGatherResCost, false);
  if (!CheckPlayerResources(vitCost, resCost)) return;
  isGathering = true;
  const Paid paid = ConsumePlayerResources(vitCost, resCost);
  if (Player()->playerhp <= 0) {
    running::EndRun("你倒下了...");
    return;
  }
  Show("开始采集... " + paid.Text());
  StartRoutine(GatherRoutine());
}

engine::Routine GatherModule::GatherRoutine() {
  int minutes = engine::Random::Range(10, 20);
  if (sceneont* clock = single<sceneont>::Existing()) {
    for (int i = 0; i < minutes; ++i) clock->TimeChange();
    engine::Log::Info("采集消耗游戏时间: " + std::to_string(minutes) + " 分钟");
  }
  // Read after the clock has moved, so a trip that crosses into a new season searches with the new
  // one.
  std::string environment = GetCurrentEnvironment();
  std::string season = GetCurrentSeason();
  if (playerattributes* player = Player(); player && player->playerhp <= 0) {
    isGathering = false;
    running::EndRun("你在采集过程中倒下了...");
    co_return;
  }
  co_await engine::WaitForSeconds{1.5};

  if (IsSpecialPlace(environment)) {
    co_await SpecialPlaceRoutine();
  } else {
    // One roll decides among three outcomes. With the default rates, 0.5 finds items, 0.75 misses
    // 0.7 but lies under 0.9 and meets an enemy, and 0.95 finds nothing.
    float r = engine::Random::Value();
    if (r < findItemRate)
      co_await GatherItemsByExplorationTable(environment, season);
    else if (r < findItemRate + encounterEnemyRate)
      co_await EncounterEnemy(environment);
    else
      Show("采集结束，但一无所获...");
  }
  // Cleared only after the awaited routine has finished, so the module counts as searching through
  // a find or an encounter.
  isGathering = false;
}

engine::Routine GatherModule::GatherItemsByExplorationTable(std::string environment, std::string season) {
  co_await FindItems(std::move(environment), std::move(season), minItemTypes, maxItemTypes, minItemQuantity,
                     maxItemQuantity);
}

void GatherModule::AnnounceEncounter(const EnemyData& enemy) {
  Show("采集时惊动了 " + enemy.EnemyName + "！");
  engine::Log::Info("【采集遇敌】" + enemy.EnemyName);
}

void GatherModule::LogCurrentStoredItems() {
  ItemStorage* store = GetItemStorage();
  if (!store) return;
  auto items = store->GetAllItems();
  engine::Log::Info("采集后物品清单 - 共 " + std::to_string(items.size()) + " 种物品");
  for (const auto& [id, info] : items)
    engine::Log::Info("  " + info->data.ItemName + " x" + std::to_string(info->quantity));
}

}  // namespace game
