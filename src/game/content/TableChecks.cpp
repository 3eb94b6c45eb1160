/*
 * Cross-checks the game's data tables against one another and against the code that uses them,
 * turning each slip into a line of text that is both logged and returned. A run goes through one
 * short-lived object: it first gathers names and ids into sets, then holds the raw rows against
 * each table's column description, and last follows the references between tables. The gathering
 * has to come first, because the later steps only ask whether a value is in those sets. Raw rows
 * are used where spelling and JSON kind matter, and the game's own records where the meaning of a
 * row matters.
 */
#include "game/content/TableChecks.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/EnemyData.h"
#include "game/core/TextScan.h"
#include "game/event/EventData.h"
#include "game/event/EventResultHandler.h"
#include "game/evolution/EvolutionChainData.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/map/WorldMap.h"
#include "game/passive/PassiveConfigData.h"
#include "game/passive/PlayerPassiveData.h"
#include "game/personal/TitleData.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillData.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentData.h"
#include "game/talent/TalentSystem.h"

namespace game {

namespace {

using engine::json::Json;

// The rows of a table as the file holds them, read without a word: a table that does not read
// is told by its own loader, and then nothing here leans on it.
std::optional<Json> Rows(std::string_view resource) {
  // Missing text, text that does not parse and a root that is not an array all end as nullopt. An
  // empty array is still a value, so a table without rows counts as read and simply gives the
  // loops nothing to do.
  std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) return std::nullopt;
  std::optional<Json> root = engine::json::Parse(engine::json::StripBom(*text));
  if (!root || !root->is_array()) return std::nullopt;
  return root;
}

// Reads each object row of a table with the game's own reader, outside any table scope so that
// a mistyped field is not told a second time; `check(row, record)` gets the row counted from 1.
template <class Record, class Reader, class Check>
void EachRow(const std::optional<Json>& rows, Reader&& read, Check&& check) {
  if (!rows) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    const Json& element = (*rows)[i];
    // A row that is no object is skipped but keeps its place in the count. With an object, a
    // string and another object in the array, the check sees rows 1 and 3, which match the
    // positions in the file.
    if (!element.is_object()) continue;
    // A fresh record for each row keeps a field that is absent here from showing the value of the
    // row before.
    Record record{};
    read(element, record);
    check(i + 1, record);
  }
}

std::string Quote(std::string_view value) { return "「" + std::string(value) + "」"; }

// Every table's own description, with the resource it is read from.
std::vector<TableShapeView> TableShapes() {
  // The order of this list is the order in which the shape warnings come out.
  return {
      ViewOf("TalentTree", TalentTableShape()),        ViewOf("EnemyAttributeTable", EnemyTableShape()),
      ViewOf("PlayerAttributes", RaceTableShape()),    ViewOf("EvolutionChain", EvolutionTableShape()),
      ViewOf("Passivetable", PassiveTableShape()),     ViewOf("SkillTable", SkillTableShape()),
      ViewOf("StatusTable", StatusTableShape()),       ViewOf("Item", ItemTableShape()),
      ViewOf("SynthesisTable", SynthesisTableShape()), ViewOf("ExplorationTable", ExplorationTableShape()),
      ViewOf("EventTable", EventTableShape()),         ViewOf("WorldMap", WorldMapTableShape()),
      ViewOf("TitleCollection", TitleTableShape()),
  };
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The lengths are compared first because this form of std::equal reads as many characters from b
  // as a has. The casts matter for UTF-8 text: std::tolower is undefined for a negative char other
  // than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Serves a single run: the sets are filled once, the checks only read them, and the warnings are
// moved out at the end. A second run needs a new object, or its sets would still hold the names of
// the first.
class Checker {
 public:
  std::vector<std::string> Run() {
    // Must stay ahead of the checks. Before it has run the sets are empty, and most comparisons
    // with an empty set are skipped silently, so a check moved above it would report nothing
    // instead of failing.
    Load();
    CheckShapes();
    CheckTalents();
    CheckSpecialSkills();
    CheckEnemies();
    CheckRaces();
    CheckEvolutions();
    CheckWorldMap();
    CheckRecipes();
    CheckExploration();
    CheckEvents();
    CheckPassives();
    // The list is a member, not a local, so without std::move the return would copy it.
    return std::move(warnings_);
  }

 private:
  void Warn(std::string_view file, size_t row, const std::string& what) {
    std::string line = std::string(file) + " 第" + std::to_string(row) + "行：" + what;
    // Logged before the push, since the line is moved from right after.
    engine::Log::Warning(line);
    warnings_.push_back(std::move(line));
  }
  // For slips that belong to no single row, such as a special effect whose skill is missing from
  // the table.
  void Warn(std::string_view file, const std::string& what) {
    std::string line = std::string(file) + "：" + what;
    engine::Log::Warning(line);
    warnings_.push_back(std::move(line));
  }

  // The names and ids the checks compare with, each from a table that reads (else empty, and
  // the checks against it are left out).
  void Load() {
    // These five tables are kept as members because later checks walk their rows again; the others
    // are read where they are needed.
    talents_ = Rows("TalentTree");
    enemies_ = Rows("EnemyAttributeTable");
    races_ = Rows("PlayerAttributes");
    evolutions_ = Rows("EvolutionChain");
    passives_ = Rows("Passivetable");
    EachRow<TalentData>(
        talents_, [](const Json& j, TalentData& t) { ReadGeneral(j, t); },
        [&](size_t, const TalentData& t) {
          talentIds_.insert(t.id);
          talentRaces_.insert(t.Race);
        });
    EachRow<EnemyData>(
        enemies_, [](const Json& j, EnemyData& e) { ReadSimple(j, e); },
        [&](size_t, const EnemyData& e) {
          enemyNames_.insert(e.EnemyName);
          enemyRaces_.insert(e.Enemyrace);
          // Talent ids of the enemies are pooled without the enemy's name: the talent check only
          // asks whether some enemy holds an id.
          enemyTalents_.insert(e.EnemyTalent.begin(), e.EnemyTalent.end());
        });
    EachRow<PassiveConfigData>(
        passives_, [](const Json& j, PassiveConfigData& p) { PassiveConfigData::ReadGeneral(j, p); },
        [&](size_t, const PassiveConfigData& p) { passiveIds_.insert(p.ID); });
    if (auto skills = Rows("SkillTable")) {
      for (const Json& row : *skills) {
        if (!row.is_object()) continue;
        int id = 0;
        std::string name;
        engine::json::Read(engine::json::Field(row, "ID"), id);
        engine::json::Read(engine::json::Field(row, "SkillName"), name);
        // Neither read's result is tested, so each object row adds to both sets, and one such row
        // is enough to switch the skill checks on.
        skillIds_.insert(id);
        skillNames_.insert(name);
      }
    }
    if (auto items = Rows("Item")) {
      for (const Json& row : *items) {
        std::string name;
        // Unlike the skills, an item counts only when its name reads, so a row without a name does
        // not make the empty name a known item.
        if (row.is_object() && engine::json::Read(engine::json::Field(row, "ItemName"), name)) itemNames_.insert(name);
      }
    }
    if (auto world = Rows("WorldMap")) {
      for (const Json& row : *world) {
        WorldMap::Region region;
        // Keys of this table are looked up in any letter case. A row whose Region does not read is
        // dropped whole, its sub-areas included.
        if (!row.is_object() || !engine::json::Read(engine::json::FieldCI(row, "Region"), region.Region)) continue;
        regions_.insert(region.Region);
        engine::json::Read(engine::json::FieldCI(row, "SubAreas"), region.SubAreas);
        subAreas_.insert(region.SubAreas.begin(), region.SubAreas.end());
      }
    }
    EachRow<playerattributes::PlayerRaceTemplate>(
        races_, [](const Json& j, playerattributes::PlayerRaceTemplate& r) { ReadGeneral(j, r); },
        [&](size_t, const playerattributes::PlayerRaceTemplate& r) {
          // Nameless rows stay out, so a set that is not empty means at least one named starting
          // race. The later checks use that as their sign that the race table can be leaned on.
          if (!r.playerrace.empty()) playerRaces_.insert(r.playerrace);
        });
    // The races a player can become: the starting races, every evolution branch, and the slime
    // god of the slime fusion.
    becomable_ = playerRaces_;
    // Added whatever the tables hold, so this set is never empty. That is why the checks test
    // playerRaces_ for emptiness and not this one.
    becomable_.insert("史莱姆神");
    EachRow<EvolutionChainData>(
        evolutions_, [](const Json& j, EvolutionChainData& e) { ReadGeneral(j, e); },
        [&](size_t, const EvolutionChainData& e) {
          // The set of races cannot tell whether the evolution table gave any rows, so they are
          // counted separately.
          ++evolutionRows_;
          becomable_.insert(e.EvolutionBranch1);
          becomable_.insert(e.EvolutionBranch2);
        });
  }

  // Each row's own shape against its table's description: keys that are no column, values of the
  // wrong kind, ids and names used twice, values outside their set, a lowest value above its
  // highest, and lists of the wrong length.
  void CheckShapes() {
    for (const TableShapeView& shape : TableShapes()) CheckShape(shape);
  }

  static const char* KindWord(ColumnKind kind) {
    switch (kind) {
      case ColumnKind::Int:
        return "整数";
      case ColumnKind::Float:
        return "数字";
      case ColumnKind::Text:
        return "文字";
      case ColumnKind::IntList:
        return "整数数组";
      case ColumnKind::FloatList:
        return "数字数组";
      case ColumnKind::TextList:
        return "文字数组";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler that warns about unhandled enumerators point here when a kind is added.
    return "";
  }

  // For numbers and lists the answer is whether the engine's JSON reader can read the value into
  // the matching C++ type; what it reads is thrown away. Text asks the JSON value directly.
  static bool HasKind(const Json& value, ColumnKind kind) {
    switch (kind) {
      case ColumnKind::Int: {
        int v = 0;
        return engine::json::Read(&value, v);
      }
      case ColumnKind::Float: {
        float v = 0;
        return engine::json::Read(&value, v);
      }
      case ColumnKind::Text:
        return value.is_string();
      case ColumnKind::IntList: {
        std::vector<int> v;
        return engine::json::Read(&value, v);
      }
      case ColumnKind::FloatList: {
        std::vector<float> v;
        return engine::json::Read(&value, v);
      }
      case ColumnKind::TextList: {
        std::vector<std::string> v;
        return engine::json::Read(&value, v);
      }
    }
    return false;
  }

  // The row's value of a column, by the table's rule for keys.
  static const Json* ValueOf(const TableShapeView& shape, const Json& row, std::string_view column) {
    return shape.anyCase ? engine::json::FieldCI(row, column) : engine::json::Field(row, column);
  }

  // A value as the warnings quote it: the text itself, or the JSON of anything else.
  static std::string Shown(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

  // Works in two steps per row. The keys present in the row are matched to columns and their kinds
  // tested; then the table's rules look up the columns they name. The first step must finish
  // before the second, as it fills the set of columns the rules have to leave alone.
  void CheckShape(const TableShapeView& shape) {
    std::optional<Json> rows = Rows(shape.resource);
    if (!rows) return;
    const RowRules& rules = *shape.rules;
    // Declared outside the row loop because duplicates are found across rows. The column keys are
    // views that own no text, so the table's description must outlive the call.
    std::map<std::string_view, std::map<std::string, size_t>> seen;  // column -> value -> first row
    for (size_t i = 0; i < rows->size(); ++i) {
      const Json& row = (*rows)[i];
      if (!row.is_object()) continue;
      const size_t at = i + 1;
      std::set<std::string_view> wrong;  // columns of the wrong kind: no further rule reads them
      for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string& key = it.key();
        const ColumnInfo* column = nullptr;
        // In a table with exact keys "itemname" does not match a column "ItemName" and is told as
        // unknown, with the right spelling as a hint. In a table that takes any case the two are
        // the same column.
        for (const ColumnInfo& c : shape.columns)
          if (c.name == key || (shape.anyCase && SameIgnoringCase(c.name, key))) column = &c;
        if (!column) {
          Warn(shape.file, at, "列" + Quote(key) + "不是这张表的列，它的值不被读取" + Hint(shape, key));
          continue;
        }
        if (!HasKind(it.value(), column->kind)) {
          wrong.insert(column->name);
          // Takes the row counted from 0 and the key as the file spells it, while the warning
          // counts from 1 and quotes the column's own name: the first row is 0 here and 1 in the
          // message.
          engine::json::TableScope::MarkWrongTypeTold(shape.file, i, key);
          Warn(shape.file, at,
               "列" + Quote(column->name) + "的值 " + it.value().dump() + " 不是" + KindWord(column->kind) +
                   (rules.wrongKindRefusesTable ? "，整张表因此不被读取" : "，按缺省值读取"));
        }
      }
      // Gives null both for an absent column and for one already told as the wrong kind, so each
      // rule needs just one test to pass over either.
      auto value = [&](std::string_view column) -> const Json* {
        if (wrong.contains(column)) return nullptr;
        return ValueOf(shape, row, column);
      };
      for (std::string_view column : rules.unique) {
        const Json* v = value(column);
        if (!v) continue;
        // emplace leaves an existing entry alone, so the row stored is the first one with the
        // value. If rows 2, 5 and 9 share an id, rows 5 and 9 are each told as equal to row 2.
        // Rows without the column never count as equal.
        auto [first, added] = seen[column].emplace(Shown(*v), at);
        if (!added)
          Warn(shape.file, at,
               std::string(column) + Quote(Shown(*v)) + "与第" + std::to_string(first->second) +
                   "行相同，按它查找时只找得到其中一行");
      }
      for (const auto& [column, allowed] : rules.oneOf) {
        const Json* v = value(column);
        if (!v || !v->is_string()) continue;
        const std::string text = v->get<std::string>();
        // The comparison is exact, letter case and spaces included.
        if (std::find(allowed.begin(), allowed.end(), text) != allowed.end()) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : "、") + std::string(a);
        Warn(shape.file, at, "列" + Quote(column) + "的值" + Quote(text) + "不是" + list + "之一");
      }
      for (const auto& [low, high] : rules.minMax) {
        const Json* lo = value(low);
        const Json* hi = value(high);
        double a = 0, b = 0;
        // Both ends are read as double so that whole and fractional columns share one rule. Equal
        // ends pass: 5 and 5 is fine, 6 and 5 is told. An end that is absent or not a number
        // leaves the pair untested.
        if (!lo || !hi || !engine::json::Read(lo, a) || !engine::json::Read(hi, b) || a <= b) continue;
        Warn(shape.file, at, "列" + Quote(low) + "的值 " + Shown(*lo) + " 大于列" + Quote(high) + "的值 " + Shown(*hi));
      }
      for (const RowRules::Length& length : rules.lengths) {
        const Json* list = value(length.list);
        if (!list || !list->is_array()) continue;
        // The expected length is worked out from the whole row, and no value means that this row
        // sets no demand. A list of 2 entries where 3 are expected is told with both numbers.
        std::optional<size_t> expected = length.expected(row);
        if (!expected || list->size() == *expected) continue;
        Warn(shape.file, at,
             "列" + Quote(length.list) + "有 " + std::to_string(list->size()) + " 项，应与" + std::string(length.by) +
                 "一样有 " + std::to_string(*expected) + " 项");
      }
    }
  }

  // For a key that differs from a column only in letter case, the column's spelling.
  static std::string Hint(const TableShapeView& shape, const std::string& key) {
    // Can only find something in a table with exact keys; where any case is accepted, such a key
    // has already matched its column.
    for (const ColumnInfo& c : shape.columns)
      if (SameIgnoringCase(c.name, key)) return "（列名是" + Quote(c.name) + "）";
    return "";
  }

  void CheckTalents() {
    // Comes before the first HasHandler question, so that the answers rest on registered handlers.
    TalentSystem::EnsureRegistered();
    EachRow<TalentData>(
        talents_, [](const Json& j, TalentData& t) { ReadGeneral(j, t); },
        [&](size_t row, const TalentData& t) {
          if (!TalentSystem::HasHandler(t.TalentName))
            Warn("TalentTree.json", row, "天赋" + Quote(t.TalentName) + "没有处理函数，在战斗中不起作用");
          // Who can hold a talent is known only when the races, the evolutions and the enemies
          // all read.
          if (playerRaces_.empty() || evolutionRows_ == 0 || enemyNames_.empty()) return;
          // A talent is reachable in two ways, matched differently: a player gets it through its
          // Race, an enemy through its id. With id 12 and a race no player can become, it still
          // passes if some enemy lists 12.
          if (!becomable_.contains(t.Race) && !enemyTalents_.contains(t.id))
            Warn("TalentTree.json", row,
                 "天赋" + Quote(t.TalentName) + "的 Race" + Quote(t.Race) +
                     "不是玩家能成为的种族，也没有敌人持有它，这个天赋不会出现");
        });
  }

  void CheckSpecialSkills() {
    for (const auto& special : SkillEffectFactory::SpecialEffects()) {
      // The factory itself is tested before it is called, as calling an empty one would fail. The
      // effect it makes serves only to show that there is one.
      if (!special.create || !special.create())
        Warn("SkillTable.json", "特殊技能" + Quote(special.name) + "没有注册效果，按普通技能处理");
      if (!skillNames_.empty() && !skillNames_.contains(std::string(special.name)))
        Warn("SkillTable.json", "特殊技能效果" + Quote(special.name) + "没有对应的技能行，这个效果用不上");
    }
  }

  void CheckEnemies() {
    EachRow<EnemyData>(
        enemies_, [](const Json& j, EnemyData& e) { ReadSimple(j, e); },
        [&](size_t row, const EnemyData& e) {
          const std::string who = "敌人" + Quote(e.EnemyName);
          // Shared by the four id lists. With 3 known and 99 not, a list of 3 and 99 gives one
          // warning, for 99; an id listed twice is told twice.
          auto ids = [&](const std::vector<int>& list, const std::set<int>& known, const char* column,
                         const char* table) {
            if (known.empty()) return;
            for (int id : list)
              if (!known.contains(id))
                Warn("EnemyAttributeTable.json", row,
                     who + "的 " + column + " 中的 " + std::to_string(id) + " 不是" + table + "中的 ID，这一项被略过");
          };
          ids(e.EnemyTalent, talentIds_, "EnemyTalent", "天赋表");
          ids(e.EnemyInherentPassivity, passiveIds_, "EnemyInherentPassivity", "被动表");
          ids(e.EnemyPassive, passiveIds_, "EnemyPassive", "被动表");
          ids(e.EnemySkill, skillIds_, "EnemySkill", "技能表");
          // Enemies for which IsUnique holds are exempt, since their Refreshlocation is not
          // expected to name a sub-area.
          if (!subAreas_.empty() && !e.IsUnique() && !subAreas_.contains(e.Refreshlocation))
            Warn("EnemyAttributeTable.json", row,
                 who + "的 Refreshlocation" + Quote(e.Refreshlocation) +
                     "不是世界地图上的子区域，也不是唯一，这个敌人遇不到");
        });
  }

  void CheckRaces() {
    // Without any talent race to compare with, each starting race would be told as lacking
    // talents.
    if (talentRaces_.empty()) return;
    EachRow<playerattributes::PlayerRaceTemplate>(
        races_, [](const Json& j, playerattributes::PlayerRaceTemplate& r) { ReadGeneral(j, r); },
        [&](size_t row, const playerattributes::PlayerRaceTemplate& r) {
          if (!r.playerrace.empty() && !talentRaces_.contains(r.playerrace))
            Warn("PlayerAttributes.json", row,
                 "种族" + Quote(r.playerrace) + "在天赋表中没有天赋，新角色得不到种族天赋");
        });
  }

  void CheckEvolutions() {
    EachRow<EvolutionChainData>(
        evolutions_, [](const Json& j, EvolutionChainData& e) { ReadGeneral(j, e); },
        [&](size_t row, const EvolutionChainData& e) {
          // The set was completed during loading, so the order of rows does not matter. With A as
          // the only starting race, rows A to B or C and B to D or E pass, while F to G or H is
          // told. Being a branch of some row is enough; no path back to a starting race is traced.
          if (!playerRaces_.empty() && !becomable_.contains(e.Race))
            Warn("EvolutionChain.json", row,
                 "Race" + Quote(e.Race) + "既不是初始种族，也不是别的进化分支，这一行用不上");
          for (auto [column, branch] : {std::pair{"EvolutionBranch1", &e.EvolutionBranch1},
                                        std::pair{"EvolutionBranch2", &e.EvolutionBranch2}}) {
            // The empty branch is handled first, or it would be told as a race without talents
            // instead.
            if (branch->empty())
              Warn("EvolutionChain.json", row, std::string(column) + "是空的，这个分支进化不到任何种族");
            else if (!talentRaces_.empty() && !talentRaces_.contains(*branch))
              Warn("EvolutionChain.json", row,
                   std::string(column) + Quote(*branch) + "在天赋表中没有天赋，进化后得不到种族天赋");
          }
        });
  }

  void CheckWorldMap() {
    // Read again because loading kept just the names, while this check needs to know which region
    // lists which neighbour and sub-area.
    std::optional<Json> world = Rows("WorldMap");
    if (!world) return;
    std::map<std::string, std::string> regionOf;
    for (size_t i = 0; i < world->size(); ++i) {
      const Json& row = (*world)[i];
      WorldMap::Region region;
      if (!row.is_object() || !engine::json::Read(engine::json::FieldCI(row, "Region"), region.Region)) continue;
      engine::json::Read(engine::json::FieldCI(row, "Neighbours"), region.Neighbours);
      engine::json::Read(engine::json::FieldCI(row, "SubAreas"), region.SubAreas);
      for (const std::string& neighbour : region.Neighbours)
        if (!regions_.contains(neighbour))
          Warn("WorldMap.json", i + 1,
               "区域" + Quote(region.Region) + "的 Neighbours 中的" + Quote(neighbour) + "不是地图上的区域");
      for (const std::string& area : region.SubAreas) {
        // The first region to list a sub-area keeps it, and later ones are told against that
        // region. A region that lists the same sub-area twice is told as well.
        auto [at, added] = regionOf.emplace(area, region.Region);
        if (!added)
          Warn(
              "WorldMap.json", i + 1,
              "子区域" + Quote(area) + "已属于区域" + Quote(at->second) + "，在区域" + Quote(region.Region) + "中重复");
      }
    }
  }

  // The common item test for recipes, exploration and events. The caller's text says where the
  // name was found and ends in a space, as the message continues straight after it.
  void Item(std::string_view file, size_t row, const std::string& where, const std::string& name) {
    if (!itemNames_.empty() && !itemNames_.contains(name))
      Warn(file, row, where + "中的" + Quote(name) + "不是物品表中的物品");
  }

  void Place(std::string_view file, size_t row, const std::string& place) {
    if (!subAreas_.empty() && !subAreas_.contains(place))
      Warn(file, row, "Environment" + Quote(place) + "不是世界地图上的子区域，这一行用不上");
  }

  void CheckRecipes() {
    // The rows are a temporary here; it lives until the whole EachRow call is done, so passing it
    // by reference is sound.
    EachRow<CraftingManager::SynthesisEntry>(
        Rows("SynthesisTable"), [](const Json& j, CraftingManager::SynthesisEntry& e) { ReadSimple(j, e); },
        [&](size_t row, const CraftingManager::SynthesisEntry& e) {
          if (e.MethodOfProduction != CraftingManager::COOKING_METHOD &&
              e.MethodOfProduction != CraftingManager::CRAFTING_METHOD)
            Warn("SynthesisTable.json", row,
                 "成品" + Quote(e.FinishedProduct) + "的 MethodOfProduction" + Quote(e.MethodOfProduction) +
                     "不是烹饪或制作，按烹饪处理（需要营火）");
          Item("SynthesisTable.json", row, "FinishedProduct ", e.FinishedProduct);
          // Each piece is trimmed before the lookup, so " 木材 " is looked up as "木材", and a piece
          // of nothing but spaces is passed over instead of being told as an unknown item.
          for (const std::string& name : CraftingManager::SplitRecipeNames(e.Recipe))
            if (std::string material = text::Trim(name); !material.empty())
              Item("SynthesisTable.json", row, "成品" + Quote(e.FinishedProduct) + "的 Recipe ", material);
        });
  }

  void CheckExploration() {
    EachRow<ExplorationTableLoader::ExplorationEntry>(
        Rows("ExplorationTable"), [](const Json& j, ExplorationTableLoader::ExplorationEntry& e) { ReadSimple(j, e); },
        [&](size_t row, const ExplorationTableLoader::ExplorationEntry& e) {
          // Place, season and method are tested independently, so one row can give several
          // warnings.
          Place("ExplorationTable.json", row, e.Environment);
          static const std::set<std::string> seasons = {"春", "夏", "秋", "冬"};
          if (!seasons.contains(e.Season))
            Warn("ExplorationTable.json", row, "Season" + Quote(e.Season) + "不是春、夏、秋或冬，这一行用不上");
          if (e.AcquisitionMethod != "探索" && e.AcquisitionMethod != "采集")
            Warn("ExplorationTable.json", row,
                 "AcquisitionMethod" + Quote(e.AcquisitionMethod) + "不是探索或采集，这一行用不上");
          for (const std::string& name : ExplorationTableLoader::ParseItemList(e.ObtainableItems))
            if (name != "null") Item("ExplorationTable.json", row, "ObtainableItems ", name);
        });
  }

  void CheckEvents() {
    EachRow<EventData>(
        Rows("EventTable"), [](const Json& j, EventData& e) { ReadSimple(j, e); },
        [&](size_t row, const EventData& e) {
          Place("EventTable.json", row, e.Environment);
          // The pairs hold pointers, so the texts are not copied, and the column name goes along
          // to say which result is meant.
          for (auto [column, text] : {std::pair{"Option1Result1", &e.Option1Result1},
                                      {"Option1Result2", &e.Option1Result2},
                                      {"Option2Result1", &e.Option2Result1},
                                      {"Option2Result2", &e.Option2Result2},
                                      {"Option2Result3", &e.Option2Result3}})
            CheckEventResult(row, column, *text);
        });
  }

  void CheckEventResult(size_t row, const std::string& column, const std::string& text) {
    if (text.empty()) return;
    // Either phrase makes the result a fight. Such a text is checked for its enemy alone: the
    // return below keeps it from being searched for granted items.
    const bool fight = text.find("进入战斗") != std::string::npos || text.find("扑来") != std::string::npos;
    if (fight) {
      std::optional<std::string> enemy = EventResultHandler::ExtractEnemyName(text);
      // No name found and a name not in the enemy table are separate slips. The first is told even
      // when there are no enemy names to compare with.
      if (!enemy)
        Warn("EventTable.json", row, column + "说要战斗，却没有写明敌人");
      else if (!enemyNames_.empty() && !enemyNames_.contains(*enemy))
        Warn("EventTable.json", row, column + "中的敌人" + Quote(*enemy) + "不是敌人表中的敌人");
      return;
    }
    for (const std::string& name : EventResultHandler::GrantedItemNames(text))
      Item("EventTable.json", row, column + " ", name);
  }

  void CheckPassives() {
    EachRow<PassiveConfigData>(
        passives_, [](const Json& j, PassiveConfigData& p) { PassiveConfigData::ReadGeneral(j, p); },
        [&](size_t row, const PassiveConfigData& p) {
          // Builds the text for each level as the player would see it and looks for a brace left
          // unfilled. With LevelMax 5 and values for levels 1 to 3, level 4 is told and the break
          // leaves level 5 out. A LevelMax below 1 means no level is tried.
          for (int level = 1; level <= p.LevelMax; ++level) {
            std::string shown = PlayerPassiveData::CalculateEffectText(&p, level);
            if (shown.find('{') == std::string::npos) continue;
            Warn(
                "Passivetable.json", row,
                "被动" + Quote(p.PassiveName) + "的 Passiveeffect 在 " + std::to_string(level) + " 级填不全：" + shown);
            break;
          }
        });
  }

  std::vector<std::string> warnings_;
  std::optional<Json> talents_, enemies_, races_, evolutions_, passives_;
  // For the sets that the checks guard with empty(), empty means that nothing is known to compare
  // with, not that no value is valid. A new check against one of them needs the same guard, or one
  // unread table would set off a warning for each reference to it.
  std::set<int> talentIds_, passiveIds_, skillIds_, enemyTalents_;
  size_t evolutionRows_ = 0;
  std::set<std::string> talentRaces_, enemyNames_, enemyRaces_, skillNames_, itemNames_, regions_, subAreas_,
      playerRaces_, becomable_;
};

}  // namespace

std::vector<std::string> TableChecks::Run() {
  // Clears the marks of an earlier run before the shape check sets new ones, so a value corrected
  // in between is not still taken as told.
  engine::json::TableScope::ForgetToldWrongTypes();
  return Checker().Run();
}

void TableChecks::RunOnce() {
  static bool done = false;
  if (done) return;
  // Set before the run, so a call made while the checks are under way returns at once. The
  // returned list is dropped here because each line has already been logged.
  done = true;
  Run();
}

}  // namespace game
