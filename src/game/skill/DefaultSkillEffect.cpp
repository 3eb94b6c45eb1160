/*
 * Runs a skill straight from its per-level arrays: each value is read at the skill's level index,
 * and a missing entry falls back to zero, which switches its step off. Execute takes its steps in
 * a fixed order (heal, strike, status, buff, slow), and a heal, a dodge or a fall ends it early.
 * All lasting changes go to the combatant records and to the BattleManager passed in, with its
 * status lists, so nothing carries over between calls. GetDescription reads the same arrays and
 * the same skill-name lookup, so its text has to be kept in step with Execute.
 */
#include "game/skill/DefaultSkillEffect.h"

#include <algorithm>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

namespace game {

namespace {

// With no passive manager present the event is simply dropped.
void Report(std::string_view name) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(name);
}

// Strips spaces only, not tabs or line breaks. A text of nothing but spaces gives an empty string,
// which also keeps npos out of the substr arithmetic.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The names must match exactly. The result is used both as display text and as the key for
// StatusManager::GetStatusCopy, so a changed name has to change there too.
std::string DefaultSkillEffect::GetStatusNameBySkill(std::string_view skillName) {
  if (skillName == "火晶烛") return "灼烧";
  if (skillName == "闪耀") return "失明";
  if (skillName == "毒蚀") return "中毒";
  if (skillName == "冰锁" || skillName == "冰晶泪") return "冰冻";
  if (skillName == "藤曼缠绕") return "束缚";
  return {};
}

int DefaultSkillEffect::GetMaxHp(Combatant caster) {
  if (caster.IsPlayer()) return caster.player->playermaxhp;
  if (caster.IsEnemy()) return caster.enemy->EnemyMaxHp;
  return 100;
}

// Enemies are never held back by cost here. A player needs both costs at once; having exactly the
// amount is enough, and a level without a cost entry asks for 0.
bool DefaultSkillEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  if (!caster.IsPlayer()) return true;
  const int i = skill.LevelIndex();
  return caster.player->playervit >= SkillData::GetArrayValue(skill.ConsumeVit, i, 0) &&
         caster.player->playermny >= SkillData::GetArrayValue(skill.ConsumeMny, i, 0);
}

std::string DefaultSkillEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  // Turns a stored fraction into a percentage without decimals: 0.25 reads as 25 and 1.5 as 150.
  auto percent = [](float value) { return engine::FormatF0(static_cast<double>(value) * 100.0); };
  const float damage = SkillData::GetArrayValue(skill.SkillDamage, i, 0.0f);
  const float heal = SkillData::GetArrayValue(skill.SkillRestoresHealth, i, 0.0f);
  const float hit = SkillData::GetArrayValue(skill.SkillHit, i, 0.0f);
  const float defence = SkillData::GetArrayValue(skill.SkillDefenseBonus, i, 0.0f);
  const float speed = SkillData::GetArrayValue(skill.SkillSpeedBonus, i, 0.0f);
  const float attack = SkillData::GetArrayValue(skill.SkillAttackBonus, i, 0.0f);
  const int vit = SkillData::GetArrayValue(skill.ConsumeVit, i, 0);
  const int mny = SkillData::GetArrayValue(skill.ConsumeMny, i, 0);
  const std::string status = GetStatusNameBySkill(skill.SkillName);

  std::string text;
  if (damage > 0) text += "造成" + percent(damage) + "%伤害 ";
  if (heal > 0) text += "恢复" + percent(heal) + "%生命 ";
  // A hit chance is mentioned only when the skill's name maps to a status, the same condition
  // under which Execute rolls for one.
  if (hit > 0 && !status.empty()) text += "有" + percent(hit) + "%概率附加" + status + " ";
  if (defence > 0) text += "防御+" + percent(defence) + "% ";
  if (speed > 0) text += "速度+" + percent(speed) + "% ";
  if (attack > 0) text += "攻击+" + percent(attack) + "% ";
  if (vit > 0) text += "[消耗" + std::to_string(vit) + "体力]";
  if (mny > 0) text += "[消耗" + std::to_string(mny) + "精神力]";
  return Trim(text);
}

// The skill is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle once the routine has been suspended. The battle manager is held by plain
// pointer and must outlive the routine.
engine::Routine DefaultSkillEffect::Execute(SkillData skill, Combatant caster, Combatant target,
                                            BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  BattleManager& bm = *battleManager;
  // Hold the enemy for the length of the routine, whatever happens to the controller's slot.
  std::shared_ptr<EnemyData> enemyHold = bm.currentEnemy;
  const int i = skill.LevelIndex();

  // 1. A healing skill only heals.
  const float healRatio = SkillData::GetArrayValue(skill.SkillRestoresHealth, i, 0.0f);
  if (healRatio > 0) {
    // A ratio of 0.3 with 250 maximum health heals 75. No target is needed on this path.
    bm.HealTarget(caster, engine::RoundToInt(healRatio * static_cast<float>(GetMaxHp(caster))), false);
    co_return;
  }

  // 2. The strike.
  if (SkillData::GetArrayValue(skill.SkillDamage, i, 0.0f) > 0 && target) {
    // Triggered before the damage roll, so it happens even when the strike is then dodged.
    TalentSystem::TriggerTalent(caster, target, battleManager, "芬芳吐息");

    // Cunning insight: the enemy cannot slip this hit as easily; the mark lasts for the hit only.
    const bool insight = TalentSystem::HasTalent(caster, "狡诈洞察");
    const bool insightMark = insight && target.IsEnemy();
    // Placed before CalculateDamage so that the roll can see it. The last argument is the evasion
    // share, the one ShadowStepEffect raises, so -0.6 lowers it.
    if (insightMark)
      bm.AddStatusToTarget(target,
                           std::make_shared<Status>(Status::Bonus("狡诈弱点", StatusType::Debuff, 1, 0, 0, 0, -0.6f)));
    // Has to run on each way out after the mark is set, the dodge as well as the hit; a new early
    // return in between must call it too.
    auto dropInsightMark = [&] {
      if (insightMark) BattleManager::RemoveAllStatuses(bm.enemyStatuses, "狡诈弱点");
    };

    bool crit = false;
    bool dodged = false;
    int damage = BattleManager::CalculateDamage(caster, target, &skill, battleManager, crit, dodged);
    // A dodge ends the whole skill: the status, buff and slow steps below are skipped along with
    // the damage.
    if (dodged) {
      dropInsightMark();
      bm.AddBattleInfo(std::string(caster.IsPlayer() ? "攻击" : "敌人攻击") + "被闪避了！");
      Report("Dodge");
      if (caster.IsEnemy()) bm.ApplyEnemyPassiveOnDodge();
      if (target.IsPlayer()) bm.RemoveDodgeBuff();
      co_return;
    }
    // Clearing crit as well keeps the event from being reported and a sleeping enemy from being
    // woken by a blow without force. The rest of the hit still runs, coatings included.
    if (caster.IsPlayer() && BattleManager::HasStatus(bm.playerStatuses, "无形")) {
      bm.AddBattleInfo("无形状态：无法造成伤害！");
      damage = 0;
      crit = false;
    }
    Report("Hit");
    // The damage line says the crit; it is not announced twice.
    if (crit) Report("Crit");

    // The attacker's own bonus comes before the defender's guards, so that no cap is passed.
    if (target.IsPlayer() && caster.IsEnemy() && TalentSystem::HasTalent(caster, "能量过载") &&
        caster.enemy->EnemyMny >= 5 && engine::Random::Value() < 0.75f) {
      // The random draw is the last condition, so it is made only when the 5 points can be paid. A
      // blow of 40 becomes 50.
      caster.enemy->EnemyMny -= 5;
      damage = engine::RoundToInt(static_cast<float>(damage) * 1.25f);
      bm.AddBattleInfo("能量过载：消耗5精神力，伤害提升25%！");
    }
    dropInsightMark();

    // The hit, on the one hit path of its defender.
    auto line = [&](int dealt) {
      // A hit blocked whole was told by its guard (不灭, 无形, 绝对防御…): no line claims a blow of 0.
      if (dealt > 0) bm.AddBattleInfo("造成了 " + std::to_string(dealt) + " 点伤害！" + (crit ? "暴击！" : ""));
      // This does not look at the dealt amount, so a critical hit that was blocked whole can still
      // wake the enemy.
      if (crit && target.IsEnemy()) {
        if (auto sleep = BattleManager::FindStatus(bm.enemyStatuses, "睡眠")) {
          std::erase(bm.enemyStatuses, sleep);
          bm.AddBattleInfo("暴击！敌人从睡眠中惊醒！");
        }
      }
    };
    // The amount returned by the strike replaces the one asked for; the insight check and
    // OnDealDamage below work with this result.
    damage = (target.IsPlayer() ? bm.StrikePlayer(caster, damage, BattleManager::HitKind::Skill, line)
                                : bm.StrikeEnemy(caster, damage, BattleManager::HitKind::Skill, line))
                 .damage;

    // Added after the strike, so the weak point cannot affect the blow that caused it.
    if (insight && damage >= 1) {
      if (auto weakPoint = StatusManager::GetStatusCopy("弱点")) {
        if (bm.AddStatusToTarget(target, weakPoint)) bm.AddBattleInfo("狡诈洞察：敌人获得[弱点]！");
      }
    }

    if (caster.IsPlayer()) bm.OnDealDamage(damage);

    // Coated attacks: each coating passes its status on and wears one stack.
    BattleManager::StatusList& own = bm.StatusesOf(caster);
    // The loop walks a copy because adding a status or erasing a worn-out coating can change the
    // live list and invalidate its iterators. The copy also keeps each status alive, and the find
    // skips those that have left the live list meanwhile.
    const BattleManager::StatusList snapshot = own;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      const std::shared_ptr<Status>& s = *it;
      if (!s || s->OnAttackApplyStatus.empty() || std::find(own.begin(), own.end(), s) == own.end()) continue;
      if (auto coating = StatusManager::GetStatusCopy(s->OnAttackApplyStatus)) {
        if (bm.AddStatusToTarget(target, coating)) bm.AddBattleInfo("淬毒效果：附加了" + s->OnAttackApplyStatus + "！");
      }
      // The stack is used up even when the target did not accept the status.
      if (s->ReduceStack()) std::erase(own, s);
    }

    // Death checks.
    if (target.IsPlayer() && target.player->playerhp <= 0) {
      // Mercy is asked before the split. Mercy marks the battle as ended and starts the scene
      // change as a routine of its own, while a successful split returns without setting the end
      // flag.
      if (bm.CheckAndApplyMercy()) {
        bm.AddBattleInfo("慈悲被动生效，保留1点生命脱离战斗");
        bm.isBattleEnd = true;
        bm.StartRoutine(bm.DelayedLoadScene());
        co_return;
      }
      if (bm.TrySplit()) co_return;
      bm.isBattleEnd = true;
    } else if (target.IsEnemy() && target.enemy->EnemyHp < 1) {
      bm.isBattleEnd = true;
    }
    // A fall ends the skill with the blow: no status or buff of it follows.
    if (bm.IsDeclaredDead(target) || bm.IsDeclaredDead(caster)) co_return;
  }

  // 3. The skill's status, by chance.
  const float hit = SkillData::GetArrayValue(skill.SkillHit, i, 0.0f);
  const std::string statusName = GetStatusNameBySkill(skill.SkillName);
  // The draw comes last, so none is spent on a skill without a status or a target. With a chance
  // of 0.3, draws below 0.3 succeed.
  if (hit > 0 && !statusName.empty() && target && engine::Random::Value() < hit) {
    auto status = StatusManager::GetStatusCopy(statusName);
    // An unknown status is passed over silently, and the message appears only if the status was
    // accepted.
    if (status && bm.AddStatusToTarget(target, status))
      bm.AddBattleInfo(std::string(target.IsPlayer() ? "你" : "敌人") + "获得了[" + statusName + "]！");
  }

  // 4. The caster's temporary buff.
  const float d = SkillData::GetArrayValue(skill.SkillDefenseBonus, i, 0.0f);
  const float s = SkillData::GetArrayValue(skill.SkillSpeedBonus, i, 0.0f);
  const float a = SkillData::GetArrayValue(skill.SkillAttackBonus, i, 0.0f);
  if (d > 0 || s > 0 || a > 0) {
    // One status carries all three bonuses for 3 turns. Bonus takes them as attack, defence,
    // speed, which is not the order they are read in above.
    if (bm.AddStatusToTarget(caster, std::make_shared<Status>(Status::Bonus("临时增益", StatusType::Buff, 3, a, d, s))))
      bm.AddBattleInfo(std::string(caster.IsPlayer() ? "你" : "敌人") + "的能力提升了！");
  }

  // 5. The slow.
  const float r = SkillData::GetArrayValue(skill.SkillSpeedReduction, i, 0.0f);
  if (r > 0 && target) {
    std::shared_ptr<Status> slow = StatusManager::GetStatusCopy("减速");
    if (!slow) slow = std::make_shared<Status>(Status::Reduction("减速", StatusType::Debuff, 0, r, 0, 0, 0));
    // Strength and duration are set for the looked-up status and the hand-built one alike, so the
    // skill's own ratio overrides whatever the status came with.
    slow->SpeedReduction = r;
    slow->RemainingTurns = 3;
    if (bm.AddStatusToTarget(target, slow))
      bm.AddBattleInfo(std::string("技能降低了") + (target.IsPlayer() ? "你" : "敌人") + "的速度！");
  }

  // Only a skill that gets through every step waits this extra frame; the early exits finish
  // without it.
  co_await engine::NextFrame{};
}

}  // namespace game
