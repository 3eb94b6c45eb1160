/*
 * Keeps the talent battlefields and puppets as flags, counters and durabilities on BattleManager,
 * and turns them into statuses, health changes and battle lines. An activation returns at once if
 * its flag is already set. Those that unfold a field call CancelCurrentField before setting the
 * flag, and all but the troll totem then fill the shared currentField slot. The Process methods
 * advance an effect by one step per call, and the Cancel and Reset methods take its state down.
 * AddStatusToTarget can refuse a status, so its result decides what the battle line claims. Where
 * enemy health is written directly it stops at zero, and HandleEnemyDeath follows.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// The battlefields that talents of the player unfold: rain, flower burial, web, life tree,
// spider nest, troll totem, and the puppets (suit, trick, theater).

namespace game {

namespace {

// Nothing clamps p. Zero or less fails for any draw that is not negative, and more than 1 is as
// good as 1.
bool Chance(float p) { return engine::Random::Value() < p; }

std::shared_ptr<Status> NewStatus(Status s) { return std::make_shared<Status>(std::move(s)); }

// A copy of a catalogue status with its stacks (and turns) set when given; null when missing.
std::shared_ptr<Status> CatalogueCopy(const std::string& name, int stacks = 0, int turns = 0) {
  auto copy = StatusManager::GetStatusCopy(name);
  if (!copy) return nullptr;
  // Zero or less keeps the catalogue's own value, here and for the turns below. A turn count of -1
  // therefore cannot be asked for through this helper and must be set on the copy.
  if (stacks > 0) copy->Stacks = stacks;
  if (turns > 0) copy->RemainingTurns = turns;
  return copy;
}

}  // namespace

// --- Common slot handling ---
namespace {
// Replaces whatever the slot holds without touching the flags of another field, so callers cancel
// the old field first. The slot's caster is bm.player, even where the activation was given another
// pointer.
void PutTalentFieldInSlot(BattleManager& bm, std::string_view name) {
  auto field = std::make_unique<FieldInfo>();
  field->FieldName = std::string(name);
  field->Level = 1;
  field->MnyCostPerTurn = 0;
  field->Value = 0;
  field->FieldType = "None";
  bm.currentField = std::move(field);
  bm.currentFieldCaster = Combatant(bm.player);
}
// The name check matters when a field is cancelled after another has taken the slot: the
// newcomer's entry and caster then stay.
void ClearSlotIfHolds(BattleManager& bm, std::string_view name) {
  if (bm.currentField && bm.currentField->FieldName == name) {
    bm.currentField.reset();
    bm.currentFieldCaster = {};
  }
}
}  // namespace

// --- Rain ---
void BattleManager::ActivateRainField(playerattributes* who) {
  if (isRainFieldActive) return;
  // The old field goes before the new flag, caster and slot are set, so that clearing it cannot
  // wipe what is written below.
  CancelCurrentField();
  isRainFieldActive = true;
  rainFieldCaster = Combatant(who);
  PutTalentFieldInSlot(*this, RAIN_FIELD_NAME);
  AddBattleInfo("雨幕领域展开！每回合回复3%生命，造成伤害后降低敌人攻防速30%，命中率降低30%，并额外减少5%最大生命。");
}

// Leaves currentField alone. The activations here that call this have already run
// CancelCurrentField.
void BattleManager::CancelRainField() {
  if (!isRainFieldActive) return;
  isRainFieldActive = false;
  rainFieldCaster = {};
  AddBattleInfo("雨幕领域消散。");
}

void BattleManager::ProcessRainField() {
  if (!isRainFieldActive || !player) return;
  // With 1000 maximum health the rain asks for 30. The callback gets what was really gained, which
  // can be less.
  const int heal = engine::RoundToInt(0.03f * static_cast<float>(player->playermaxhp));
  // The line names what the rain gave: nothing at full health.
  HealTarget(Combatant(player), heal, false, [this](int gained) {
    if (gained > 0) AddBattleInfo("雨幕：回复 " + std::to_string(gained) + " 点生命。");
  });
}

// Does not look at isRainFieldActive, so the caller must make sure that the rain is up.
void BattleManager::ApplyRainFieldDebuff(EnemyData* enemy) {
  if (!enemy || enemy->EnemyHp <= 0) return;
  auto debuff = NewStatus(Status::Reduction("雨幕侵蚀", StatusType::Debuff, 0, 0.3f, 0.3f, 0, 0.3f, 0.3f));
  debuff->RemainingTurns = 3;
  const bool weakened = AddStatusToTarget(Combatant(enemy), debuff);
  // Taken from maximum health: 2000 gives a loss of 100. The line tells this full figure even when
  // the enemy had less left and stopped at zero.
  int loss = engine::RoundToInt(0.05f * static_cast<float>(enemy->EnemyMaxHp));
  enemy->EnemyHp = std::max(0, enemy->EnemyHp - loss);
  AddBattleInfo(std::string(weakened ? "雨幕：敌人攻防速-30%，命中-30%，并额外损失 " : "雨幕：敌人损失 ") +
                std::to_string(loss) + " 生命！");
  HandleEnemyDeath();
}

// --- Flower burial ---
void BattleManager::ActivateFlowerBurial() {
  if (isFlowerBurialActive) return;
  CancelCurrentField();
  isFlowerBurialActive = true;
  PutTalentFieldInSlot(*this, FLOWER_BURIAL_FIELD_NAME);
  AddBattleInfo("花葬领域展开！每回合敌人获得1层[花葬]，造成伤害有概率直接葬送敌人。");
}

void BattleManager::ResetFlowerBurial() {
  if (isFlowerBurialActive) {
    isFlowerBurialActive = false;
    ClearSlotIfHolds(*this, FLOWER_BURIAL_FIELD_NAME);
  }
  // Cleared even when the field is not active. ActivateFlowerBurial does not zero the count
  // itself, so stacks left here would carry over into the next burial.
  flowerBurialStacks = 0;
}

void BattleManager::IncreaseFlowerBurialStacks() {
  if (!isFlowerBurialActive || !currentEnemy) return;
  ++flowerBurialStacks;
  AddBattleInfo("花葬层数增加至 " + std::to_string(flowerBurialStacks) + " 层。");
}

void BattleManager::TryFlowerBurialInstantKill(Combatant attacker, Combatant target) {
  if (!isFlowerBurialActive || !attacker.IsPlayer() || !target.IsEnemy() || flowerBurialStacks <= 0) return;
  // An enemy the same hit already killed is not buried a second time.
  if (target.enemy->EnemyHp <= 0) return;
  // One percent per stack: 25 stacks give 0.25, and from 100 stacks the chance is 1 or more. The
  // count has no upper limit in IncreaseFlowerBurialStacks.
  if (!Chance(static_cast<float>(flowerBurialStacks) / 100.0f)) return;
  target.enemy->EnemyHp = 0;
  AddBattleInfo("花葬触发！" + target.enemy->EnemyName + " 被直接葬送！");
  HandleEnemyDeath();
}

// --- Web ---
void BattleManager::ActivateWebField(playerattributes* who) {
  if (isWebFieldActive) return;
  CancelCurrentField();
  CancelRainField();
  ResetFlowerBurial();
  isWebFieldActive = true;
  webFieldCaster = Combatant(who);
  // ProcessWebField raises the count before using it, so the first turn already gives 3%.
  webFieldStacks = 0;
  PutTalentFieldInSlot(*this, WEB_FIELD_NAME);
  AddBattleInfo("灵网领域展开！自身每回合攻击、防御、速度增加3%，敌人每回合减少5体力、5精神力，并有70%概率被束缚。");
}

void BattleManager::ProcessWebField() {
  if (!isWebFieldActive) return;
  ++webFieldStacks;
  float b = 0.03f * static_cast<float>(webFieldStacks);
  bool raised = false;
  // A buff already on the list is overwritten with the new total instead of being added again: on
  // the third call b is 0.09, not another 0.03 on top. If the buff was refused or lost, the next
  // call tries to add it at the full current value.
  if (auto held = FindStatus(playerStatuses, "灵网增益")) {
    held->AttackBonus = b;
    held->DefenseBonus = b;
    held->SpeedBonus = b;
    raised = true;
  } else if (player) {
    raised = AddStatusToTarget(Combatant(player), NewStatus(Status::Bonus("灵网增益", StatusType::Buff, -1, b, b, b)));
  }
  if (raised)
    AddBattleInfo("灵网增益：攻防速+" + engine::FormatF0(b * 100.0f) + "% (当前" + std::to_string(webFieldStacks) +
                  "层)");
  // Without an enemy the player's share above has still been counted and applied.
  if (!currentEnemy) return;
  currentEnemy->EnemyVit = std::max(0, currentEnemy->EnemyVit - 5);
  currentEnemy->EnemyMny = std::max(0, currentEnemy->EnemyMny - 5);
  AddBattleInfo("灵网侵蚀：敌人减少5体力、5精神力！");
  // The 70% decides whether the bind is tried. The enemy can still refuse it, and then no line is
  // told.
  if (Chance(0.7f)) {
    if (auto bind = CatalogueCopy("束缚")) {
      if (AddStatusToTarget(Combatant(currentEnemy.get()), bind)) AddBattleInfo("灵网束缚：敌人被束缚！");
    }
  }
}

void BattleManager::CancelWebField(bool told) {
  if (!isWebFieldActive) return;
  isWebFieldActive = false;
  webFieldCaster = {};
  webFieldStacks = 0;
  // The buff was added with a turn count of -1, so it is taken off together with the field. The
  // told flag silences the line below and changes nothing else.
  RemoveAllStatuses(playerStatuses, "灵网增益");
  if (told) AddBattleInfo("灵网领域消散。");
}

// --- Life tree ---
void BattleManager::ActivateLifeTreeField(playerattributes* who) {
  if (isLifeTreeActive) return;
  CancelCurrentField();
  CancelRainField();
  ResetFlowerBurial();
  CancelWebField();
  CancelSpiderNest();
  TalentSystem::ClearMoonlightField(this);
  isLifeTreeActive = true;
  // Counting starts from 100 whatever health the enemy has now. If it stands at 80 when first
  // checked, that check already yields (100 - 80) / 5 = 4 steps.
  lastEnemyHpPercentForLifeTree = 100;
  lifeTreeCaster = Combatant(who);
  PutTalentFieldInSlot(*this, LIFE_TREE_FIELD_NAME);
  AddBattleInfo("生命树领域展开！己方回复生命时敌人受到等量伤害，敌人生命每降低5%获得[枯竭]，己方获得[繁茂]。");
}

void BattleManager::CancelLifeTreeField() {
  if (!isLifeTreeActive) return;
  isLifeTreeActive = false;
  lifeTreeCaster = {};
  lastEnemyHpPercentForLifeTree = -1;
  AddBattleInfo("生命树领域消散。");
}

void BattleManager::CheckLifeTreePercentChange(EnemyData* enemy) {
  if (!isLifeTreeActive || !enemy || enemy != currentEnemy.get() || enemy->EnemyMaxHp <= 0) return;
  // The tree counts what a standing enemy loses; of a fallen one it has nothing more to tell.
  if (enemy->EnemyHp <= 0 || IsDeclaredDead(Combatant(enemy))) return;
  // A negative mark means that nothing has been recorded, and it is read as full health.
  int last = lastEnemyHpPercentForLifeTree < 0 ? 100 : lastEnemyHpPercentForLifeTree;
  // Rounding down counts a begun percent as lost: 951 of 1000 is 95.1%, becomes 95, and is already
  // one step below 100. The cast to double keeps the division from being done in whole numbers.
  int now = static_cast<int>(std::floor(static_cast<double>(enemy->EnemyHp) / enemy->EnemyMaxHp * 100.0));
  // Healing moves the mark up, so health that was regained and is lost again counts anew.
  if (now > last) {
    lastEnemyHpPercentForLifeTree = now;
    return;
  }
  if (last - now < 5) return;
  // Whole steps of five: from 100 down to 83 is 17, which gives 3. Each step tries one 枯竭 and one
  // 繁茂, and either can be refused on its own.
  int n = (last - now) / 5;
  // Only the stacks that landed are told.
  int dried = 0;
  int flourished = 0;
  for (int i = 0; i < n; ++i) {
    if (auto dry = CatalogueCopy("枯竭"); dry && AddStatusToTarget(Combatant(enemy), dry)) ++dried;
    if (player) {
      if (auto lush = CatalogueCopy("繁茂"); lush && AddStatusToTarget(Combatant(player), lush)) ++flourished;
    }
  }
  // A 繁茂 heal among them may have felled the enemy through the tree: then the fall was the last word.
  if (enemy->EnemyHp <= 0 || IsDeclaredDead(Combatant(enemy))) return;
  std::string told = "生命树：敌人生命降低" + std::to_string(5 * n) + "%";
  if (dried > 0) told += "，获得" + std::to_string(dried) + "层[枯竭]";
  if (flourished > 0) told += "，你获得" + std::to_string(flourished) + "层[繁茂]";
  AddBattleInfo(told + "！");
  // The mark takes the exact percentage, so the 2 points beyond three steps in a fall from 100 to
  // 83 are not carried over. The value was read before the loop, so health the enemy loses during
  // the loop is measured at the next check.
  lastEnemyHpPercentForLifeTree = now;
}

// --- Spider nest ---
void BattleManager::ActivateSpiderNest(playerattributes*) {
  if (isSpiderNestActive) return;
  CancelCurrentField();
  isSpiderNestActive = true;
  spiderNestRemainingTurns = 10;
  spiderNestSilkStacks.clear();
  if (currentEnemy) spiderNestSilkStacks[currentEnemy.get()] = 0;
  PutTalentFieldInSlot(*this, SPIDER_NEST_FIELD_NAME);
  AddBattleInfo(
      "蛛巢领域展开！每次敌人攻击或受击都会获得1层[丝]。10回合后，每层[丝]造成5%最大生命伤害并附加[束缚][定身]。");
}

void BattleManager::AddSpiderNestSilk(EnemyData* enemy) {
  if (!isSpiderNestActive || !enemy) return;
  // An enemy not yet in the map is entered with zero here, so its first silk is told as 1.
  int& silk = spiderNestSilkStacks[enemy];
  ++silk;
  AddBattleInfo("蛛巢：" + enemy->EnemyName + " 的[丝]层数增加至 " + std::to_string(silk) + "。");
}

void BattleManager::ProcessSpiderNest() {
  if (!isSpiderNestActive) return;
  // The old value is tested after the decrement: starting from 10, nine calls return early and the
  // tenth, which sees 1, makes the nest burst.
  int before = spiderNestRemainingTurns--;
  if (before >= 2) return;
  // Only enemies of this battle are in the map; the current one is the one alive in it.
  auto silks = spiderNestSilkStacks;
  // The loop walks a copy, so the calls inside it may change the live map without breaking the
  // iteration.
  for (auto& [enemy, c] : silks) {
    if (!enemy || c <= 0) continue;
    // Five percent of maximum health per silk: 1000 health and 6 silks give 300, and 20 silks
    // equal the full maximum.
    int damage = engine::RoundToInt(static_cast<float>(enemy->EnemyMaxHp) * 0.05f * static_cast<float>(c));
    enemy->EnemyHp = std::max(0, enemy->EnemyHp - damage);
    AddBattleInfo("蛛巢消散：" + enemy->EnemyName + " 的 " + std::to_string(c) + " 层[丝]造成了 " +
                  std::to_string(damage) + " 点伤害！");
    // The silk count becomes the number of turns, while the zero leaves the catalogue's stacks as
    // they are. Six silks bind and root for six turns.
    auto bind = CatalogueCopy("束缚", 0, c);
    const bool bound = bind && AddStatusToTarget(Combatant(enemy), bind);
    auto root = CatalogueCopy("定身", 0, c);
    const bool rooted = root && AddStatusToTarget(Combatant(enemy), root);
    if (bound || rooted)
      AddBattleInfo("蛛巢消散：" + enemy->EnemyName + " 获得 " + std::to_string(c) + " 回合" +
                    (bound && rooted ? "[束缚]和[定身]"
                     : bound         ? "[束缚]"
                                     : "[定身]") +
                    "！");
    HandleEnemyDeath();
  }
  // Comes after the loop because it zeroes the counter, empties the map and frees the slot. It
  // tells no line of its own.
  CancelSpiderNest();
}

void BattleManager::CancelSpiderNest() {
  if (!isSpiderNestActive) return;
  isSpiderNestActive = false;
  spiderNestRemainingTurns = 0;
  spiderNestSilkStacks.clear();
  ClearSlotIfHolds(*this, SPIDER_NEST_FIELD_NAME);
}

// --- Troll totem ---
void BattleManager::ActivateTrollTotem(playerattributes* who) {
  if (isTrollTotemActive) return;
  CancelCurrentField();
  isTrollTotemActive = true;
  trollTotemRemaining = 10;
  AddTrollTotemBuff(who);
  // AddTrollTotemBuff returns nothing, so the list itself is asked whether the buff landed.
  AddBattleInfo(HasStatus(playerStatuses, "巨魔图腾增益")
                    ? "巨魔图腾展开！攻击、防御、速度+60%，每回合敌人可能畏惧，持续10回合。"
                    : "巨魔图腾展开！每回合敌人可能畏惧，持续10回合。");
}

// Takes the old copy off before adding a new one, so calling it every turn refreshes the buff and
// does not pile it up. It searches playerStatuses whoever is passed, so it is meant for the
// player.
void BattleManager::AddTrollTotemBuff(playerattributes* who) {
  if (!who) return;
  auto it = std::find_if(playerStatuses.begin(), playerStatuses.end(),
                         [](const auto& s) { return s && s->StatusName == "巨魔图腾增益"; });
  if (it != playerStatuses.end()) playerStatuses.erase(it);
  AddStatusToTarget(Combatant(who), NewStatus(Status::Bonus("巨魔图腾增益", StatusType::Buff, -1, 0.6f, 0.6f, 0.6f)));
}

void BattleManager::ProcessTrollTotem() {
  if (!isTrollTotemActive) return;
  // Ten calls count down from 10 to 0, and the eleventh ends the totem and removes the buff, which
  // has a turn count of -1.
  if (trollTotemRemaining < 1) {
    isTrollTotemActive = false;
    RemoveAllStatuses(playerStatuses, "巨魔图腾增益");
    AddBattleInfo("巨魔图腾消散。");
    return;
  }
  AddTrollTotemBuff(player);
  // The draw comes before the enemy test, so a random number is used up even when no enemy is
  // there.
  if (Chance(0.7f) && currentEnemy) {
    // Said only when the fear took hold (an immunity refuses it with a line of its own).
    auto fear = CatalogueCopy("畏惧");
    if (fear && AddStatusToTarget(Combatant(currentEnemy.get()), fear)) AddBattleInfo("巨魔图腾：敌人陷入畏惧！");
  }
  --trollTotemRemaining;
  AddBattleInfo("巨魔图腾剩余回合：" + std::to_string(trollTotemRemaining));
}

// --- Puppets ---
void BattleManager::ResetPuppetSpiderData() {
  puppetDurability = 0;
  puppetBrokenCooldown = 0;
  if (isPuppetSuitActive) {
    RemoveAllStatuses(playerStatuses, "人偶皮套增益");
    RemoveAllStatuses(playerStatuses, "人偶皮套破损");
    isPuppetSuitActive = false;
  }
  // While this is set CheckPuppetSuitBreak returns early, so clearing it lets a newly worn suit
  // break again.
  puppetSuitBroken = false;
  if (isPuppetTheaterActive) CancelPuppetTheater();
}

void BattleManager::ActivatePuppetSuit(playerattributes* who) {
  if (isPuppetSuitActive || !who) return;
  // Set before the buff is tried and kept if the buff is refused, so the suit can still break and
  // heal.
  isPuppetSuitActive = true;
  if (AddStatusToTarget(Combatant(who),
                        NewStatus(Status::Bonus("人偶皮套增益", StatusType::Buff, -1, 0.3f, 0.2f, 0.15f))))
    AddBattleInfo("人偶皮套：藏入人偶，攻击+30%，防御+20%，速度+15%。");
}

void BattleManager::CheckPuppetSuitBreak(playerattributes* who) {
  if (!who || !isPuppetSuitActive || puppetSuitBroken) return;
  // Breaks strictly below 40%: 390 of 1000 health breaks the suit, 410 does not.
  if (engine::SafeRatio(static_cast<float>(who->playerhp), static_cast<float>(who->playermaxhp)) >= 0.4f) return;
  // Both flags change before the heal, so a check made while healing returns at once and cannot
  // break the suit twice.
  isPuppetSuitActive = false;
  puppetSuitBroken = true;
  RemoveAllStatuses(playerStatuses, "人偶皮套增益");
  const int heal = engine::RoundToInt(0.4f * static_cast<float>(who->playermaxhp));
  // The damage first, so that the one line is told as the heal lands.
  auto broken = NewStatus(Status::Reduction("人偶皮套破损", StatusType::Debuff, 0, 0, 0.2f, 0, 0));
  broken->RemainingTurns = -1;
  const bool weakened = AddStatusToTarget(Combatant(who), broken);
  HealTarget(Combatant(who), heal, false, [this, weakened](int gained) {
    AddBattleInfo("人偶皮套：人偶损坏" + (gained > 0 ? "，回复" + std::to_string(gained) + "生命" : std::string()) +
                  (weakened ? "，防御降低20%。" : "。"));
  });
}

void BattleManager::ApplyPuppetTrickDamageReduction(playerattributes* who) {
  if (!who || !TalentSystem::HasTalent(Combatant(who), "人偶戏法")) return;
  if (puppetBrokenCooldown > 0 || puppetDurability > 0) return;
  // Three times the defence with statuses counted at this moment: 120 gives 360, and later changes
  // do not alter it. SatMul caps the product instead of letting it overflow. A defence of 0 gives
  // 0 durability, which ReduceDamageByPuppet treats as no puppet.
  puppetDurability = engine::SatMul(3, GetDefenseAfterStatus(who->playerdef, playerStatuses));
  AddBattleInfo("人偶戏法：人偶生成，耐久 " + std::to_string(puppetDurability) + " 点。");
}

// Returns the damage left for the player. A hit of 500 on 360 durability absorbs 360, breaks the
// puppet and returns 140; a hit of 100 returns 0 and leaves 260. The damage must not be negative,
// since that would raise the durability.
int BattleManager::ReduceDamageByPuppet(int incomingDamage) {
  if (puppetBrokenCooldown > 0 || puppetDurability <= 0) return incomingDamage;
  int absorbed = std::min(incomingDamage, puppetDurability);
  puppetDurability -= absorbed;
  AddBattleInfo("人偶戏法：吸收 " + std::to_string(absorbed) + " 点伤害，剩余耐久 " + std::to_string(puppetDurability) +
                "。");
  if (puppetDurability > 0) return incomingDamage - absorbed;
  // The cooldown blocks both absorbing and making a new puppet until ProcessPuppetRepair has
  // counted it down in six calls.
  puppetBrokenCooldown = 6;
  bool faster = false;
  bool weaker = false;
  if (player) {
    auto hurt = NewStatus(Status::Bonus("人偶损坏", StatusType::Buff, 6, 0, 0, 0.25f));
    faster = AddStatusToTarget(Combatant(player), hurt);
    auto broken = NewStatus(Status::Reduction("人偶破损", StatusType::Debuff, 0, 0, 0.25f, 0, 0));
    broken->RemainingTurns = 6;
    weaker = AddStatusToTarget(Combatant(player), broken);
  }
  const char* effects = weaker && faster ? "，防御-25%，速度+25%，持续6回合"
                        : weaker         ? "，防御-25%，持续6回合"
                        : faster         ? "，速度+25%，持续6回合"
                                         : "";
  AddBattleInfo(std::string("人偶戏法：人偶损坏") + effects + "。");
  return incomingDamage - absorbed;
}

void BattleManager::ProcessPuppetRepair() {
  if (puppetBrokenCooldown <= 0) return;
  --puppetBrokenCooldown;
  // Tested after the decrement, so the repair is told once. Durability stays 0 until
  // ApplyPuppetTrickDamageReduction makes a new puppet.
  if (puppetBrokenCooldown == 0) {
    RemoveAllStatuses(playerStatuses, "人偶损坏");
    RemoveAllStatuses(playerStatuses, "人偶破损");
    AddBattleInfo("人偶戏法：人偶修复，状态恢复正常。");
  }
}

void BattleManager::ActivatePuppetTheater(playerattributes*) {
  if (isPuppetTheaterActive) return;
  CancelCurrentField();
  CancelRainField();
  ResetFlowerBurial();
  CancelWebField();
  CancelSpiderNest();
  isPuppetTheaterActive = true;
  puppetTheaterDurability = 6;
  PutTalentFieldInSlot(*this, PUPPET_THEATER_NAME);
  AddBattleInfo("人偶剧场展开！拥有6点耐久，受击消耗耐久，攻击时随机召唤人偶辅助。");
}

// True means that the theater was up and paid for the hit, including the hit that uses up its last
// point.
bool BattleManager::ReducePuppetTheaterDurability() {
  if (!isPuppetTheaterActive || puppetTheaterDurability <= 0) return false;
  --puppetTheaterDurability;
  AddBattleInfo("人偶剧场：受到攻击，耐久消耗1点，剩余 " + std::to_string(puppetTheaterDurability) + "。");
  if (puppetTheaterDurability <= 0) {
    CancelPuppetTheater();
    AddBattleInfo("人偶剧场耐久耗尽，领域消散。");
  }
  return true;
}

void BattleManager::CancelPuppetTheater() {
  if (!isPuppetTheaterActive) return;
  isPuppetTheaterActive = false;
  puppetTheaterDurability = 0;
  ClearSlotIfHolds(*this, PUPPET_THEATER_NAME);
}

void BattleManager::TriggerPuppetTheaterAttack(playerattributes* who, EnemyData* enemy, int) {
  if (!isPuppetTheaterActive || !who || !enemy) return;
  // Each puppet's blow is an extra hit on the enemy's hit path.
  auto hit = [&](float factor, const std::string& prefix, const std::string& suffix) {
    // Uses the plain playeratk, without the status bonuses that GetPlayerAttack adds. An attack of
    // 200 at factor 1.5 against a defence of 120 gives 300 - 120 = 180, and a high defence still
    // leaves 1.
    const int damage =
        std::max(1, engine::SatSub(engine::RoundToInt(factor * static_cast<float>(who->playeratk)), enemy->EnemyDef));
    return StrikeEnemy(Combatant(who), damage, HitKind::Extra,
                       [&](int dealt) {
                         if (dealt > 0) AddBattleInfo(prefix + std::to_string(dealt) + suffix);
                       })
        .landed;
  };
  // The upper bound of Range has to be included: 3 leads to the default branch, and in the draw of
  // a name below 2 picks the last of the three.
  switch (engine::Random::Range(0, 3)) {
    case 0: {
      // The helper returns whether the blow landed, so a miss ends the branch here and in the
      // others: no second blow, no statuses, no durability cost.
      if (hit(1.5f, "人偶剧场·双子人偶：造成 ", " 点额外伤害！"))
        hit(1.5f, "人偶剧场·双子人偶二次攻击：造成 ", " 点伤害！");
      break;
    }
    case 1: {
      if (!hit(1.25f, "人偶剧场·魔导人偶：造成 ", " 点伤害！")) break;
      static const char* kinds[] = {"中毒", "冰冻", "灼烧"};
      std::string name = kinds[engine::Random::Range(0, 2)];
      if (auto s = CatalogueCopy(name, 3); s && AddStatusToTarget(Combatant(enemy), s))
        AddBattleInfo("魔导人偶：附加3层" + name + "！");
      break;
    }
    case 2: {
      if (!hit(1.5f, "人偶剧场·毁灭人偶：造成 ", " 点伤害！")) break;
      auto armorBreak = CatalogueCopy("碎甲", 3);
      const bool broke = armorBreak && AddStatusToTarget(Combatant(enemy), armorBreak);
      auto bleed = CatalogueCopy("流血", 3);
      const bool bled = bleed && AddStatusToTarget(Combatant(enemy), bleed);
      // Paid once the blow has landed, even if both statuses were refused. At zero the theater
      // closes without the line that ReducePuppetTheaterDurability tells.
      --puppetTheaterDurability;
      const char* gained = broke && bled ? "敌人获得3层碎甲、3层流血，"
                           : broke       ? "敌人获得3层碎甲，"
                           : bled        ? "敌人获得3层流血，"
                                         : "";
      AddBattleInfo(std::string("毁灭人偶自毁：") + gained + "领域耐久-1。");
      if (puppetTheaterDurability <= 0) CancelPuppetTheater();
      break;
    }
    default: {
      if (!hit(1.2f, "人偶剧场·幻巧人偶：造成 ", " 点伤害！")) break;
      auto charm = CatalogueCopy("迷幻");
      const bool charmed = charm && AddStatusToTarget(Combatant(enemy), charm);
      auto weakPoint = CatalogueCopy("弱点");
      const bool marked = weakPoint && AddStatusToTarget(Combatant(enemy), weakPoint);
      if (charmed || marked)
        AddBattleInfo(std::string("幻巧人偶：敌人获得") +
                      (charmed && marked ? "[迷幻]和[弱点]"
                       : charmed         ? "[迷幻]"
                                         : "[弱点]") +
                      "。");
      break;
    }
  }
  // The breaks leave the switch and not the method, so this runs after a miss too.
  HandleEnemyDeath();
}

}  // namespace game
