#include "game/battle/BattleManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/battle/SkillButton.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/SkillManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

namespace game {

namespace {

constexpr const char* kHomeScene = "SampleScene";

std::string Fraction(int value, int maximum) { return std::to_string(value) + "/" + std::to_string(maximum); }

}  // namespace

// 呓语 stands in both sets, so finding a name in one does not rule out the other. The transparent
// std::less<> allows a search by string_view without building a string.
const std::set<std::string, std::less<>> BattleManager::StackBasedPositiveStatus = {"祝福", "呓语", "魔气", "饱腹",
                                                                                    "繁茂", "鼓舞", "绿叶"};
const std::set<std::string, std::less<>> BattleManager::StackBasedNegativeStatus = {"呓语", "污染", "枯竭", "落叶"};

// The pointers begin at lists of the object's own, so they can be followed before Awake and Start
// turn them to the real ones.
BattleManager::BattleManager() : playerPassives(&ownPlayerPassives_), enemyPassives(&ownEnemyPassives_) {}

BattleManager::~BattleManager() = default;

// Creation: takes the enemy out of the hand-over slot (so that the scene entered again without a
// new encounter finds no enemy) and gathers the player, the carried skills and the passives.
void BattleManager::Awake() {
  StatusManager::LoadAllStatus();
  currentEnemy = std::exchange(BattleDataTransfer::CurrentEnemy, nullptr);

  running* run = running::Existing();
  playerattributes* record = run ? run->player.get() : nullptr;
  std::string refusal;
  if (!currentEnemy)
    refusal = "未获取到敌人数据！";
  else if (!record)
    refusal = "未获取到玩家数据！";
  else if (currentEnemy->EnemyHp <= 0)
    refusal = "敌人已被击败，无法再次战斗！";

  if (!refusal.empty()) {
    // Start tests this flag and leaves the battle unopened while the home scene is on its way.
    battleRefused = true;
    engine::Log::Error(refusal);
    if (Information* info = Information::Existing()) info->ShowInformation(refusal);
    currentEnemy.reset();
    engine::SceneManager::LoadScene(kHomeScene);
    return;
  }

  player = record;
  playerSkills.clear();
  if (SkillManager* skills = SkillManager::Existing()) playerSkills = skills->EquippedSkills;
  // A pointer to the manager's own list, not a copy: changes made there during the battle are seen
  // here, and the other way round.
  if (PassiveManager* passives = PassiveManager::Instance()) playerPassives = &passives->PlayerPassives;
}

void BattleManager::Start() {
  if (battleRefused || !currentEnemy || !player) return;
  EnemyData* enemy = currentEnemy.get();

  TalentSystem::BeginBattle();
  enemy->isDevoured = false;
  ResetPuppetSpiderData();
  if (TalentSystem::HasTalent(player, "人偶皮套")) ActivatePuppetSuit(player);
  if (TalentSystem::HasTalent(player, "人偶剧场")) ActivatePuppetTheater(player);
  if (TalentSystem::HasTalent(player, "人偶戏法")) ApplyPuppetTrickDamageReduction(player);
  _soulFireUsed = false;
  TalentSystem::ResetPlayerForNewBattle(player, &playerStatuses);

  if (engine::Button* button = escapeButton.get()) button->AddListener([this] { OnEscapeButtonClick(); }, this);

  GenerateSkillButtons();
  mercyTriggered = false;
  if (PassiveManager* passives = PassiveManager::Instance()) passives->OnBattleStart(enemy, player);
  startHpBelow40 =
      engine::SafeRatio(static_cast<float>(player->playerhp), static_cast<float>(player->playermaxhp)) < 0.4f;
  enemyStatsAllAbove30Percent = player->playeratk * 1.3f < static_cast<float>(enemy->EnemyAtk) &&
                                player->playerdef * 1.3f < static_cast<float>(enemy->EnemyDef) &&
                                player->playerspd * 1.3f < static_cast<float>(enemy->EnemySpd);
  enemyPassiveCountMore = false;
  enemyPassives = &enemy->EnemyRuntimePassives;
  sealedEnemyPassiveIndices.clear();

  // The enemy's passives are named before any of them acts.
  if (!enemyPassives->empty()) {
    std::string names;
    for (const EnemyPassiveRuntime& passive : *enemyPassives)
      names += (names.empty() ? "" : "、") + passive.PassiveName;
    AddBattleInfo("【敌人被动】共 " + std::to_string(enemyPassives->size()) + " 个：" + names);
  } else {
    AddBattleInfo("【敌人被动】无");
  }
  ApplyEnemyPassivesOnBattleStart();
  ApplyBattleStartPassives();
  // The flight chance measures the enemy against how it entered the fight, after the passives
  // that change it at the start (a 50011 raises its health).
  enemyInitialHp = enemy->EnemyHp;
  enemyInitialVit = enemy->EnemyVit;
  AddBattleInfo("战斗开始！");
  TalentSystem::SetFirstRound(this, true);

  // The registry is filled before round 1 opens, so that round 1's talent events find their
  // handlers in the first battle after launch as in every later one.
  TalentSystem::Initialize();
  // The battle-start talents and the items readied before the fight act before round 1 opens:
  // their lines come before its header, and what they raise (speed among it) counts in round 1's
  // turn order.
  TalentSystem::ResetVenomBonusStacks(player);
  TalentSystem::TriggerBattleStartTalents(player, this);
  TalentSystem::TriggerBattleStartTalents(enemy, this);
  ApplyPendingMiscEffect();
  StartRoutine(BattleRound());
}

// Whatever way the scene is left, the pre-battle maximum-health bonus does not stay on the record.
void BattleManager::OnDestroy() {
  running* run = running::Existing();
  // Compares addresses only, without following player: if the run is gone or holds another record,
  // the pointer may dangle. It is set to null first so that the revert cannot write through it.
  if (!run || run->player.get() != player) player = nullptr;
  RevertTempMaxHpBonus();
}

// Uses find rather than the bracket operator, which would insert an entry and cannot be used in a
// const method. A player without an entry counts as 0.
int BattleManager::GetScaleWrathStacks(const playerattributes* who) const {
  auto it = scaleWrathStacks.find(who);
  return it == scaleWrathStacks.end() ? 0 : it->second;
}

void BattleManager::SetScaleWrathStacks(const playerattributes* who, int stacks) { scaleWrathStacks[who] = stacks; }

int BattleManager::GetWaterSpiritStoredDamage(const playerattributes* who) const {
  auto it = waterSpiritStoredDamage.find(who);
  return it == waterSpiritStoredDamage.end() ? 0 : it->second;
}

void BattleManager::SetWaterSpiritStoredDamage(const playerattributes* who, int value) {
  waterSpiritStoredDamage[who] = value;
}

// Only notes the amounts and leaves the player's attributes alone. They must match what was added,
// because the undo subtracts exactly these, and a new call overwrites the old amounts without
// undoing them.
void BattleManager::SetMimicryBonus(int atk, int def, int spd) {
  mimicryBonusAtk = atk;
  mimicryBonusDef = def;
  mimicryBonusSpd = spd;
}

void BattleManager::ResetMimicryBonus() {
  if (mimicryBonusAtk == 0 && mimicryBonusDef == 0 && mimicryBonusSpd == 0) return;
  UndoMimicryBonusSilently();
  AddBattleInfo("变形模仿的临时属性加成已还原。");
}

// Subtracting the noted amounts also gives back a loss: for 5, -2 and 0 the player gets -5, +2 and
// 0. Zeroing them afterwards makes a second call return at once, so nothing is subtracted twice.
void BattleManager::UndoMimicryBonusSilently() {
  if (mimicryBonusAtk == 0 && mimicryBonusDef == 0 && mimicryBonusSpd == 0) return;
  if (player) {
    player->GainAtk(-mimicryBonusAtk);
    player->GainDef(-mimicryBonusDef);
    player->GainSpd(-mimicryBonusSpd);
  }
  mimicryBonusAtk = mimicryBonusDef = mimicryBonusSpd = 0;
}

bool BattleManager::CheckIsNight() const { return IsNight(); }

// Night is hours 0 to 5 and from 19 on; 6 and 18 both belong to the day. Without a clock the
// answer is no while IsDay answers yes, so the two stay opposite.
bool BattleManager::IsNight() {
  sceneont* clock = sceneont::Existing();
  return clock && (clock->Hour < 6 || clock->Hour > 18);
}

bool BattleManager::IsDay() {
  sceneont* clock = sceneont::Existing();
  return !clock || (clock->Hour >= 6 && clock->Hour <= 18);
}

void BattleManager::AddBattleInfo(const std::string& message) {
  if (engine::Text* text = battleInfoText.get()) {
    // The first line opens the log; each later one goes on a line of its own.
    text->SetText(text->text().empty() ? message : text->text() + "\n" + message);
    // A log view that follows its newest line does so by itself, unless the player scrolled up.
    engine::ScrollRect* scroll = battleInfoScrollView.get();
    if (scroll && !scroll->stickToBottom) scroll->ScrollToBottom();
  }
  engine::Log::Info("[战斗信息] " + message);
}

// The battle page is drawn from the state once every step of the frame has run (a tap's action,
// the round loop's routines): whatever the rules and the talents changed shows together with the
// log lines that tell of it. Unchanged texts and bars are left as they are, so a page at rest is
// not drawn again.
void BattleManager::LateUpdate() { RefreshPage(); }

void BattleManager::RefreshPage() {
  UpdatePlayerUI();
  UpdateEnemyUI();
  UpdateFieldUI();
}

// Attack, defense and speed are shown with the statuses worked in, while the record keeps its base
// values: a base attack of 100 with a bonus of 0.15 shows 115. Widgets that are not set are
// skipped.
void BattleManager::UpdatePlayerUI() {
  if (!player) return;
  const playerattributes& p = *player;
  auto set = [](const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* text = ref.get()) text->SetText(value);
  };
  set(playerNameText, running::ShownName(p.playername));
  set(playerRaceText, p.playerrace);
  set(playerLevelText, "Lv." + std::to_string(p.playerlevel));
  set(playerHpText, Fraction(p.playerhp, p.playermaxhp));
  set(playerAtkText, std::to_string(engine::RoundToInt(p.playeratk * (1 + GetAttackBonus(playerStatuses)))));
  set(playerDefText, std::to_string(GetDefenseAfterStatus(p.playerdef, playerStatuses)));
  set(playerSpdText, std::to_string(GetSpeedAfterStatus(p.playerspd, playerStatuses)));
  set(playerVitText, Fraction(p.playervit, p.playermaxvit));
  set(playerMnyText, Fraction(p.playermny, p.playermaxmny));
  if (engine::Slider* s = playerHpSlider.get()) s->SetValue(engine::SafeFraction(p.playerhp, p.playermaxhp));
  if (engine::Slider* s = playerVitSlider.get()) s->SetValue(engine::SafeFraction(p.playervit, p.playermaxvit));
  if (engine::Slider* s = playerMnySlider.get()) s->SetValue(engine::SafeFraction(p.playermny, p.playermaxmny));
  UpdateStatusUI(playerStatuses, playerBuffText.get());
}

void BattleManager::UpdateEnemyUI() {
  if (!currentEnemy) return;
  const EnemyData& e = *currentEnemy;
  auto set = [](const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* text = ref.get()) text->SetText(value);
  };
  set(enemyNameText, e.EnemyName);
  set(enemyRaceText, "种族：" + e.Enemyrace);
  set(enemyHpText, "生命：" + Fraction(e.EnemyHp, e.EnemyMaxHp));
  // Attack, defence and speed after the enemy's statuses, as the player's panel shows the player's.
  set(enemyAtkText,
      "攻击：" + std::to_string(engine::RoundToInt(static_cast<float>(e.EnemyAtk) * (1 + GetAttackBonus(enemyStatuses)))));
  set(enemyDefText, "防御：" + std::to_string(GetDefenseAfterStatus(e.EnemyDef, enemyStatuses)));
  set(enemyVitText, "体力：" + Fraction(e.EnemyVit, e.EnemyMaxVit));
  set(enemyMnyText, "精神力：" + Fraction(e.EnemyMny, e.EnemyMaxMny));
  set(enemySpdText, "速度：" + std::to_string(GetSpeedAfterStatus(e.EnemySpd, enemyStatuses)));
  if (engine::Slider* s = enemyHpSlider.get()) s->SetValue(engine::SafeFraction(e.EnemyHp, e.EnemyMaxHp));
  if (engine::Slider* s = enemyVitSlider.get()) s->SetValue(engine::SafeFraction(e.EnemyVit, e.EnemyMaxVit));
  if (engine::Slider* s = enemyMnySlider.get()) s->SetValue(engine::SafeFraction(e.EnemyMny, e.EnemyMaxMny));
  // 心灵支配's hints are counted by the talent, not held as a status; they show among the statuses.
  UpdateStatusUI(enemyStatuses, enemyBuffText.get(), BattleTalentHooks::HintStacks(&e));
}

void BattleManager::UpdateStatusUI(const StatusList& statuses, engine::Text* buffText, int hints) {
  if (!buffText) return;
  std::string text = "状态：";
  for (const auto& s : statuses) {
    if (!s) continue;
    text += s->StatusName;
    if (s->Stacks > 1) text += " x" + std::to_string(s->Stacks);
    if (s->RemainingTurns > 0) text += " (" + std::to_string(s->RemainingTurns) + "回合)";
    text += "\n";
  }
  if (hints > 0) text += "暗示" + (hints > 1 ? " x" + std::to_string(hints) : std::string()) + "\n";
  while (!text.empty() && text.back() == '\n') text.pop_back();
  buffText->SetText(text);
}

void BattleManager::GenerateSkillButtons() {
  engine::GameObject* container = skillButtonContainer.get();
  if (!container || !skillButtonTemplate) return;
  // Clears the old buttons first, so that a second call does not double them.
  engine::DestroyChildren(container);
  for (const auto& skill : playerSkills) {
    if (!skill) continue;
    engine::GameObject* clone = engine::Instantiate(skillButtonTemplate, container);
    if (!clone) continue;
    clone->name = "SkillButton_" + skill->SkillName;
    if (auto* button = clone->GetComponent<SkillButton>())
      button->Initialize(skill, [this](std::shared_ptr<SkillData> chosen) { OnSkillSelected(std::move(chosen)); });
  }
}

void BattleManager::OnSkillSelected(std::shared_ptr<SkillData> skill) {
  // Tested at the moment of the tap, since a button may be pressed in the enemy's turn, during a
  // running action or after the end.
  if (!skill || !isWaitingForAction || !isPlayerTurn || isBattleEnd || IsLeavingBattle()) return;
  actionRoutine_ = StartRoutine(ExecutePlayerAction(std::move(skill)));
}

void BattleManager::OnEscapeButtonClick() {
  RemoveAllStatuses(playerStatuses, "格挡反击姿态");
  if (!isBattleEnd && isWaitingForAction && isPlayerTurn && !IsLeavingBattle())
    escapeRoutine_ = StartRoutine(TryEscape());
}

// Covers both a battle that has set its own flag and a scene change already asked for, such as the
// one Awake requests on refusal.
bool BattleManager::IsLeavingBattle() const { return leavingBattle_ || engine::SceneManager::LoadPending(); }

void BattleManager::DebugPrintPlayerStats() {
  if (!player) return;
  const playerattributes& p = *player;
  int atk = engine::RoundToInt(p.playeratk * (1 + GetAttackBonus(playerStatuses)));
  int def = GetDefenseAfterStatus(p.playerdef, playerStatuses);
  int spd = GetSpeedAfterStatus(p.playerspd, playerStatuses);
  std::string line = "<color=yellow>[回合" + std::to_string(currentRound) + "]</color> 攻击:" + std::to_string(atk) +
                     " 防御:" + std::to_string(def) + " 速度:" + std::to_string(spd) + " 闪避+" +
                     engine::FormatF1(GetEvasionBonus(playerStatuses) * 100) +
                     "% 暴击率:" + engine::FormatF1((p.playercri + GetCriticalBonus(playerStatuses)) * 100) +
                     "% 暴伤:" + engine::FormatF1((p.playerdmg + GetCriticalDmgBonus(playerStatuses)) * 100) + "%";
  engine::Log::Info(line);
}

void BattleManager::UpdateShadowArmamentAtEnd() {
  if (player && TalentSystem::HasTalent(player, "暗影武装"))
    BattleTalentHooks::UpdateShadowArmamentTurnEnd(player, this);
}

// Returns a reference to the live list, so what the caller adds or removes takes effect in the
// battle.
BattleManager::StatusList& BattleManager::StatusesOf(Combatant side) {
  return side.IsPlayer() ? playerStatuses : enemyStatuses;
}

// Gives back how many entries went. Null entries never match, so they stay in the list and are not
// counted.
int BattleManager::RemoveAllStatuses(StatusList& list, std::string_view name) {
  auto before = list.size();
  std::erase_if(list, [&](const std::shared_ptr<Status>& s) { return s && s->StatusName == name; });
  return static_cast<int>(before - list.size());
}

// Returns the first match, or null when there is none. The pointer is shared with the list, so
// writing through it changes the status in force.
std::shared_ptr<Status> BattleManager::FindStatus(const StatusList& list, std::string_view name) {
  for (const auto& s : list)
    if (s && s->StatusName == name) return s;
  return nullptr;
}

}  // namespace game
