// Defensive, proc and battle-end talents: the damage changers asked before a hit, the low-health
// regrowth and moult, hit procs, battle-start adaptations and "吞噬".
#include <array>

#include "engine/Math.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

// --- Before damage (the owner is the defender) ---

void OnCunning(Combatant, Combatant, BattleManager* bm, const IncomingHit& event) {
  // The handler returns nothing: its answer goes back through SetDamage on the event, so leaving
  // early keeps the hit as it came. With a null battle manager the damage still drops to 1 and
  // only the log line is lost.
  if (!Chance(0.1f)) return;
  event.SetDamage(1);
  if (bm) bm->AddBattleInfo("狡诈触发：伤害被降低为1！");
}

// Takes a tenth off the hit: 50 becomes 45 and the log reports 5. On a hit of 1, 0.9 rounds back
// to 1, so nothing is saved and the incoming > reduced test keeps a "reduced by 0" line out of the
// log.
void OnScaleArmor(Combatant, Combatant, BattleManager* bm, const IncomingHit& event) {
  // Read before SetDamage, because the log needs the difference between the old and the new
  // amount.
  const int incoming = event.Amount();
  const int reduced = Round(0.9f * incoming);
  event.SetDamage(reduced);
  if (bm && incoming > reduced) bm->AddBattleInfo("鳞片护甲：伤害减少了" + S(incoming - reduced) + "点！");
}

// Same arithmetic as OnScaleArmor under its own name, so a change of rate or rounding in one does
// not carry over to the other.
void OnHardenedBark(Combatant, Combatant, BattleManager* bm, const IncomingHit& event) {
  const int incoming = event.Amount();
  const int reduced = Round(0.9f * incoming);
  event.SetDamage(reduced);
  if (bm && incoming > reduced) bm->AddBattleInfo("硬化树皮：伤害减少" + S(incoming - reduced) + "点！");
}

// --- Low health (raised by the low-health chain, which keeps their once-guards) ---

void OnTailRegeneration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  // A null event marks the low-health call; turn, hit and battle-start events pass by. The health
  // threshold is not tested here, so the caller decides when health is low enough.
  if (!event.IsNull()) return;
  if (playerattributes* player = owner.player) {
    const int heal = Round(0.2f * player->playermaxhp);
    // The log reports what health really rose by, not the nominal fifth: if the record takes less
    // than heal, the line shows the smaller number, and a rise of 0 shows none.
    const int gained = ChangeIn(player->playerhp, [&] { player->ModifyHp(heal); });
    if (bm && gained > 0) bm->AddBattleInfo("断尾再生：你恢复了" + S(gained) + "点生命！");
  } else if (EnemyData* enemy = owner.enemy) {
    const int heal = Round(0.2f * enemy->EnemyMaxHp);
    // The enemy record is written directly, so the cap is applied here: 190 of 200 plus 40 stops
    // at 200 and reports 10. SatAdd comes first so that a sum near the top of the int range cannot
    // wrap before std::min sees it.
    const int gained = ChangeIn(
        enemy->EnemyHp, [&] { enemy->EnemyHp = std::min(enemy->EnemyMaxHp, engine::SatAdd(enemy->EnemyHp, heal)); });
    if (bm && gained > 0) bm->AddBattleInfo("断尾再生：敌人恢复了" + S(gained) + "点生命！");
  }
}

void OnEcdysis(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsNull() || !owner) return;
  // References to the flags of whichever side owns the talent, so the writes below land in the
  // real record. The owner test above has to come first: with no player set, the enemy pointer is
  // followed.
  bool& triggered = owner.player ? owner.player->hasEcdysisTriggered : owner.enemy->hasEcdysisTriggered;
  bool& nextReduced = owner.player ? owner.player->ecdysisNextDamageReduced : owner.enemy->ecdysisNextDamageReduced;
  // The comparison is strict: 20 of 100 health does not trigger, 19 does. Once triggered is set,
  // later calls stop here, and this handler never clears it.
  if (triggered || HealthRatio(owner) >= 0.2f) return;
  triggered = true;
  // Only arms the effect. No damage is changed here; the flag has to be read where the next hit is
  // worked out.
  nextReduced = true;
  if (bm)
    bm->AddBattleInfo(owner.player ? "蜕皮触发：下一次受到的伤害将变为1点！"
                                   : "敌人蜕皮触发：下一次受到的伤害将变为1点！");
}

// --- Hit procs (the status goes to the side that was hit) ---

void OnPoisonFang(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  // The roll comes after the event and target checks, so unrelated events use up no random number.
  // The log line depends on ApplyCopy, so a poison that did not take is not announced.
  if (!event.IsDamageDealt() || !owner || !target) return;
  if (!Chance(0.3f)) return;
  if (ApplyCopy(bm, target, "中毒")) bm->AddBattleInfo("毒牙效果触发：" + Word(owner) + "使" + Word(target) + "中毒！");
}

// Follows the same path as OnPoisonFang with bleeding in place of poison; a combatant holding both
// talents rolls for each separately.
void OnSharpFang(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageDealt() || !owner || !target) return;
  if (!Chance(0.3f)) return;
  if (ApplyCopy(bm, target, "流血")) bm->AddBattleInfo("尖牙效果：" + Word(target) + "获得流血！");
}

// --- Battle start ---

void OnWebWeaving(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner || !bm) return;
  // The handler ignores its own target argument and passes an empty one, so the opponent has to be
  // found through the battle manager.
  Combatant opponent = Opponent(owner, {}, bm);
  if (!opponent) return;
  Status slow = Status::Reduction("蛛网减速", StatusType::Debuff, 0, 0.2f, 0, 0, 0);
  // Set before Apply, since the status is moved away there and must not be touched afterwards.
  slow.RemainingTurns = 2;
  if (Apply(bm, opponent, std::move(slow))) bm->AddBattleInfo("织网：" + Word(owner) + "编织蛛网，降低敌方20%速度！");
}

// The two sides work differently. The player gets a status and the base speed stays as it was; the
// enemy's speed field itself is overwritten, 30 becoming 33. A second battle-start event would
// therefore compound the enemy's gain, 33 becoming 36, and nothing here undoes it.
void OnAgility(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !bm) return;
  if (owner.player) {
    if (Apply(bm, owner, Status::Bonus("敏捷", StatusType::Buff, -1, 0, 0, 0.1f)))
      bm->AddBattleInfo("敏捷天赋：速度提升10%！");
  } else if (EnemyData* enemy = owner.enemy) {
    enemy->EnemySpd = Round(1.1f * enemy->EnemySpd);
    bm->AddBattleInfo("敌人敏捷天赋：速度提升10%！");
  }
}

void OnMimicry(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.player || !bm) return;
  EnemyData* enemy = bm->GetCurrentEnemy();
  if (!enemy) return;
  playerattributes& player = *owner.player;
  // The shares come from the enemy's fields as they stand now, so a battle-start change that ran
  // earlier, such as the speed OnAgility writes, is copied too.
  const int a = Round(0.2f * enemy->EnemyAtk);
  const int d = Round(0.2f * enemy->EnemyDef);
  const int s = Round(0.2f * enemy->EnemySpd);
  // What the record really gained (less than the bonus at the top of the int range) is what the
  // battle end takes back.
  const int atk = player.playeratk, def = player.playerdef, spd = player.playerspd;
  player.GainAtk(a);
  player.GainDef(d);
  player.GainSpd(s);
  // The line names what was really copied: a stat of 0 gives nothing and is left out.
  std::string copied;
  // Each pair holds a word and the measured gain. An enemy with 50 attack, 0 defence and 15 speed
  // gives 10, 0 and 3, and the text becomes "攻击+10，速度+3"; the separator goes in only once
  // something is already there.
  for (const auto& [word, gain] : {std::pair{"攻击", player.playeratk - atk}, std::pair{"防御", player.playerdef - def},
                                   std::pair{"速度", player.playerspd - spd}}) {
    if (gain > 0) copied += (copied.empty() ? "" : "，") + std::string(word) + "+" + S(gain);
  }
  if (!copied.empty()) bm->AddBattleInfo("变形模仿：" + copied + "！");
  // Called even when nothing was gained, in which case three zeros are handed over.
  bm->SetMimicryBonus(player.playeratk - atk, player.playerdef - def, player.playerspd - spd);
}

// --- Battle end ---

void OnDevour(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsNull() || !owner.player || !target.enemy) return;
  // The order must match the switch below, because pick both selects the stat and indexes the word
  // for the log.
  static const std::array<const char*, 6> kWords = {"攻击", "防御", "速度", "生命", "体力", "精神力"};
  playerattributes& player = *owner.player;
  const EnemyData& enemy = *target.enemy;
  // The upper bound is 5, the index of the last word, which the default branch handles. A new word
  // needs its own case, or it would fall into that branch.
  const int pick = engine::Random::Range(0, static_cast<int>(kWords.size()) - 1);
  int gain = 0;
  switch (pick) {
    case 0:
      gain = Round(0.1f * enemy.EnemyAtk);
      player.GainAtk(gain);
      break;
    case 1:
      gain = Round(0.1f * enemy.EnemyDef);
      player.GainDef(gain);
      break;
    case 2:
      gain = Round(0.1f * enemy.EnemySpd);
      player.GainSpd(gain);
      break;
    case 3:
      gain = Round(0.1f * enemy.EnemyMaxHp);
      player.GainMaxHp(gain);
      break;
    case 4:
      gain = Round(0.1f * enemy.EnemyMaxVit);
      player.GainMaxVit(gain);
      break;
    default:
      gain = Round(0.1f * enemy.EnemyMaxMny);
      player.GainMaxMny(gain);
      break;
  }
  // An enemy attack of 80 gives 8. A stat of 4 gives 0.4, which rounds to 0: the pick is spent,
  // nothing is gained and no line appears. There is no second draw.
  if (bm && gain > 0) bm->AddBattleInfo(std::string("吞噬天赋：获得敌人") + kWords[pick] + "属性+" + S(gain) + "点！");
}

// Talents whose effect lives in battle code.
void NoEffect(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

// Ties each talent name to its handler. The three damage changers need RegisterBeforeDamageTalent
// because they take an IncomingHit rather than a TalentEvent.
void RegisterDefensiveFamily() {
  TalentSystem::RegisterBeforeDamageTalent("狡诈", BeforeDamageHooks::AsItCame(), OnCunning);
  TalentSystem::RegisterBeforeDamageTalent("鳞片护甲", BeforeDamageHooks::AsItCame(), OnScaleArmor);
  TalentSystem::RegisterBeforeDamageTalent("硬化树皮", BeforeDamageHooks::AsItCame(), OnHardenedBark);
  TalentSystem::RegisterTalent("断尾再生", OnTailRegeneration);
  TalentSystem::RegisterTalent("蜕皮", OnEcdysis);
  TalentSystem::RegisterTalent("毒牙", OnPoisonFang);
  TalentSystem::RegisterTalent("尖牙", OnSharpFang);
  TalentSystem::RegisterTalent("织网", OnWebWeaving);
  TalentSystem::RegisterTalent("敏捷", OnAgility);
  TalentSystem::RegisterTalent("变形模仿", OnMimicry);
  // OnDevour accepts only a null event, as the low-health handlers do, so the hook given here is
  // what names the battle end as its moment.
  TalentSystem::RegisterTalent("吞噬", OnDevour, TalentHooks::AtBattleEnd());
  // 潜伏/潜行: first-round turn order at night; 搜刮: victory rewards; 疯狂: its turn-start state;
  // 伏击/嗜血狂化: damage calculation; 荆棘: thorns; 光合作用: turn-start passives; 分裂: the split escape.
  for (const char* name : {"潜伏", "潜行", "搜刮", "疯狂", "伏击", "嗜血狂化", "荆棘", "光合作用", "分裂"})
    TalentSystem::RegisterTalent(name, NoEffect);
}

}  // namespace game
