#pragma once

#include <set>
#include <string>

#include "game/skill/Combatant.h"

namespace game {

class BattleManager;
class EnemyData;
class playerattributes;

// The talent steps the battle calls whose talents come with their handler families. Each is a
// no-op (or the neutral answer) until its family arrives, which then forwards it to the talent
// system; the battle code calls only these, so nothing in the battle flow changes then.
class BattleTalentHooks {
 public:
  BattleTalentHooks() = delete;

  // "暗影武装": the armament's round-end count.
  static void UpdateShadowArmamentTurnEnd(playerattributes* player, BattleManager* battleManager);
  // The moonlight field of a controller.
  static bool IsMoonlightFieldActive(const BattleManager* battleManager);
  static int GetMoonlightRemaining(const BattleManager* battleManager);
  static void SetMoonlightRemaining(const BattleManager* battleManager, int value);
  // "逆鳞再生": the armour regrowth count at round start, and its reset when the armour was used.
  static void UpdateScaleArmorCooldown(playerattributes* player, BattleManager* battleManager);
  static void OnScaleArmorConsumed(playerattributes* player);
  // "一族同源": the fusion with a slime of the same kind.
  static void PerformSlimeFusion(playerattributes* player, EnemyData* enemy, BattleManager* battleManager);
  // "同化吸收": the status name the enemy has become immune to, or empty.
  static std::string GetAssimilationImmunity(const EnemyData* enemy);
  // True when a talent of the target refused the fear (the talent logs).
  static bool TryImmuneFear(Combatant target, BattleManager* battleManager);
  // "抗性突变": the statuses the player is immune to, or null.
  static const std::set<std::string>* GetResistanceImmunity(const playerattributes* player);
  // "雾隐迷踪": 0.3 after consuming the player's mist status, else 0.
  static float ApplyMistCritBonus(playerattributes* player, BattleManager* battleManager);
  // "影中皆我": after damage to the player.
  static void TryTriggerShadowWithin(playerattributes* player, BattleManager* battleManager);
  // "疯狂": the turn-start state of one side.
  static void UpdateCrazyState(Combatant owner, BattleManager* battleManager);
  // "落叶之遗": the per-round growth.
  static void OnTurnStartFallenLeaves(Combatant owner, BattleManager* battleManager);
  // "心灵支配": the hints ([暗示]) the enemy has taken so far, 0 without any.
  static int HintStacks(const EnemyData* enemy);
  // "朽木替身": the bind's tick and its end, and the substitute before an enemy's normal hit.
  static void ProcessRottenBindDamage(EnemyData* enemy, BattleManager* battleManager);
  static void OnRottenBindRemoved(EnemyData* enemy, BattleManager* battleManager);
  static void TryRottenWoodSubstitute(playerattributes* player, EnemyData* attacker, BattleManager* battleManager,
                                      int& damage, bool& modified);
};

}  // namespace game
