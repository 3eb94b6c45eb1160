/*
 * Applies consumable items to a battle in two ways: a potion drunk in the player's turn, and a
 * queue of items readied beforehand that is worked off once. Potions pass a chain of refusals,
 * leave the backpack, and then act on the player's meters, statuses or next-hit counters. Readied
 * items mostly become lasting statuses whose name and typed CustomData are the contract with two
 * later passes, which look the statuses up by name and unpack the payload. A changed status name
 * or payload type must therefore change on both sides. Log lines are mostly tied to whether a
 * status landed or a meter moved.
 */
#include <algorithm>
#include <utility>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlePotionUIManager.h"
#include "game/core/Changes.h"
#include "game/skill/StatusManager.h"

// The battle items: potions drunk during the player's turn, the items queued on the backpack
// page that act at battle start, and the round passes of the statuses those items leave.

namespace game {

namespace {

// Turns a ratio into whole-percent text, so 0.15 becomes "15". The percent sign is left to the
// caller.
std::string Percent(float value) { return engine::FormatF0(value * 100); }

// A RemainingTurns of -1 stands for no countdown: UpdateStatusUI prints turns only above 0 and
// stacks only above 1, so such a status shows as its bare name.
std::shared_ptr<Status> PermanentBuff(const std::string& name) {
  auto status = std::make_shared<Status>(name, StatusType::Buff);
  status->RemainingTurns = -1;
  status->Stacks = 1;
  return status;
}

// The enemy's side of an item for the whole battle, named after the item and what it lowers.
std::shared_ptr<Status> PermanentDebuff(const std::string& name) {
  // Reuses the buff's lasting setup and switches only the type, so a change to PermanentBuff's
  // duration or stacks reaches the debuffs too.
  auto status = PermanentBuff(name);
  status->Type = StatusType::Debuff;
  return status;
}

// The pointer form of any_cast gives null instead of throwing when CustomData is empty or holds
// another type. The match is exact: a stored pair of float and int is not found as a pair of int
// and float. The result points into the status, so it is good only while that status lives and its
// CustomData is not replaced.
template <class T>
const T* Payload(const Status& status) {
  return std::any_cast<T>(&status.CustomData);
}

}  // namespace

// Returns true only when the potion was taken out and applied; every refusal logs its reason and
// leaves the turn's potion unspent. The once-per-turn test comes first, so after a potion has been
// drunk that message wins over the one about whose turn it is.
bool BattleManager::UsePotion(const ItemStorage::ItemData& potionData) {
  if (hasUsedPotionThisTurn) {
    AddBattleInfo("本回合已经使用过药剂，无法再次使用！");
    return false;
  }
  // A potion is one of the player's choices: never in the enemy's turn or between turns.
  if (isBattleEnd || !isPlayerTurn || !isWaitingForAction) {
    AddBattleInfo("现在不是你的回合，无法使用药剂！");
    return false;
  }
  ItemStorage* storage = ItemStorage::Instance();
  if (!storage->HasItem(potionData.ID)) {
    AddBattleInfo("背包中没有 " + potionData.ItemName + "！");
    return false;
  }
  // A potion that would change nothing stays in the backpack, and the turn's potion is not spent.
  if (const std::string wasted = PotionWastedReason(potionData); !wasted.empty()) {
    AddBattleInfo(WastedPotionLine(wasted, potionData.ItemName));
    return false;
  }
  // Taken out first: a potion that cannot be taken out does nothing.
  if (storage->RemoveItem(potionData.ID, 1) != 1) {
    AddBattleInfo("移除药剂 " + potionData.ItemName + " 失败！");
    return false;
  }
  ApplyPotionEffect(potionData);
  hasUsedPotionThisTurn = true;
  // The panel is optional: with none in the scene the potion still counts as used, because the
  // flag above, not the button, enforces the limit.
  if (auto* panel = engine::SceneManager::FindObjectOfType<BattlePotionUIManager>(true)) panel->DisableMainButton();
  AddBattleInfo("使用了 " + potionData.ItemName + "！");
  return true;
}

// An empty result means the potion may be drunk; otherwise the text names the full meters. The
// potion is wasted only if it touches at least one meter, lowers none, and each one it would
// refill is already at its maximum.
std::string BattleManager::PotionWastedReason(const ItemStorage::ItemData& potion) const {
  if (!player) return {};
  // Buffs, cleanses and the potions with effects of their own always do something.
  static constexpr int kOwnEffect[] = {90129, 90130, 90133, 90135, 90138, 90142, 90168, 90181, 90212};
  if (potion.FoodAtk != 0 || potion.FoodDef != 0 || potion.FoodSpd != 0 || potion.FoodProbability != 0 ||
      std::find(std::begin(kOwnEffect), std::end(kOwnEffect), potion.ID) != std::end(kOwnEffect))
    return {};
  struct Meter {
    float refill;
    int value, max;
    const char* name;
  };
  const playerattributes& p = *player;
  // The casts are required because braces do not allow an int to narrow to the float refill. The
  // order here is the order of the names in the message.
  const Meter meters[] = {{potion.FoodHp, p.playerhp, p.playermaxhp, "生命值"},
                          {static_cast<float>(potion.FoodVit), p.playervit, p.playermaxvit, "体力"},
                          {static_cast<float>(potion.FoodMny), p.playermny, p.playermaxmny, "精神力"},
                          {static_cast<float>(potion.FoodSan), p.playersan, p.playermaxsan, "精神值"}};
  std::string full;
  for (const Meter& meter : meters) {
    // The test must come before the full-meter test. A potion with health 0.2 at full health and
    // sanity -5 passes the first meter as full, then returns empty here and may be drunk.
    if (meter.refill < 0) return {};  // a loss is a change too
    if (meter.refill == 0) continue;
    // One meter with room is enough to allow the potion, whatever the others hold.
    if (meter.value < meter.max) return {};
    if (!full.empty()) full += "、";
    full += meter.name;
  }
  // With health and stamina both full and both refilled the result is "生命值、体力已满". A potion that
  // touches no meter leaves the list empty and is not held back.
  return full.empty() ? std::string() : full + "已满";
}

// Works in a fixed order: meters, then a three-turn buff, then the effect tied to the ID. The
// caller has already removed the potion from the backpack, so nothing here checks ownership.
void BattleManager::ApplyPotionEffect(const ItemStorage::ItemData& potion) {
  if (!player) return;
  // Each line names what the potion really gave or took: a full meter gains nothing and gets no
  // line.
  int heal = 0;
  // Below 1 the value is a share of maximum health, from 1 up it is points. With a maximum of 200,
  // 0.25 heals 50 and 30 heals 30; exactly 1 is one point, not the whole bar.
  if (potion.FoodHp > 0 && potion.FoodHp < 1)
    heal = engine::RoundToInt(potion.FoodHp * static_cast<float>(player->playermaxhp));
  else if (potion.FoodHp >= 1)
    heal = static_cast<int>(potion.FoodHp);
  if (potion.FoodHp > 0) {
    HealTarget(player, heal, false, [this](int healed) {
      if (healed > 0) AddBattleInfo("回复 " + std::to_string(healed) + " 点生命！");
    });
  }
  // Negative changes are reported as well, with their sign; only a change of 0 stays silent.
  auto tell = [this](const char* label, int change) {
    if (change == 0) return;
    std::string line = label;
    line += engine::FormatSigned(change);
    AddBattleInfo(line + "！");
  };
  if (potion.FoodVit != 0) tell("体力 ", ChangeIn(player->playervit, [&] { player->ModifyVit(potion.FoodVit); }));
  if (potion.FoodMny != 0) tell("精神力 ", ChangeIn(player->playermny, [&] { player->ModifyMny(potion.FoodMny); }));
  if (potion.FoodSan != 0) tell("精神值 ", ChangeIn(player->playersan, [&] { player->ShiftSan(potion.FoodSan); }));

  // All bonuses of one potion share a single status, so they run out together. The name carries a
  // prefix that sets it apart from the statuses of readied items.
  auto buff = std::make_shared<Status>("药剂:" + potion.ItemName, StatusType::Buff);
  // The log line below spells out the same 3 rounds; change both together.
  buff->RemainingTurns = 3;
  bool hasBonus = false;
  // Skips zero values and remembers whether anything was set, so a potion without bonuses never
  // adds an empty status.
  auto setBonus = [&hasBonus](float value, float& field) {
    if (value == 0) return;
    field = value;
    hasBonus = true;
  };
  setBonus(potion.FoodAtk, buff->AttackBonus);
  setBonus(potion.FoodDef, buff->DefenseBonus);
  setBonus(potion.FoodSpd, buff->SpeedBonus);
  setBonus(potion.FoodProbability, buff->CriticalBonus);
  // OtherValues has no fixed meaning across potions: here it is an evasion ratio, while 90181 and
  // 90212 read it as a number of stacks. That is why the IDs are tested and not just the value.
  if ((potion.ID == 90130 || potion.ID == 90138) && potion.OtherValues > 0) {
    buff->EvasionBonus = potion.OtherValues;
    hasBonus = true;
  }
  if (hasBonus && AddStatusToTarget(player, buff)) AddBattleInfo("获得持续3回合的增益效果！");

  switch (potion.ID) {
    case 90129:
      RemoveStatusStacks(playerStatuses, "中毒", 3);
      AddBattleInfo("清除了3层中毒效果！");
      break;
    case 90133:
      RemoveStatusStacks(playerStatuses, "冰冻", 2);
      AddBattleInfo("清除了2层冰冻效果！");
      break;
    case 90135:
      ClearRandomDebuff(playerStatuses);
      AddBattleInfo("随机清除了一种负面状态！");
      break;
    case 90142:
      RemoveStatusStacks(playerStatuses, "灼烧", 2);
      AddBattleInfo("清除了2层灼烧效果！");
      break;
    case 90168:
      // Recorded after the refills above, so a potion that also refills stamina or spirit stores
      // the raised values.
      cachedHpForMoment = player->playerhp;
      cachedVitForMoment = player->playervit;
      cachedMnyForMoment = player->playermny;
      momentRemainingTurns = 3;
      AddBattleInfo("记录了当前生命、体力、精神力，3回合后将恢复至此状态。");
      break;
    case 90181:
      // The log names the stacks the potion really gives.
      extraFreezeOnNextHit = static_cast<int>(potion.OtherValues);
      AddBattleInfo("获得永霜狂怒：下一次攻击将附加" + std::to_string(extraFreezeOnNextHit) + "层冰冻！");
      break;
    case 90212:
      extraArmorBreakOnNextHit = static_cast<int>(potion.OtherValues);
      AddBattleInfo("获得龙星之力：下一次攻击将附加" + std::to_string(extraArmorBreakOnNextHit) + "层碎甲！");
      break;
    default:
      break;
  }
}

// Applies the readied items in queue order. BattleManager::Start calls it once, after the
// battle-start talents and before the round routine.
void BattleManager::ApplyPendingMiscEffect() {
  if (!BattlePreparationManager::HasPendingEffect()) return;
  auto queue = BattlePreparationManager::ConsumeAllPendingEffects();
  while (!queue.empty()) {
    // The item has to be moved out before pop, which destroys the front element.
    ItemStorage::ItemData item = std::move(queue.front());
    queue.pop();
    AddBattleInfo("【战斗前效果】" + item.ItemName + " 生效！");
    ApplySingleMiscEffect(item);
  }
}

// The plain stat fields are handled first for every item, whatever its ID; the switch then adds
// what belongs to the single item. The enemy may be null, so the branches that touch it test for
// it and the player's half still works alone.
void BattleManager::ApplySingleMiscEffect(const ItemStorage::ItemData& effect) {
  if (!player) return;
  EnemyData* enemy = currentEnemy.get();
  const std::string& name = effect.ItemName;

  // Each stat gets its own status, named after the item and the stat, so one can be refused
  // without losing the others or their log lines.
  if (effect.FoodAtk != 0) {
    auto buff = PermanentBuff(name + "·攻击");
    buff->AttackBonus = effect.FoodAtk;
    if (AddStatusToTarget(player, buff)) AddBattleInfo("攻击 +" + Percent(effect.FoodAtk) + "%");
  }
  if (effect.FoodDef != 0) {
    auto buff = PermanentBuff(name + "·防御");
    buff->DefenseBonus = effect.FoodDef;
    if (AddStatusToTarget(player, buff)) AddBattleInfo("防御 +" + Percent(effect.FoodDef) + "%");
  }
  if (effect.FoodSpd != 0) {
    auto buff = PermanentBuff(name + "·速度");
    buff->SpeedBonus = effect.FoodSpd;
    if (AddStatusToTarget(player, buff)) AddBattleInfo("速度 +" + Percent(effect.FoodSpd) + "%");
  }
  // Only a share strictly between 0 and 1 raises the maximum: 0.1 of 250 gives 25. Values of 1 or
  // more do nothing here.
  if (effect.FoodHp > 0 && effect.FoodHp < 1) {
    int gain = engine::RoundToInt(effect.FoodHp * static_cast<float>(player->playermaxhp));
    const int added = ChangeIn(player->playermaxhp, [&] { player->GainMaxHp(gain); });
    // Sums what ChangeIn reports, not the requested gain, over all queued items. OnDestroy relies
    // on this total when it calls RevertTempMaxHpBonus, so another temporary rise of the maximum
    // must be added here too.
    tempMaxHpBonus = engine::SatAdd(tempMaxHpBonus, added);
    AddBattleInfo("最大生命 +" + Percent(effect.FoodHp) + "% (" + std::to_string(gain) + ")");
  }

  // Stores the payload and hands back the same status, so it can be built inside the
  // AddStatusToTarget call. The type written here must be exactly the one the later passes ask
  // Payload for; a mismatch raises no error, the effect just never fires.
  auto withPayload = [](std::shared_ptr<Status> status, std::any payload) {
    status->CustomData = std::move(payload);
    return status;
  };
  switch (effect.ID) {
    case 90125:
      AddBattleInfo("营火已点燃，可进行烹饪（功能未完全实现）");
      break;
    case 90139:
      // IsNight is true before hour 6 and after hour 18, and false when there is no clock. The
      // hour is read once, at battle start, so the buff does not come or go with the clock later.
      if (!IsNight()) {
        AddBattleInfo("极夜星粉：白天无效果。");
      } else {
        auto buff = PermanentBuff("极夜星粉");
        buff->CriticalBonus = effect.OtherValues;
        buff->CriticalDamageBonus = effect.OtherValues;
        if (AddStatusToTarget(player, buff)) AddBattleInfo("极夜星粉：夜晚双暴 +" + Percent(effect.OtherValues) + "%");
      }
      break;
    case 90140: {
      auto buff = PermanentBuff("冰甲");
      buff->DamageReduction = 0.4f;
      // The stack count is the number of layers, cut down to a whole number; the reduction is per
      // layer and fixed.
      buff->Stacks = static_cast<int>(effect.OtherValues);
      if (AddStatusToTarget(player, buff))
        AddBattleInfo("获得 " + std::to_string(buff->Stacks) + " 层冰甲，每层减免40%伤害");
      break;
    }
    case 90143: {
      // This item takes its interval from OtherValues, while 90187 takes it from FoodInterval.
      // Both end up as the same pair of chance and interval.
      int interval = static_cast<int>(effect.OtherValues);
      if (AddStatusToTarget(
              player, withPayload(PermanentBuff("幻彩羽装"), std::pair<float, int>(effect.FoodProbability, interval))))
        AddBattleInfo("每 " + std::to_string(interval) + " 回合有 " + Percent(effect.FoodProbability) +
                      "% 概率使敌人迷幻");
      break;
    }
    case 90151: {
      auto buff = PermanentBuff("青叶焚香");
      // ApplyMiscItemStartEffects reads this ratio for the heal and the curse's
      // StateReductionValue for the drain. Both travel in status fields, so no payload is needed.
      buff->HealPerTurnRatio = effect.FoodHp;
      const bool healing = AddStatusToTarget(player, buff);
      bool cursed = false;
      if (enemy) {
        auto curse = std::make_shared<Status>("焚香诅咒", StatusType::Debuff);
        curse->RemainingTurns = -1;
        curse->StateReductionValue = static_cast<float>(effect.FoodMny);
        cursed = AddStatusToTarget(enemy, curse);
      }
      // Each half is told only when its status landed.
      std::string told = healing ? "自身每回合回复 " + Percent(effect.FoodHp) + "% 生命" : "";
      if (cursed)
        told += (healing ? "，" : "") + std::string("敌人每回合减少 ") + std::to_string(effect.FoodMny) + " 精神力";
      if (!told.empty()) AddBattleInfo(told);
      break;
    }
    case 90155: {
      auto buff = PermanentBuff("匿踪");
      buff->EvasionBonus = effect.OtherValues;
      buff->ConsumeOnNextAttack = true;
      if (AddStatusToTarget(player, buff)) AddBattleInfo("闪避率 +" + Percent(effect.OtherValues) + "%，攻击后消失");
      break;
    }
    case 90156:
      // ApplyMiscItemStartEffects asks for an int, so the value stored here must keep that type. A
      // float in its place would end the recovery without an error.
      if (AddStatusToTarget(player, withPayload(PermanentBuff("深海音贝"), effect.FoodMny)))
        AddBattleInfo("每回合回复 " + std::to_string(effect.FoodMny) + " 精神力");
      break;
    case 90167: {
      auto buff = PermanentBuff("风栖");
      buff->SpeedBonus = effect.FoodSpd;
      buff->EvasionBonus = effect.OtherValues;
      if (AddStatusToTarget(player, buff))
        AddBattleInfo("速度 +" + Percent(effect.FoodSpd) + "%，闪避率 +" + Percent(effect.OtherValues) + "%");
      break;
    }
    case 90169:
      // The chain stops at the first failure: without an enemy or a status copy nothing is added
      // and no line appears.
      if (auto confusion = StatusManager::GetStatusCopy("混乱");
          enemy && confusion && AddStatusToTarget(enemy, confusion))
        AddBattleInfo("敌人陷入混乱！");
      break;
    case 90172: {
      auto buff = PermanentBuff("霜皮甲");
      buff->DefenseBonus = effect.FoodDef;
      if (AddStatusToTarget(player, buff)) AddBattleInfo("防御 +" + Percent(effect.FoodDef) + "%");
      break;
    }
    case 90175: {
      auto buff = PermanentBuff("永冻霜刃");
      buff->AttackBonus = effect.FoodAtk;
      int stacks = static_cast<int>(effect.OtherValues);
      buff->CustomData = stacks;
      if (AddStatusToTarget(player, buff))
        AddBattleInfo("攻击 +" + Percent(effect.FoodAtk) + "%，造成伤害附加 " + std::to_string(stacks) + " 层冰冻");
      break;
    }
    case 90177:
      // The explicit std::string matters: a bare literal would be stored in the any as a const
      // char pointer, which a lookup for std::string does not find.
      if (AddStatusToTarget(player, withPayload(PermanentBuff("沙漠玫瑰护符"), std::string("免疫灼烧"))))
        AddBattleInfo("免疫灼烧效果");
      break;
    case 90182: {
      // CustomData holds one value, so the recovery and the immunity need two statuses. Either can
      // land alone, and the text is joined to suit.
      const bool restoring = AddStatusToTarget(player, withPayload(PermanentBuff("星晶共鸣"), effect.FoodMny));
      const bool immune =
          AddStatusToTarget(player, withPayload(PermanentBuff("星晶共鸣·免疫"), std::string("免疫冰冻")));
      std::string told = restoring ? "每回合回复 " + std::to_string(effect.FoodMny) + " 精神力" : "";
      if (immune) told += restoring ? "，免疫冰冻" : "免疫冰冻";
      if (!told.empty()) AddBattleInfo(told);
      break;
    }
    case 90187:
      if (AddStatusToTarget(player, withPayload(PermanentBuff("沉默之息"),
                                                std::pair<float, int>(effect.FoodProbability, effect.FoodInterval))))
        AddBattleInfo("每 " + std::to_string(effect.FoodInterval) + " 回合有 " + Percent(effect.FoodProbability) +
                      "% 概率使敌人定身");
      break;
    case 90196: {
      // The chance to charm sits on the player and is rolled in ApplyMiscItemTurnEffects; the slow
      // is a separate debuff on the enemy.
      const bool charmed = AddStatusToTarget(
          player,
          withPayload(PermanentBuff("漫游熏香"), std::pair<float, float>(effect.FoodProbability, effect.FoodSpd)));
      bool slowed = false;
      if (enemy) {
        auto slow = PermanentDebuff("漫游熏香·减速");
        slow->SpeedReduction = effect.FoodSpd;
        slowed = AddStatusToTarget(enemy, slow);
      }
      std::string told = charmed ? "敌人每回合有 " + Percent(effect.FoodProbability) + "% 概率迷幻" : "";
      if (slowed) told += (charmed ? "，且每回合速度 -" : "敌人每回合速度 -") + Percent(effect.FoodSpd) + "%";
      if (!told.empty()) AddBattleInfo(told);
      break;
    }
    case 90204: {
      int stacks = static_cast<int>(effect.OtherValues);
      if (AddStatusToTarget(
              player, withPayload(PermanentBuff("魅火烛"), std::pair<float, int>(effect.FoodProbability, stacks))))
        AddBattleInfo("敌人每回合有 " + Percent(effect.FoodProbability) + "% 概率混乱，并获得 " +
                      std::to_string(stacks) + " 层灼烧");
      break;
    }
    // Two items share one shape: speed for the player and a reduction of OtherValues for the
    // enemy. The ID picks only the names and which enemy stat is lowered.
    case 90207:
    case 90213: {
      auto buff = PermanentBuff(effect.ID == 90207 ? "旅风者的安宁" : "凤羽护符");
      buff->SpeedBonus = effect.FoodSpd;
      buff->CustomData = effect.OtherValues;
      const bool faster = AddStatusToTarget(player, buff);
      bool weakened = false;
      if (enemy) {
        // The wanderer's calm lowers the enemy's hit rate, the phoenix feather its speed.
        auto weaken = PermanentDebuff(effect.ID == 90207 ? "旅风者的安宁·命中" : "凤羽护符·减速");
        if (effect.ID == 90207)
          weaken->HitRateReduction = effect.OtherValues;
        else
          weaken->SpeedReduction = effect.OtherValues;
        weakened = AddStatusToTarget(enemy, weaken);
      }
      std::string told = faster ? "速度 +" + Percent(effect.FoodSpd) + "%" : "";
      if (weakened)
        told += (faster ? "，" : "") + std::string(effect.ID == 90207 ? "敌人命中率 -" : "敌人速度 -") +
                Percent(effect.OtherValues) + "%";
      if (!told.empty()) AddBattleInfo(told);
      break;
    }
    case 90221:
      // One status serves both passes: the int is the spirit restored in
      // ApplyMiscItemStartEffects, the float the share of the enemy's maximum drained in
      // ApplyMiscItemTurnEffects.
      if (AddStatusToTarget(player, withPayload(PermanentBuff("星晶霜尘"),
                                                std::pair<int, float>(effect.FoodMny, effect.OtherValues))))
        AddBattleInfo("每回合回复 " + std::to_string(effect.FoodMny) + " 精神力，敌人每回合减少 " +
                      Percent(effect.OtherValues) + "% 精神力，敌人获得负面状态时额外再获得一次");
      break;
    default:
      AddBattleInfo(name + " 效果未完全实现，仅添加了基础属性加成。");
      break;
  }
}

// Pays out the steady effects: health and spirit for the player first, then the curse on the
// enemy. Without an enemy the player's part still runs.
void BattleManager::ApplyMiscItemStartEffects() {
  if (!player) return;
  // The loop walks a copy because healing or spirit changes may alter the live list, which would
  // invalidate its iterators. The copy shares the status objects and keeps them alive, so the
  // payload pointers below stay valid.
  const StatusList playerSnapshot = playerStatuses;
  for (const auto& status : playerSnapshot) {
    if (!status) continue;
    if (status->StatusName == "青叶焚香" && status->HealPerTurnRatio > 0) {
      int heal = engine::RoundToInt(status->HealPerTurnRatio * static_cast<float>(player->playermaxhp));
      HealTarget(player, heal, false, [this](int healed) {
        if (healed > 0) AddBattleInfo("【青叶焚香】回复 " + std::to_string(healed) + " 生命");
      });
    } else if (status->StatusName == "深海音贝" || status->StatusName == "星晶共鸣" ||
               status->StatusName == "星晶霜尘") {
      // Two of the items store a plain int and the frost dust a pair, so both types are tried. If
      // neither matches, the pointer stays null and nothing is restored.
      const int* mny = Payload<int>(*status);
      if (const auto* dust = Payload<std::pair<int, float>>(*status)) mny = &dust->first;
      if (mny) {
        const int gained = ChangeIn(player->playermny, [&] { player->ModifyMny(*mny); });
        if (gained > 0) AddBattleInfo("【" + status->StatusName + "】回复 " + std::to_string(gained) + " 精神力");
      }
    }
  }
  EnemyData* enemy = currentEnemy.get();
  if (!enemy) return;
  const StatusList enemySnapshot = enemyStatuses;
  for (const auto& status : enemySnapshot) {
    if (!status || status->StatusName != "焚香诅咒" || status->StateReductionValue <= 0) continue;
    // The value was a whole number when the curse was made, so the cast loses nothing. Spirit
    // stops at 0: 3 left and a drain of 5 gives 0, not -2.
    enemy->EnemyMny = std::max(0, enemy->EnemyMny - static_cast<int>(status->StateReductionValue));
    AddBattleInfo("【焚香诅咒】敌人减少 " + engine::FloatToString(status->StateReductionValue) + " 精神力");
  }
}

// Rolls the chance effects and the frost dust's drain for the current round. It needs both sides
// and does nothing if one is missing. A status with the wrong payload type is passed over and the
// rest still run.
void BattleManager::ApplyMiscItemTurnEffects() {
  EnemyData* enemy = currentEnemy.get();
  if (!player || !enemy) return;
  const int k = currentRound;
  // Copied so that statuses added during the loop cannot disturb it. The flag written below still
  // reaches the live status, since the copy holds the same objects.
  const StatusList playerSnapshot = playerStatuses;
  for (const auto& status : playerSnapshot) {
    if (!status) continue;
    const std::string& name = status->StatusName;
    if (name == "幻彩羽装") {
      const auto* payload = Payload<std::pair<float, int>>(*status);
      if (!payload) continue;
      auto [chance, interval] = *payload;
      // The test for a positive interval must stand first, because a modulo by 0 is undefined.
      // With an interval of 3, round 3 rolls and sets the flag, round 4 clears it and round 6
      // rolls again. The flag is set whether or not the roll succeeds.
      if (interval > 0 && k % interval == 0 && !status->HasAssistedAttack) {
        if (chance > engine::Random::Value()) {
          if (auto copy = StatusManager::GetStatusCopy("迷幻"); copy && AddStatusToTarget(enemy, copy))
            AddBattleInfo("【幻彩羽装】敌人陷入迷幻！");
        }
        status->HasAssistedAttack = true;
      } else {
        status->HasAssistedAttack = false;
      }
    } else if (name == "沉默之息") {
      const auto* payload = Payload<std::pair<float, int>>(*status);
      if (!payload) continue;
      auto [chance, interval] = *payload;
      // The roll is the last condition, so a random number is drawn only in rounds that fit the
      // interval. The comparison is strict: a chance of 0 does not win against a roll of 0.
      if (interval > 0 && k % interval == 0 && chance > engine::Random::Value()) {
        if (auto copy = StatusManager::GetStatusCopy("定身"); copy && AddStatusToTarget(enemy, copy))
          AddBattleInfo("【沉默之息】敌人被定身！");
      }
    } else if (name == "魅火烛") {
      const auto* payload = Payload<std::pair<float, int>>(*status);
      if (!payload) continue;
      auto [chance, stacks] = *payload;
      // One roll decides for both confusion and burn, but each is added on its own, so either may
      // land without the other and the text follows what landed.
      if (chance > engine::Random::Value()) {
        auto copy = StatusManager::GetStatusCopy("混乱");
        const bool confused = copy && AddStatusToTarget(enemy, copy);
        bool burned = false;
        if (auto burn = StatusManager::GetStatusCopy("灼烧")) {
          // The payload's stack count replaces whatever the template carries, and must be set
          // before the status is handed over.
          burn->Stacks = stacks;
          burned = AddStatusToTarget(enemy, burn);
        }
        const std::string burnText = "获得 " + std::to_string(stacks) + " 层灼烧";
        if (confused && burned)
          AddBattleInfo("【魅火烛】敌人混乱并" + burnText + "！");
        else if (confused || burned)
          AddBattleInfo(std::string("【魅火烛】敌人") + (confused ? "混乱" : burnText) + "！");
      }
    } else if (name == "漫游熏香") {
      const auto* payload = Payload<std::pair<float, float>>(*status);
      if (!payload) continue;
      // Only the chance is used here; the slow already lies on the enemy as its own status.
      if (payload->first > engine::Random::Value()) {
        if (auto copy = StatusManager::GetStatusCopy("迷幻"); copy && AddStatusToTarget(enemy, copy))
          AddBattleInfo("【漫游熏香】敌人陷入迷幻！");
      }
    } else if (name == "星晶霜尘") {
      // The frost dust is worn by the player; its drain works on the enemy from there.
      const auto* payload = Payload<std::pair<int, float>>(*status);
      if (!payload) continue;
      // The drain is a share of the maximum, not of what is left, so it stays the same each round:
      // 0.05 of 200 takes 10 until the spirit reaches 0.
      int drain = engine::RoundToInt(payload->second * static_cast<float>(enemy->EnemyMaxMny));
      enemy->EnemyMny = std::max(0, enemy->EnemyMny - drain);
      AddBattleInfo("【星晶霜尘】敌人减少 " + std::to_string(drain) + " 精神力");
    }
  }
}

// Passes the start of the turn on to the potion panel, and does nothing in a scene without one.
void BattleManager::NotifyPotionPanelTurnStart() {
  if (auto* panel = engine::SceneManager::FindObjectOfType<BattlePotionUIManager>(true)) panel->OnTurnStart();
}

}  // namespace game
