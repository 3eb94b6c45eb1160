/*
 * Builds the player's record from a randomly chosen race row and then changes it through bounded
 * gains, losses, level-ups and evolutions. A new character takes its maxima from the row's ranges,
 * starts with full pools and draws one talent for its race. Experience is only added up at first;
 * a separate check turns it into levels, each of which raises the stats, refills part of the pools
 * and may bring a skill. Evolution raises the maxima before refilling, because the current values
 * are copied from them.
 */
#include "game/player/playerattributes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/Information.h"
#include "game/skill/SkillManager.h"

namespace game {

namespace {

using engine::Saturate;

// current + amount kept within [0, max] without overflowing.
int ClampAdd(int current, int amount, int max) {
  // The sum is formed in 64 bits because two large ints could overflow. With a maximum of 100, 90
  // + 20 gives 100 and 10 - 30 gives 0; a negative maximum counts as 0, which keeps the bounds of
  // the clamp in order.
  int64_t sum = static_cast<int64_t>(current) + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, std::max(max, 0)));
}

int ClampValue(int value, int max) { return std::clamp(value, 0, std::max(max, 0)); }

// The size of a loss, for the consumption totals.
void AddToTotal(int& total, int64_t amount) { total = Saturate(total + amount); }

int Grow(int value, float factor) { return engine::RoundToInt(static_cast<float>(value) * factor); }

// Both ends can be rolled, so a row with equal minimum and maximum gives a fixed value.
int RollInRange(int min, int max) { return engine::Random::Range(min, max); }

// Raises both values by the same amount, so the missing part stays the same: 50 of 100 with a gain
// of 20 becomes 70 of 120.
void GainPool(int& current, int& max, int amount) {
  max = engine::SatAdd(max, amount);
  current = engine::SatAdd(current, amount);
}

void GainStat(int& stat, int amount) { stat = std::max(0, engine::SatAdd(stat, amount)); }

// NaN and infinity become 0 before they can reach the clamp, which would hand a NaN back unchanged
// and let it spread through every later gain.
float HoldCrit(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, playerattributes::kMaxCritFactor) : 0.0f;
}

}  // namespace

// The description is built once, on the first call, and shared afterwards. The minMax pairs name
// the columns that the character roll uses as lower and upper bounds, so a new rolled value needs
// its two columns here, its pair below, and its limits in ReadGeneral.
const TableShape<playerattributes::PlayerRaceTemplate>& RaceTableShape() {
  static const TableShape<playerattributes::PlayerRaceTemplate> shape{
      "PlayerAttributes.json",
      true,
      {
          {"ID", &playerattributes::PlayerRaceTemplate::ID},
          {"playerrace", &playerattributes::PlayerRaceTemplate::playerrace},
          {"minplayermaxhp", &playerattributes::PlayerRaceTemplate::minplayermaxhp},
          {"maxplayermaxhp", &playerattributes::PlayerRaceTemplate::maxplayermaxhp},
          {"minplayeratk", &playerattributes::PlayerRaceTemplate::minplayeratk},
          {"maxplayeratk", &playerattributes::PlayerRaceTemplate::maxplayeratk},
          {"minplayerdef", &playerattributes::PlayerRaceTemplate::minplayerdef},
          {"maxplayerdef", &playerattributes::PlayerRaceTemplate::maxplayerdef},
          {"minplayerspd", &playerattributes::PlayerRaceTemplate::minplayerspd},
          {"maxplayerspd", &playerattributes::PlayerRaceTemplate::maxplayerspd},
          {"minplayermaxvit", &playerattributes::PlayerRaceTemplate::minplayermaxvit},
          {"maxplayermaxvit", &playerattributes::PlayerRaceTemplate::maxplayermaxvit},
          {"minplayermaxmny", &playerattributes::PlayerRaceTemplate::minplayermaxmny},
          {"maxplayermaxmny", &playerattributes::PlayerRaceTemplate::maxplayermaxmny},
          {"minplayermaxres", &playerattributes::PlayerRaceTemplate::minplayermaxres},
          {"maxplayermaxres", &playerattributes::PlayerRaceTemplate::maxplayermaxres},
          {"minplayermaxsan", &playerattributes::PlayerRaceTemplate::minplayermaxsan},
          {"maxplayermaxsan", &playerattributes::PlayerRaceTemplate::maxplayermaxsan},
      },
      {.unique = {"ID", "playerrace"},
       .minMax = {{"minplayermaxhp", "maxplayermaxhp"},
                  {"minplayeratk", "maxplayeratk"},
                  {"minplayerdef", "maxplayerdef"},
                  {"minplayerspd", "maxplayerspd"},
                  {"minplayermaxvit", "maxplayermaxvit"},
                  {"minplayermaxmny", "maxplayermaxmny"},
                  {"minplayermaxres", "maxplayermaxres"},
                  {"minplayermaxsan", "maxplayermaxsan"}}},
  };
  return shape;
}

bool ReadGeneral(const engine::json::Json& json, playerattributes::PlayerRaceTemplate& out) {
  // A row that is not an object leaves the record untouched.
  if (!json.is_object()) return false;
  using engine::json::GetCI;
  // The columns are read first, since the limits below work on the values already stored in the
  // record.
  RaceTableShape().Read(json, out);
  // Maxima of at least 1, the other values not negative, nothing past a million.
  using engine::json::TableScope;
  constexpr int kMax = 1000000;
  for (auto [value, key] : {std::pair{&out.minplayermaxhp, "minplayermaxhp"},
                            {&out.maxplayermaxhp, "maxplayermaxhp"},
                            {&out.minplayermaxvit, "minplayermaxvit"},
                            {&out.maxplayermaxvit, "maxplayermaxvit"},
                            {&out.minplayermaxmny, "minplayermaxmny"},
                            {&out.maxplayermaxmny, "maxplayermaxmny"},
                            {&out.minplayermaxres, "minplayermaxres"},
                            {&out.maxplayermaxres, "maxplayermaxres"},
                            {&out.minplayermaxsan, "minplayermaxsan"},
                            {&out.maxplayermaxsan, "maxplayermaxsan"}})
    TableScope::Hold(*value, 1, kMax, key);
  for (auto [value, key] : {std::pair{&out.minplayeratk, "minplayeratk"},
                            {&out.maxplayeratk, "maxplayeratk"},
                            {&out.minplayerdef, "minplayerdef"},
                            {&out.maxplayerdef, "maxplayerdef"},
                            {&out.minplayerspd, "minplayerspd"},
                            {&out.maxplayerspd, "maxplayerspd"}})
    TableScope::Hold(*value, 0, kMax, key);
  return true;
}

// Failure to load or parse gives an empty list, which the constructor answers with a fixed
// character. The order of the rows does not matter to the roll, as each accepted row has the same
// chance.
std::vector<playerattributes::PlayerRaceTemplate> playerattributes::LoadRaceTemplates() {
  std::vector<PlayerRaceTemplate> out;
  auto text = engine::Resources::LoadText("PlayerAttributes");
  if (!text) {
    engine::Log::Error("无法找到PlayerAttributes.json配置文件！");
    return out;
  }
  std::string error;
  auto root = engine::json::Parse(engine::json::StripBom(*text), &error);
  if (!root || !root->is_array()) {
    engine::Log::Error("PlayerAttributes.json不是有效的种族数组：" + error);
    return out;
  }
  engine::json::ForEachRow("PlayerAttributes.json", *root, [&](const engine::json::Json& row) {
    PlayerRaceTemplate record;
    ReadGeneral(row, record);
    // A race without a name cannot be rolled: its player would hold no race and no talent.
    if (record.playerrace.empty()) {
      engine::json::TableScope::ReportRow("没有种族名（playerrace），跳过");
      return;
    }
    out.push_back(std::move(record));
  });
  return out;
}

playerattributes::playerattributes() = default;

// The race must be settled before the talent is drawn at the end, because the draw depends on it.
// The experience and crit values are the same for every race.
playerattributes::playerattributes(const std::string& playerName) : playername(playerName) {
  playermaxexp = 100;
  playerlevel = 1;
  playerexp = 0;
  playercri = 0.1f;
  playerdmg = 1.5f;
  raceTemplates = LoadRaceTemplates();
  // Without any usable race row the character is a fixed one with 100 in each pool and 10 in each
  // combat stat, so a run can still start.
  if (raceTemplates.empty()) {
    playerrace = "哥布林";
    playermaxhp = playerhp = 100;
    playeratk = playerdef = playerspd = 10;
    playermaxvit = playervit = 100;
    playermaxmny = playermny = 100;
    playermaxres = playerres = 100;
    playermaxsan = playersan = 100;
  } else {
    // The upper end is inclusive, hence the size less 1: three rows give an index from 0 to 2.
    int index = engine::Random::Range(0, static_cast<int>(raceTemplates.size()) - 1);
    const PlayerRaceTemplate& t = raceTemplates[static_cast<size_t>(index)];
    playermaxhp = RollInRange(t.minplayermaxhp, t.maxplayermaxhp);
    playeratk = RollInRange(t.minplayeratk, t.maxplayeratk);
    playerdef = RollInRange(t.minplayerdef, t.maxplayerdef);
    playerspd = RollInRange(t.minplayerspd, t.maxplayerspd);
    playermaxvit = RollInRange(t.minplayermaxvit, t.maxplayermaxvit);
    playermaxmny = RollInRange(t.minplayermaxmny, t.maxplayermaxmny);
    playermaxres = RollInRange(t.minplayermaxres, t.maxplayermaxres);
    playermaxsan = RollInRange(t.minplayermaxsan, t.maxplayermaxsan);
    playerrace = t.playerrace;
    // The pools start full, which is why they are copied only after their maxima have been rolled.
    playerhp = playermaxhp;
    playervit = playermaxvit;
    playermny = playermaxmny;
    playerres = playermaxres;
    playersan = playermaxsan;
  }
  AddRandomTalentByRace(playerrace);
}

// Health that 暴怒 raised past the maximum is neither cut by a heal nor lost all at once by a
// small hurt: the bound is the higher of the two.
void playerattributes::ModifyHp(int amount) { playerhp = ClampAdd(playerhp, amount, std::max(playermaxhp, playerhp)); }

// Unlike ModifyHp, this cuts the value to the maximum even when the current health lies above it.
void playerattributes::SetHp(int value) { playerhp = ClampValue(value, playermaxhp); }

void playerattributes::GainMaxHp(int amount) { GainPool(playerhp, playermaxhp, amount); }
void playerattributes::GainMaxVit(int amount) { GainPool(playervit, playermaxvit, amount); }
void playerattributes::GainMaxMny(int amount) { GainPool(playermny, playermaxmny, amount); }
void playerattributes::GainAtk(int amount) { GainStat(playeratk, amount); }
void playerattributes::GainDef(int amount) { GainStat(playerdef, amount); }
void playerattributes::GainSpd(int amount) { GainStat(playerspd, amount); }

void playerattributes::GainCrit(float chance, float damage) {
  playercri = HoldCrit(playercri + chance);
  playerdmg = HoldCrit(playerdmg + damage);
}

// A loss larger than the remaining sanity just stops at 0 and never touches health.
void playerattributes::ShiftSan(int amount) { playersan = ClampAdd(playersan, amount, playermaxsan); }

// The total grows by the amount asked for, not by what was left: a loss of 8 at 5 stamina leaves 0
// and counts 8. Widening before the negation matters because the lowest int has no positive
// counterpart.
void playerattributes::ModifyVit(int amount) {
  if (amount < 0) AddToTotal(TotalVitConsumed, -static_cast<int64_t>(amount));
  playervit = ClampAdd(playervit, amount, playermaxvit);
}

void playerattributes::ModifyMny(int amount) {
  if (amount < 0) AddToTotal(TotalMnyConsumed, -static_cast<int64_t>(amount));
  playermny = ClampAdd(playermny, amount, playermaxmny);
}

void playerattributes::ModifyRes(int amount) {
  // Only losses are held back by the lock; a gain still goes through.
  if (amount < 0 && isHungerLocked) return;
  playerres = ClampAdd(playerres, amount, playermaxres);
}

void playerattributes::ModifySan(int amount) {
  // The health cost starts only when sanity is already 0. A loss of 5 at 3 sanity therefore ends
  // at 0 and costs no health; the next loss does.
  if (amount >= 0 || playersan > 0) {
    playersan = ClampAdd(playersan, amount, playermaxsan);
    return;
  }
  playersan = 0;
  // With 200 maximum health, a loss of 5 costs 10 health. A small cost can round to nothing: a
  // loss of 1 at 40 maximum health is 0.4, so neither health nor message changes.
  int damage = engine::RoundToInt(-static_cast<float>(amount) * static_cast<float>(playermaxhp) / 100.0f);
  const int before = playerhp;
  // Taken from the current health, the extra that 暴怒 left past the maximum first.
  playerhp = ClampAdd(playerhp, -damage, std::max(playermaxhp, playerhp));
  // The line tells the health really lost: none is told when there was none left to lose.
  const int lost = before - playerhp;
  if (lost > 0)
    single<Information>::Instance()->ShowInformation("精神值已达极限，生命值减少" + std::to_string(lost) + "点！");
}

// Experience may pass the requirement and stays there until CheckAndLevelUp spends it.
void playerattributes::ModifyExp(int amount) { playerexp = Saturate(static_cast<int64_t>(playerexp) + amount); }

void playerattributes::SetVit(int value) { playervit = ClampValue(value, playermaxvit); }

void playerattributes::SetMny(int value) { playermny = ClampValue(value, playermaxmny); }

// Stops at 0 but does not cut to the maximum, so 120 of 100 less 5 leaves 115, where ModifyVit
// would leave 100. The full amount goes into the total even when less was available.
void playerattributes::ConsumeVit(int amount) {
  playervit = Saturate(std::max<int64_t>(static_cast<int64_t>(playervit) - amount, 0));
  AddToTotal(TotalVitConsumed, amount);
}

void playerattributes::ConsumeMny(int amount) {
  playermny = Saturate(std::max<int64_t>(static_cast<int64_t>(playermny) - amount, 0));
  AddToTotal(TotalMnyConsumed, amount);
}

void playerattributes::ConsumeVitAndRes(int vitAmount, int resAmount) {
  playervit = Saturate(std::max<int64_t>(static_cast<int64_t>(playervit) - vitAmount, 0));
  playermny = Saturate(std::max<int64_t>(static_cast<int64_t>(playermny) - resAmount, 0));
  AddToTotal(TotalVitConsumed, vitAmount);
  AddToTotal(TotalMnyConsumed, resAmount);
}

void playerattributes::SetPlayerRace(const std::string& newRace) { playerrace = newRace; }

// Empty references in the list are skipped rather than dereferenced.
bool playerattributes::HasTalentId(int id) const {
  return std::any_of(playerTalents.begin(), playerTalents.end(), [id](const TalentRef& t) { return t && t->id == id; });
}

bool playerattributes::HasTalentNamed(const std::string& name) const {
  return std::any_of(playerTalents.begin(), playerTalents.end(),
                     [&name](const TalentRef& t) { return t && t->TalentName == name; });
}

// Draws once. When the draw hits a talent the player already has, nothing is added and no second
// draw is made, so a call does not guarantee a new talent.
void playerattributes::AddRandomTalentByRace(const std::string& race) {
  TalentRef talent = TalentDataManager::GetRandomTalentByRace(race);
  if (!talent) {
    engine::Log::Warning("种族" + race + "无可用天赋，无法添加");
    return;
  }
  if (HasTalentId(talent->id)) {
    engine::Log::Info("玩家" + playername + "已拥有天赋：" + talent->TalentName + "，无需重复添加");
    return;
  }
  playerTalents.push_back(talent);
  engine::Log::Info("玩家" + playername + "获得新天赋：" + talent->TalentName);
}

// Removes at most one entry, the first equal one; a talent the player does not hold is ignored.
void playerattributes::RemoveTalent(const TalentRef& talent) {
  auto it = std::find(playerTalents.begin(), playerTalents.end(), talent);
  if (it != playerTalents.end()) playerTalents.erase(it);
}

bool playerattributes::CheckAndLevelUp() {
  if (playermaxexp <= 0) {
    // A broken requirement (a record made without the roll, or an edited save) would pay for
    // endless levels: start the requirement over at its first value.
    engine::Log::Warning("升级所需经验无效(" + std::to_string(playermaxexp) + ")，已重置为100");
    playermaxexp = 100;
  }
  // Noted before the loop, because the loop spends the experience. With 250 experience and a
  // requirement of 100, the first level leaves 150 against 120, the second leaves 30 against 144,
  // and the loop ends.
  bool leveled = playerexp >= playermaxexp;
  while (playerexp >= playermaxexp) LevelUpOnce();
  return leveled;
}

void playerattributes::LevelUpOnce() {
  playerlevel = Saturate(static_cast<int64_t>(playerlevel) + 1);
  // The old requirement is paid before it is raised; the other order would charge this level at
  // the price of the next.
  playerexp -= playermaxexp;
  // The requirement never falls below 1, so every pass uses up experience.
  playermaxexp = std::max(Grow(playermaxexp, 1.2f), 1);

  // The maxima grow before the refill below, which is measured against the new values.
  playermaxhp = Grow(playermaxhp, 1.03f);
  playeratk = Grow(playeratk, 1.03f);
  playerdef = Grow(playerdef, 1.03f);
  playerspd = Grow(playerspd, 1.03f);
  playermaxvit = Grow(playermaxvit, 1.02f);
  playermaxmny = Grow(playermaxmny, 1.02f);
  playermaxres = Grow(playermaxres, 1.01f);
  playermaxsan = Grow(playermaxsan, 1.01f);

  // A restore never lowers a value already past its maximum (health after 暴怒).
  auto restore = [](int current, int max, int divisor) {
    // Adds a share of the new maximum and stops at that maximum. With a maximum of 103 and a
    // divisor of 2, 40 becomes 91 and 80 becomes 103, while 150 stays 150.
    return std::max(current, Saturate(std::min<int64_t>(static_cast<int64_t>(current) + max / divisor, max)));
  };
  playerhp = restore(playerhp, playermaxhp, 2);
  playervit = restore(playervit, playermaxvit, 2);
  playermny = restore(playermny, playermaxmny, 2);
  playerres = restore(playerres, playermaxres, 3);
  playersan = restore(playersan, playermaxsan, 3);

  int skillId = SkillManager::Instance()->GetRandomUnownedSkillID();
  // The value -1 means that no unowned skill is left, so nothing may be granted for it.
  if (skillId == -1) {
    engine::Log::Info("升级时没有可获得的新技能了");
  } else {
    SkillManager::Instance()->GainNewSkill(skillId);
    engine::Log::Info("升级获得新技能！ID:" + std::to_string(skillId));
  }

  // Rolled again at each level until the talent is owned, with a chance of one percent per level:
  // 0.25 at level 25. The level has already been raised, so the new one counts. Players of another
  // race, including an evolved one, are not rolled.
  if (playerrace == "史莱姆" && !HasTalentId(40265)) {
    float chance = static_cast<float>(playerlevel) / 100.0f;
    if (engine::Random::Value() < chance) {
      if (TalentRef talent = TalentDataManager::GetTalentById(40265)) {
        playerTalents.push_back(talent);
        engine::Log::Info("【一族同源】天赋获得！当前等级 " + std::to_string(playerlevel) + "，概率 " +
                          engine::FloatToString(chance * 100.0f) + "%");
      }
    }
  }
}

void playerattributes::Evolve(const std::string& newRace, const EvolutionChainData& chainData, int branch) {
  // Allows evolution at counts 0, 1 and 2, so the third one is the last; later calls change
  // nothing.
  if (evolveCount > 2) return;
  // Any branch other than 1 takes the second set of increases.
  const bool first = branch == 1;
  float life = first ? chainData.Increaselife1 : chainData.Increaselife2;
  float attack = first ? chainData.IncreaseAttack1 : chainData.IncreaseAttack2;
  float defence = first ? chainData.IncreaseDefense1 : chainData.IncreaseDefense2;
  float speed = first ? chainData.IncreaseSpeed1 : chainData.IncreaseSpeed2;
  float stamina = first ? chainData.IncreaseStamina1 : chainData.IncreaseStamina2;
  float mental = first ? chainData.IncreaseMentalStrength1 : chainData.IncreaseMentalStrength2;

  // The increases are fractions added to 1: 0.5 turns a maximum of 200 into 300, and 0 leaves it
  // as it was.
  playermaxhp = engine::RoundToInt((1 + life) * static_cast<float>(playermaxhp));
  playeratk = engine::RoundToInt((1 + attack) * static_cast<float>(playeratk));
  playerdef = engine::RoundToInt((1 + defence) * static_cast<float>(playerdef));
  playerspd = engine::RoundToInt((1 + speed) * static_cast<float>(playerspd));
  playermaxvit = engine::RoundToInt((1 + stamina) * static_cast<float>(playermaxvit));
  playermaxmny = engine::RoundToInt((1 + mental) * static_cast<float>(playermaxmny));

  playermny = playermaxmny;
  playerhp = playermaxhp;
  playervit = playermaxvit;
  // The maxima of playerres and playersan are not raised by an evolution, but both values are
  // still refilled.
  playerres = playermaxres;
  playersan = playermaxsan;

  playerrace = newRace;
  // The draw uses the new race, while talents from earlier races are kept.
  AddRandomTalentByRace(newRace);
  evolveCount += 1;
}

void playerattributes::EvolveToSlimeGod() {
  // The flag lets the hundredfold increase happen once; a second call would multiply everything
  // again.
  if (isSlimeGod) return;
  isSlimeGod = true;
  // Multiplied in 64 bits and then saturated, so a value of 30 million ends at the top of the int
  // range instead of wrapping.
  auto times100 = [](int value) { return Saturate(static_cast<int64_t>(value) * 100); };
  playermaxhp = times100(playermaxhp);
  playeratk = times100(playeratk);
  playerdef = times100(playerdef);
  playerspd = times100(playerspd);
  playermaxvit = times100(playermaxvit);
  playermaxmny = times100(playermaxmny);
  playermaxres = times100(playermaxres);
  playermaxsan = times100(playermaxsan);
  playerhp = playermaxhp;
  playervit = playermaxvit;
  playermny = playermaxmny;
  playerres = playermaxres;
  playersan = playermaxsan;
  // The starting factors 0.1 and 1.5 would become 10 and 150; HoldCrit keeps larger ones within
  // the limit.
  playercri = HoldCrit(playercri * 100);
  playerdmg = HoldCrit(playerdmg * 100);
  playerrace = "史莱姆神";
  for (int id : {40019, 40020, 40021}) {
    TalentRef talent = TalentDataManager::GetTalentById(id);
    // An id without a record or already owned is passed over, and the remaining ids are still
    // tried.
    if (!talent || HasTalentId(id)) continue;
    playerTalents.push_back(talent);
  }
}

}  // namespace game
