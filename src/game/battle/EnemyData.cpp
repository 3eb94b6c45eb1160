/*
 * Turns rows of the enemy table into enemies ready for battle. A row is read by ReadSimple through
 * the column list in EnemyTableShape, copied by CopyTableRow, and rolled by
 * GenerateRandomAttributes, which draws the numbers first and then the talents, passives and
 * skills. Whether the row is unique decides how much is left to chance: a unique enemy gets its
 * whole talent list and its skills and passives at top level, while others get random picks and
 * levels. Passive rows come from a static cache shared by all enemies, filled on the first lookup
 * and kept until it is reset.
 */
#include "game/battle/EnemyData.h"

#include <algorithm>
#include <numeric>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/passive/PlayerPassiveData.h"
#include "game/skill/SkillManager.h"

namespace game {

namespace {

using engine::json::Get;

// A uniform integer in [min, max]. A table range written the wrong way round is read as the range
// between its two bounds, so a roll never leaves what the row allows.
int RollRange(int min, int max, const EnemyData& enemy, const char* what) {
  if (min > max) {
    engine::Log::Warning("敌人 " + enemy.EnemyName + " 的" + what + "范围下限大于上限（" + std::to_string(min) + " > " +
                         std::to_string(max) + "），按两者之间取值");
    // Only the local parameters are swapped. The row keeps its reversed bounds, so the warning
    // comes back on each roll: 50 and 20 are rolled as 20 to 50 every time.
    std::swap(min, max);
  }
  return engine::Random::Range(min, max);
}

// A 1-based level within [1, levelMax] (1 when the row allows no level at all).
int ClampLevel(int level, int levelMax) { return std::max(1, std::min(level, levelMax)); }

// Indices 0..count-1 in a random order: one fresh uniform key per index, then a stable sort by key.
std::vector<size_t> ShuffledOrder(size_t count) {
  std::vector<float> keys(count);
  // The keys are all drawn before sorting because the comparison must give the same answer
  // whenever it is asked about the same pair.
  for (float& key : keys) key = engine::Random::Value();
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  // Keys 0.7, 0.2, 0.5 give the order 1, 2, 0. Each index appears exactly once, so callers that
  // take the first few entries never pick the same position twice.
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  return order;
}

}  // namespace

// Fields are copied one by one, so a new table column has to be added here too, or rolled enemies
// will carry its default. The rolled part is left at its defaults until GenerateRandomAttributes
// runs.
std::unique_ptr<EnemyData> EnemyData::CopyTableRow() const {
  auto copy = std::make_unique<EnemyData>();
  copy->ID = ID;
  copy->Refreshlocation = Refreshlocation;
  copy->EnemyName = EnemyName;
  copy->Enemyrace = Enemyrace;
  copy->minEnemymaxhp = minEnemymaxhp;
  copy->maxEnemymaxhp = maxEnemymaxhp;
  copy->minEnemyatk = minEnemyatk;
  copy->maxEnemyatk = maxEnemyatk;
  copy->minEnemydef = minEnemydef;
  copy->maxEnemydef = maxEnemydef;
  copy->minEnemyspd = minEnemyspd;
  copy->maxEnemyspd = maxEnemyspd;
  copy->minEnemymaxvit = minEnemymaxvit;
  copy->maxEnemymaxvit = maxEnemymaxvit;
  copy->minEnemymaxmny = minEnemymaxmny;
  copy->maxEnemymaxmny = maxEnemymaxmny;
  copy->Enemycri = Enemycri;
  copy->Enemydmg = Enemydmg;
  copy->EnemyTalent = EnemyTalent;
  copy->EnemyInherentPassivity = EnemyInherentPassivity;
  copy->EnemyPassive = EnemyPassive;
  copy->EnemySkill = EnemySkill;
  return copy;
}

void EnemyData::GenerateRandomAttributes() {
  EnemyMaxHp = RollRange(minEnemymaxhp, maxEnemymaxhp, *this, "最大生命");
  // Health, and vitality and spirit below, start full, so each maximum has to be rolled before its
  // current value is set.
  EnemyHp = EnemyMaxHp;
  EnemyAtk = RollRange(minEnemyatk, maxEnemyatk, *this, "攻击");
  EnemyDef = RollRange(minEnemydef, maxEnemydef, *this, "防御");
  EnemySpd = RollRange(minEnemyspd, maxEnemyspd, *this, "速度");
  EnemyMaxVit = RollRange(minEnemymaxvit, maxEnemymaxvit, *this, "最大体力");
  EnemyVit = EnemyMaxVit;
  EnemyMaxMny = RollRange(minEnemymaxmny, maxEnemymaxmny, *this, "最大精神力");
  EnemyMny = EnemyMaxMny;
  GenerateTalents();
  GeneratePassives();
  GenerateSkills();
}

void EnemyData::GenerateTalents() {
  EnemyTalents.clear();
  if (EnemyTalent.empty()) return;
  // A unique enemy takes every listed talent in list order, with no draw.
  if (IsUnique()) {
    for (int id : EnemyTalent)
      if (TalentRef talent = TalentDataManager::GetTalentById(id)) EnemyTalents.push_back(std::move(talent));
    return;
  }
  // Draws between one talent and the whole list. With four ids, a count of 2 and the order 2, 0,
  // 3, 1, the third and first ids are taken. An id without a talent is skipped and not replaced,
  // so the enemy can end up with fewer than the count.
  int count = engine::Random::Range(1, static_cast<int>(EnemyTalent.size()));
  std::vector<size_t> order = ShuffledOrder(EnemyTalent.size());
  for (int i = 0; i < count && static_cast<size_t>(i) < order.size(); ++i)
    if (TalentRef talent = TalentDataManager::GetTalentById(EnemyTalent[order[static_cast<size_t>(i)]]))
      EnemyTalents.push_back(std::move(talent));
}

void EnemyData::AddPassive(int id, bool fromPool) {
  std::shared_ptr<const PassiveConfigData> config = GetPassiveConfigFromCache(id);
  // An unknown id costs the enemy this one passive; the rest of the roll goes on.
  if (!config) {
    engine::Log::Warning("未找到被动配置 ID " + std::to_string(id) + "，敌人 " + EnemyName + " 将缺少此被动");
    return;
  }
  int level = 0;
  if (fromPool)
    level = engine::Random::Range(3, 7);
  else
    level = IsUnique() ? config->LevelMax : engine::Random::Range(6, 9);
  // The roll ignores the row's own limit, so it is cut here: a roll of 8 with a LevelMax of 5
  // becomes 5.
  level = ClampLevel(level, config->LevelMax);
  EnemyPassiveRuntime passive;
  passive.PassiveID = id;
  passive.PassiveName = config->PassiveName;
  passive.CurrentLevel = level;
  // Sharing ownership keeps the row alive for this enemy even after the cache has been reset.
  passive.Config = config;
  // The text is worked out once from the clamped level, so it does not follow a later change of
  // CurrentLevel.
  passive.CurrentEffect = PlayerPassiveData::CalculateEffectText(config.get(), level);
  passive.IsSealed = false;
  EnemyRuntimePassives.push_back(std::move(passive));
}

void EnemyData::GeneratePassives() {
  EnemyRuntimePassives.clear();
  for (int id : EnemyInherentPassivity) AddPassive(id, false);
  // Unique enemies stop at their inherent passives and never draw from the pool.
  if (IsUnique() || EnemyPassive.empty()) return;
  // Two or three of the pool, but never more than the pool holds: a pool of one gives its one id.
  int n = static_cast<int>(EnemyPassive.size());
  // A pool of five gives 2 or 3 picks, a pool of two always gives 2.
  int count = engine::Random::Range(std::min(2, n), std::min(3, n));
  std::vector<size_t> order = ShuffledOrder(EnemyPassive.size());
  for (int i = 0; i < count && static_cast<size_t>(i) < order.size(); ++i)
    AddPassive(EnemyPassive[order[static_cast<size_t>(i)]], true);
}

void EnemyData::GenerateSkills() {
  EnemySkills.clear();
  SkillManager* skills = SkillManager::Instance();
  std::vector<int> ids;
  // A row's own skill list is used whole; only an empty list falls back to random skills from the
  // catalogue.
  if (!EnemySkill.empty()) {
    ids = EnemySkill;
  } else if (skills && !skills->allSkillConfig.empty()) {
    const std::vector<SkillData>& catalogue = skills->allSkillConfig;
    std::vector<size_t> order = ShuffledOrder(catalogue.size());
    // A catalogue of three skills gives three, since order holds no more entries than that.
    size_t take = std::min<size_t>(5, catalogue.size());
    for (size_t i = 0; i < take; ++i) ids.push_back(catalogue[order[i]].ID);
  }
  for (int id : ids) {
    // Without a skill manager each id is skipped, so the enemy has no skills and its turn falls
    // through to the normal attack.
    const SkillData* row = skills ? skills->GetSkillById(id) : nullptr;
    if (!row) continue;
    auto copy = std::make_shared<SkillData>(*row);  // a plain value: the copy shares nothing
    int level = IsUnique() ? copy->LevelMax : engine::Random::Range(3, 7);
    // The level is written to the enemy's own copy, so the catalogue row and other enemies with
    // the same skill keep theirs.
    copy->Level = ClampLevel(level, copy->LevelMax);
    EnemySkills.push_back(std::move(copy));
  }
}

void EnemyData::LoadPassiveConfigsToCache() {
  // An empty optional means not yet tried, while an empty map means tried and nothing found. Both
  // count differently here, so the two must not be merged.
  if (_cachedPassiveConfigs) return;
  _cachedPassiveConfigs.emplace();  // before loading, so a failure is not retried
  auto text = engine::Resources::LoadText("Passivetable");
  if (!text) {
    engine::Log::Error("无法加载 Passivetable.json，敌人被动将为空！");
    return;
  }
  auto rows = PassiveConfigData::ParseTable(*text);
  if (!rows) {
    engine::Log::Error("Passivetable.json 解析失败，敌人被动将为空！");
    return;
  }
  for (PassiveConfigData& row : *rows) {
    // The id is taken out before the row is moved into its shared entry. If two rows have the same
    // id, the later one replaces the earlier.
    int id = row.ID;
    (*_cachedPassiveConfigs)[id] = std::make_shared<const PassiveConfigData>(std::move(row));
  }
  engine::Log::Info("加载 " + std::to_string(_cachedPassiveConfigs->size()) + " 个被动配置到缓存");
}

std::shared_ptr<const PassiveConfigData> EnemyData::GetPassiveConfigFromCache(int id) {
  LoadPassiveConfigsToCache();
  // The optional always holds a map at this point, even after a failed load, so it can be
  // dereferenced without a check.
  auto it = _cachedPassiveConfigs->find(id);
  return it == _cachedPassiveConfigs->end() ? nullptr : it->second;
}

// Resets the optional instead of clearing the map, because an empty map would still count as
// loaded.
void EnemyData::ResetPassiveConfigCache() { _cachedPassiveConfigs.reset(); }

const TableShape<EnemyData>& EnemyTableShape() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const TableShape<EnemyData> shape{
      "EnemyAttributeTable.json",
      false,
      {
          {"ID", &EnemyData::ID},
          {"Refreshlocation", &EnemyData::Refreshlocation},
          {"EnemyName", &EnemyData::EnemyName},
          {"Enemyrace", &EnemyData::Enemyrace},
          {"minEnemymaxhp", &EnemyData::minEnemymaxhp},
          {"maxEnemymaxhp", &EnemyData::maxEnemymaxhp},
          {"minEnemyatk", &EnemyData::minEnemyatk},
          {"maxEnemyatk", &EnemyData::maxEnemyatk},
          {"minEnemydef", &EnemyData::minEnemydef},
          {"maxEnemydef", &EnemyData::maxEnemydef},
          {"minEnemyspd", &EnemyData::minEnemyspd},
          {"maxEnemyspd", &EnemyData::maxEnemyspd},
          {"minEnemymaxvit", &EnemyData::minEnemymaxvit},
          {"maxEnemymaxvit", &EnemyData::maxEnemymaxvit},
          {"minEnemymaxmny", &EnemyData::minEnemymaxmny},
          {"maxEnemymaxmny", &EnemyData::maxEnemymaxmny},
          {"Enemycri", &EnemyData::Enemycri},
          {"Enemydmg", &EnemyData::Enemydmg},
          {"EnemyTalent", &EnemyData::EnemyTalent},
          {"EnemyInherentPassivity", &EnemyData::EnemyInherentPassivity},
          {"EnemyPassive", &EnemyData::EnemyPassive},
          {"EnemySkill", &EnemyData::EnemySkill},
      },
      {.unique = {"ID", "EnemyName"},
       .minMax = {{"minEnemymaxhp", "maxEnemymaxhp"},
                  {"minEnemyatk", "maxEnemyatk"},
                  {"minEnemydef", "maxEnemydef"},
                  {"minEnemyspd", "maxEnemyspd"},
                  {"minEnemymaxvit", "maxEnemymaxvit"},
                  {"minEnemymaxmny", "maxEnemymaxmny"}}},
  };
  return shape;
}

bool ReadSimple(const engine::json::Json& json, EnemyData& out) {
  if (!json.is_object()) return false;
  EnemyTableShape().Read(json, out);
  // The numbers a battle can use: a maximum health of at least 1, the other values not negative,
  // nothing past a million, crit chance in percent.
  using engine::json::TableScope;
  constexpr int kMax = 1000000;
  // Each bound is held on its own; these calls do not compare a minimum with its maximum.
  TableScope::Hold(out.minEnemymaxhp, 1, kMax, "minEnemymaxhp");
  TableScope::Hold(out.maxEnemymaxhp, 1, kMax, "maxEnemymaxhp");
  // The first entry spells out std::pair so the element type can be deduced; the bare braces after
  // it convert to that type.
  for (auto [value, key] : {std::pair{&out.minEnemyatk, "minEnemyatk"},
                            {&out.maxEnemyatk, "maxEnemyatk"},
                            {&out.minEnemydef, "minEnemydef"},
                            {&out.maxEnemydef, "maxEnemydef"},
                            {&out.minEnemyspd, "minEnemyspd"},
                            {&out.maxEnemyspd, "maxEnemyspd"},
                            {&out.minEnemymaxvit, "minEnemymaxvit"},
                            {&out.maxEnemymaxvit, "maxEnemymaxvit"},
                            {&out.minEnemymaxmny, "minEnemymaxmny"},
                            {&out.maxEnemymaxmny, "maxEnemymaxmny"},
                            {&out.Enemydmg, "Enemydmg"}})
    TableScope::Hold(*value, 0, kMax, key);
  // Held apart from the others because its ceiling is 100: the enemy's turn divides it by 100 to
  // get a probability, so 25 means 0.25. Enemydmg is also divided by 100 but is a multiplier,
  // where 150 means 1.5, and may exceed 100.
  TableScope::Hold(out.Enemycri, 0, 100, "Enemycri");
  return true;
}

}  // namespace game
