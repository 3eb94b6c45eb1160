#include "game/skill/TripleHitEffect.h"

#include <algorithm>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;
using skilleffects::Report;

bool TripleHitEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  return skilleffects::PlayerCanPayVit(skill, caster);
}

std::string TripleHitEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "对敌人进行三次攻击，每次造成" + Percent(SkillData::GetArrayValue(skill.SkillDamage, i, 0.5f)) + "%伤害[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeVit, i, 0)) + "体力]";
}

engine::Routine TripleHitEffect::Execute(SkillData skill, Combatant caster, Combatant target,
                                         BattleManager* battleManager) {
  if (!battleManager || !target) co_return;
  BattleManager& bm = *battleManager;
  // Hold the enemy for the length of the routine, whatever happens to the controller's slot.
  std::shared_ptr<EnemyData> enemyHold = bm.currentEnemy;

  bool anyLanded = false;
  for (int k = 1; k <= 3; ++k) {
    bool crit = false;
    bool dodged = false;
    int damage = BattleManager::CalculateDamage(caster, target, &skill, battleManager, crit, dodged);
    if (dodged) {
      bm.AddBattleInfo("第" + std::to_string(k) + "击被闪避！");
      Report("Dodge");
      if (caster.IsEnemy()) bm.ApplyEnemyPassiveOnDodge();
      continue;
    }
    Report("Hit");
    if (crit) Report("Crit");
    anyLanded = true;

    // Each blow is a hit of its own on the defender's one hit path.
    auto line = [&](int dealt) {
      // A blow blocked whole was told by its guard.
      if (dealt > 0)
        bm.AddBattleInfo("第" + std::to_string(k) + "击造成了 " + std::to_string(dealt) + " 点伤害！" +
                         (crit ? "暴击" : ""));
    };
    if (target.IsPlayer())
      bm.StrikePlayer(caster, damage, BattleManager::HitKind::Special, line);
    else
      bm.StrikeEnemy(caster, damage, BattleManager::HitKind::Special, line);

    const int hp = target.IsPlayer() ? target.player->playerhp : target.enemy->EnemyHp;
    if (hp <= 0) break;
  }
  if (!anyLanded) bm.AddBattleInfo("所有攻击都被闪避了！");
  co_await engine::NextFrame{};
}

}  // namespace game
