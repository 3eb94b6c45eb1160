/*
 * Builds the catalogue of status templates and hands out copies of them by name. The table text is
 * parsed into rows, each row becomes a template holding either its buff or its debuff columns, and
 * a per-name entry in this code then overrides the type, the duration and some fields. A few bonus
 * templates are added for names the table does not define. The catalogue loads itself on the first
 * lookup or registration and stays until Reset. Battles work on the copies, so counting down a
 * status leaves its template alone.
 */
#include "game/skill/StatusManager.h"

#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

namespace {

using Row = StatusManager::StatusWrapper;
using Adjust = void (*)(Status&, const Row&);

// The per-name adjustments: a type and a duration where given (-1 = permanent), then the
// fields written; every other field keeps what the row gave it.
struct Adjustment {
  std::string_view name;
  // Empty leaves the type that the table row gave.
  std::optional<StatusType> type;
  std::optional<int> turns;
  // Called without a null check, so an entry with no fields to write must name Nothing here.
  Adjust write;
};

constexpr auto Buff = StatusType::Buff;
constexpr auto Debuff = StatusType::Debuff;
constexpr std::nullopt_t Keep = std::nullopt;

void Nothing(Status&, const Row&) {}

// These values win over the table: editing a column in StatusTable.json has no effect on a field
// that the entry of that name writes. An entry for a name that has no table row does nothing by
// itself, since entries are looked up only while a row is turned into a template.
const Adjustment kAdjustments[] = {
    {"淬毒", Buff, -1, [](Status& s, const Row&) { s.OnAttackApplyStatus = "中毒"; }},
    {"中毒", Keep, -1, Nothing},
    {"冰冻", Keep, -1, Nothing},
    {"灼烧", Keep, -1, Nothing},
    {"祝福", Keep, -1, Nothing},
    {"呓语", Keep, -1, Nothing},
    {"愤怒", Keep, -1, Nothing},
    {"诅咒", Keep, -1, Nothing},
    {"灾祸", Keep, -1, Nothing},
    {"灾难", Keep, -1, Nothing},
    {"灾劫", Keep, -1, Nothing},
    {"灾熵", Keep, -1, Nothing},
    {"凋零", Keep, 2, [](Status& s, const Row&) { s.LifeReductionPerTurn = 0.03f; }},
    {"眩晕", Keep, 1,
     [](Status& s, const Row&) {
       // A chance of 1 means the holder cannot act at all. The two zeros drop the speed and
       // defense reductions of the table row, while its other debuff columns stay in force.
       s.ProbabilityUnableAct = 1;
       s.SpeedReduction = 0;
       s.DefenseReduction = 0;
     }},
    {"腐孢", Debuff, 3,
     [](Status& s, const Row& row) {
       s.SpeedReduction = 0;
       s.DefenseReduction = 0;
       s.LifeReductionPerTurn = 0;
       // The one entry that reads its row: the general-purpose column OtherStatusValues supplies
       // the ratio, so this number is tuned in the table. The three ordinary reductions are
       // cleared first, leaving the transfer as the main effect.
       s.HealTransferRatio = row.OtherStatusValues;
     }},
    {"坚韧", Keep, -1, Nothing},
    {"血性", Buff, -1, [](Status& s, const Row&) { s.ConsumeOnNextAttack = true; }},
    {"躁乱", Debuff, 3,
     [](Status& s, const Row&) {
       s.SpeedReduction = 0.1f;
       s.HitRateReduction = 0.2f;
     }},
    {"碎甲", Debuff, -1, [](Status& s, const Row&) { s.DefenseReduction = 0.03f; }},
    {"石甲", Buff, -1,
     [](Status& s, const Row&) {
       s.DamageReduction = 0.7f;
       s.DamageReflectRatio = 0.1f;
     }},
    {"流血", Keep, -1, [](Status& s, const Row&) { s.LifeReductionPerTurn = 0.01f; }},
    {"伤口", Debuff, 3, [](Status& s, const Row&) { s.DamageTakenIncrease = 0.15f; }},
    {"鳞甲", Buff, -1, [](Status& s, const Row&) { s.DamageReduction = 0.7f; }},
    {"迷幻", Debuff, 3, [](Status& s, const Row&) { s.HitRateReduction = 0.25f; }},
    {"死气", Debuff, 3,
     [](Status& s, const Row&) {
       s.DefenseReduction = 0.2f;
       s.LifeReductionPerTurn = 0.01f;
     }},
    {"诡术", Buff, -1, [](Status& s, const Row&) { s.EvasionBonus = 0.03f; }},
    {"恐惧", Debuff, -1,
     [](Status& s, const Row&) {
       // HitRateReduction has no table column, so a status gets it only from an entry like this
       // one.
       s.HitRateReduction = 0.03f;
       s.SpeedReduction = 0.05f;
     }},
    {"深度恐惧", Debuff, 3,
     [](Status& s, const Row&) {
       s.ProbabilityUnableAct = 1;
       s.DefenseReduction = 0.4f;
       // Negative because Status has no field for reduced evasion; the penalty is stored as a
       // bonus below zero.
       s.EvasionBonus = -0.4f;
     }},
    {"影依", Buff, 7, [](Status& s, const Row&) { s.EvasionBonus = 0.3f; }},
    {"无形", Buff, 1, Nothing},
    {"影爪", Buff, 1, Nothing},
    {"寄生", Debuff, 3, [](Status& s, const Row&) { s.LifeReductionPerTurn = 0.01f; }},
    {"花盾", Buff, -1, [](Status& s, const Row&) { s.DamageReduction = 0.5f; }},
    {"藤鞭", Buff, -1, Nothing},
    {"弱点", Debuff, -1, [](Status& s, const Row&) { s.DamageTakenIncrease = 0.25f; }},
    {"石化", Debuff, 2,
     [](Status& s, const Row&) {
       s.ProbabilityUnableAct = 1;
       s.DefenseReduction = 0.25f;
     }},
    {"魔气", Buff, -1,
     [](Status& s, const Row&) {
       s.AttackBonus = 0.03f;
       s.DefenseBonus = 0.02f;
       s.SpeedBonus = 0.01f;
     }},
    {"侵蚀", Debuff, -1,
     [](Status& s, const Row&) {
       s.LifeReductionPerTurn = 0.02f;
       s.AttackReduction = 0.1f;
       s.SpeedReduction = 0.2f;
       s.DefenseReduction = 0.15f;
     }},
    {"不灭", Buff, -1,
     [](Status& s, const Row&) {
       s.AttackBonus = 0.3f;
       s.SpeedBonus = 0.2f;
     }},
    {"定身", Debuff, 2,
     [](Status& s, const Row&) {
       s.ProbabilityUnableAct = 1;
       // The same negative form as 深度恐惧, here taking off a full 100%.
       s.EvasionBonus = -1;
     }},
    {"封印", Debuff, 3, Nothing},
    {"暗示", Debuff, 3,
     [](Status& s, const Row&) {
       s.HitRateReduction = 0.25f;
       s.AttackReduction = 0.2f;
       s.SpeedReduction = 0.1f;
       s.DefenseReduction = 0.15f;
     }},
    {"污染", Debuff, -1,
     [](Status& s, const Row&) {
       s.AttackReduction = 0.03f;
       s.SpeedReduction = 0.05f;
       s.DefenseReduction = 0.04f;
       // A flat amount per stack, not a fraction like the lines above; it replaces the row's own
       // StateReductionValue.
       s.StateReductionValue = 5;
     }},
    {"饱腹", Buff, -1,
     [](Status& s, const Row&) {
       s.AttackBonus = 0.05f;
       s.DefenseBonus = 0.04f;
       s.SpeedBonus = 0.03f;
     }},
    {"枯竭", Debuff, -1,
     [](Status& s, const Row&) {
       s.AttackReduction = 0.05f;
       s.SpeedReduction = 0.05f;
       s.DefenseReduction = 0.05f;
       s.StateReductionValue = 10;
     }},
    {"繁茂", Buff, -1,
     [](Status& s, const Row&) {
       s.AttackBonus = 0.05f;
       s.DefenseBonus = 0.05f;
       s.SpeedBonus = 0.05f;
     }},
    {"鼓舞", Buff, -1,
     [](Status& s, const Row&) {
       s.AttackBonus = 0.02f;
       s.DefenseBonus = 0.02f;
       s.SpeedBonus = 0.02f;
     }},
    {"饥饿", Debuff, 3,
     [](Status& s, const Row&) {
       s.ProbabilityUnableAct = 0.7f;
       s.SpeedReduction = 0.3f;
       s.DefenseReduction = 0.3f;
       s.LifeReductionPerTurn = 0.1f;
       s.AttackReduction = 0.3f;
     }},
    {"绿叶", Buff, -1,
     [](Status& s, const Row&) {
       s.AttackBonus = 0.03f;
       s.DefenseBonus = 0.03f;
       s.SpeedBonus = 0.03f;
     }},
    {"落叶", Debuff, -1,
     [](Status& s, const Row&) {
       s.AttackReduction = 0.03f;
       s.SpeedReduction = 0.03f;
       s.DefenseReduction = 0.03f;
     }},
};

// Adding or removing an entry fails to compile until this count is changed with it, which catches
// an entry lost by accident.
static_assert(std::size(kAdjustments) == 50);

// A linear search for the exact name, where the first match wins: a second entry with the same
// name would never be reached. Null means the row's values stand as they are.
const Adjustment* FindAdjustment(std::string_view name) {
  for (const Adjustment& a : kAdjustments)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace

const TableShape<StatusManager::StatusWrapper>& StatusTableShape() {
  // Built once, at the first call; later calls return the same object. A new column needs its line
  // here and, to have an effect, an assignment in MakeTemplate.
  static const TableShape<StatusManager::StatusWrapper> shape{
      "StatusTable.json",
      false,
      {
          {"ID", &StatusManager::StatusWrapper::ID},
          {"StatusType", &StatusManager::StatusWrapper::StatusType},
          {"StatusName", &StatusManager::StatusWrapper::StatusName},
          {"StateProbability", &StatusManager::StatusWrapper::StateProbability},
          {"StateSpeedReduction", &StatusManager::StatusWrapper::StateSpeedReduction},
          {"StatusDefenseDown", &StatusManager::StatusWrapper::StatusDefenseDown},
          {"StatusLifeReduction", &StatusManager::StatusWrapper::StatusLifeReduction},
          {"StatusAttackReduction", &StatusManager::StatusWrapper::StatusAttackReduction},
          {"StatusAttackIncrease", &StatusManager::StatusWrapper::StatusAttackIncrease},
          {"StatusDefenseIncrease", &StatusManager::StatusWrapper::StatusDefenseIncrease},
          {"StatusSpeedIncrease", &StatusManager::StatusWrapper::StatusSpeedIncrease},
          {"StatusCriticalIncrease", &StatusManager::StatusWrapper::StatusCriticalIncrease},
          {"StatusCriticalDamageIncrease", &StatusManager::StatusWrapper::StatusCriticalDamageIncrease},
          {"StatusDamageDeepening", &StatusManager::StatusWrapper::StatusDamageDeepening},
          {"StatusDescription", &StatusManager::StatusWrapper::StatusDescription},
          {"StateReductionValue", &StatusManager::StatusWrapper::StateReductionValue},
          {"OtherStatusValues", &StatusManager::StatusWrapper::OtherStatusValues},
      },
      {.unique = {"ID", "StatusName"}, .oneOf = {{"StatusType", {"buff", "debuff"}}}},
  };
  return shape;
}

bool ReadSimple(const engine::json::Json& json, StatusManager::StatusWrapper& out) {
  using engine::json::Get;
  // Has to run before the limits below, which apply to the values it puts into out.
  StatusTableShape().Read(json, out);
  // Fractions and amounts within 0 and 100.
  for (auto [value, key] : {std::pair{&out.StateProbability, "StateProbability"},
                            {&out.StateSpeedReduction, "StateSpeedReduction"},
                            {&out.StatusDefenseDown, "StatusDefenseDown"},
                            {&out.StatusLifeReduction, "StatusLifeReduction"},
                            {&out.StatusAttackReduction, "StatusAttackReduction"},
                            {&out.StatusAttackIncrease, "StatusAttackIncrease"},
                            {&out.StatusDefenseIncrease, "StatusDefenseIncrease"},
                            {&out.StatusSpeedIncrease, "StatusSpeedIncrease"},
                            {&out.StatusCriticalIncrease, "StatusCriticalIncrease"},
                            {&out.StatusCriticalDamageIncrease, "StatusCriticalDamageIncrease"},
                            {&out.StatusDamageDeepening, "StatusDamageDeepening"},
                            {&out.StateReductionValue, "StateReductionValue"},
                            {&out.OtherStatusValues, "OtherStatusValues"}})
    engine::json::TableScope::Hold(*value, 0.0f, 100.0f, key);
  return true;
}

// The table is a bare array, so it is wrapped into an object with the single key list before
// parsing. An empty array gives a result with no rows, whereas broken text or a value that is not
// an array gives nothing; LoadAllStatus reports only the latter as a failure.
std::optional<StatusManager::StatusListWrapper> StatusManager::ReadStatusTable(std::string_view text) {
  std::string wrapped = "{\"list\":";
  wrapped += text;
  wrapped += "}";
  auto root = engine::json::Parse(wrapped);
  if (!root || !root->is_object()) return std::nullopt;
  const engine::json::Json* list = engine::json::Field(*root, "list");
  if (!list || !list->is_array()) return std::nullopt;
  StatusListWrapper out;
  out.list.reserve(list->size());
  engine::json::ForEachRow("StatusTable.json", *list, [&](const engine::json::Json& element) {
    StatusWrapper row;
    // An element that is not an object is not skipped: it adds a row of default values.
    if (element.is_object()) ReadSimple(element, row);
    out.list.push_back(std::move(row));
  });
  return out;
}

// Turns one row into a template in two passes, the columns first and the per-name entry second.
// For example, a debuff row 死气 with StateSpeedReduction 0.1 starts with that reduction and 3
// rounds; its entry then sets DefenseReduction to 0.2 and LifeReductionPerTurn to 0.01, and the
// speed reduction of 0.1 remains.
Status StatusManager::MakeTemplate(const StatusWrapper& row) {
  Status t(row.StatusName, StatusType::Debuff);
  t.Stacks = 1;
  t.RemainingTurns = 3;
  // Only the exact text buff takes this branch; any other value is treated as a debuff. Columns of
  // the opposite kind are ignored, so a StatusDefenseDown on a buff row is lost.
  if (row.StatusType == "buff") {
    t.Type = StatusType::Buff;
    t.AttackBonus = row.StatusAttackIncrease;
    t.DefenseBonus = row.StatusDefenseIncrease;
    t.SpeedBonus = row.StatusSpeedIncrease;
    t.CriticalBonus = row.StatusCriticalIncrease;
    t.CriticalDamageBonus = row.StatusCriticalDamageIncrease;
  } else {
    t.Type = StatusType::Debuff;
    t.ProbabilityUnableAct = row.StateProbability;
    t.SpeedReduction = row.StateSpeedReduction;
    t.DefenseReduction = row.StatusDefenseDown;
    t.LifeReductionPerTurn = row.StatusLifeReduction;
    t.AttackReduction = row.StatusAttackReduction;
    t.HitRateReduction = 0;
  }
  t.DamageTakenIncrease = row.StatusDamageDeepening;
  t.StateReductionValue = row.StateReductionValue;
  if (const Adjustment* a = FindAdjustment(t.StatusName)) {
    // Changes the type alone. The columns were already chosen by the row's own type, so a row
    // marked debuff that is turned into a buff here keeps its reductions and gains no bonuses from
    // the table.
    if (a->type) t.Type = *a->type;
    if (a->turns) t.RemainingTurns = *a->turns;
    a->write(t, row);
  }
  return t;
}

void StatusManager::LoadAllStatus() {
  // A loaded catalogue is kept, even an empty one, so repeated calls cost nothing.
  if (statusTemplates) return;
  auto text = engine::Resources::LoadText("StatusTable");
  if (!text) {
    engine::Log::Error("未找到 StatusTable.json 文件！");
    // An empty catalogue counts as loaded: the file is not tried again until Reset, and lookups
    // return null with a warning.
    statusTemplates.emplace();
    return;
  }
  auto table = ReadStatusTable(*text);
  if (!table) {
    engine::Log::Error("StatusTable.json 解析失败！");
    statusTemplates.emplace();
    return;
  }
  // Must exist before the RegisterBonusTemplate calls below. That method loads the catalogue when
  // there is none, so the two would otherwise call each other without end.
  statusTemplates.emplace();
  for (const StatusWrapper& row : table->list) {
    Status t = MakeTemplate(row);
    // Copied out first, because the template that holds the name is moved away in the next call.
    std::string name = t.StatusName;
    // A later row with the same name replaces the earlier one.
    statusTemplates->insert_or_assign(std::move(name), std::move(t));
  }
  // Registered after the rows, so a table row of the same name takes precedence. The numbers go by
  // position: for 冰盾 the sixth value after the duration, 0.2, is the damage reduction, and for 飘影
  // the fourth is the evasion bonus, with -1 making it permanent.
  RegisterBonusTemplate("攻击增强", StatusType::Buff, 3, 0.2f);
  RegisterBonusTemplate("防御增强", StatusType::Buff, 3, 0, 0.2f);
  RegisterBonusTemplate("速度增强", StatusType::Buff, 3, 0, 0, 0.2f);
  RegisterBonusTemplate("飘影", StatusType::Buff, -1, 0, 0, 0, 0.2f);
  RegisterBonusTemplate("治愈光环", StatusType::Buff, 3, 0, 0, 0, 0, 0.1f);
  RegisterBonusTemplate("冰盾", StatusType::Buff, 3, 0, 0, 0, 0, 0, 0.2f);
  engine::Log::Info("状态管理器加载完成，共 " + std::to_string(statusTemplates->size()) + " 个状态模板");
}

void StatusManager::RegisterBonusTemplate(const std::string& name, StatusType type, int duration, float attackBonus,
                                          float defenseBonus, float speedBonus, float evasionBonus, float healPerTurn,
                                          float dmgReduction) {
  if (!statusTemplates) LoadAllStatus();
  // An existing template is left untouched, whether it came from the table or from an earlier
  // registration.
  if (statusTemplates->count(name)) return;
  statusTemplates->emplace(name, Status::Bonus(name, type, duration, attackBonus, defenseBonus, speedBonus,
                                               evasionBonus, healPerTurn, dmgReduction));
}

// Each call makes a new object, so the caller may change its rounds and stacks freely. An unknown
// name gives null, which the caller has to handle.
std::shared_ptr<Status> StatusManager::GetStatusCopy(const std::string& statusName) {
  if (!statusTemplates) LoadAllStatus();
  auto it = statusTemplates->find(statusName);
  if (it == statusTemplates->end()) {
    engine::Log::Warning("未找到状态模板：" + statusName);
    return nullptr;
  }
  return std::make_shared<Status>(Status::Copy(it->second));
}

// The next lookup or registration loads the table again. Templates registered from elsewhere are
// gone until they are registered anew; statuses already handed out are separate objects and live
// on.
void StatusManager::Reset() { statusTemplates.reset(); }

}  // namespace game
