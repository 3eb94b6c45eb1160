/*
 * Compares the game's data tables with each other and with the code that uses them, and warns
 * about names and ids that lead nowhere. Load runs first and collects known names and ids into
 * sets; the checks then walk the rows and look values up in those sets. An empty set means its
 * table gave nothing to compare with, and lookups against it are skipped, so one unreadable table
 * does not set off false warnings elsewhere. Warnings go both to the log and into the list that
 * Run returns.
 */
#include "game/content/TableChecks.h"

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
#include "game/player/playerattributes.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/talent/TalentData.h"
#include "game/talent/TalentSystem.h"

namespace game {

namespace {

using engine::json::Json;

// The rows of a table as the file holds them, read without a word: a table that does not read
// is told by its own loader, and then nothing here leans on it.
std::optional<Json> Rows(std::string_view resource) {
  std::optional<std::string> text = engine::Resources::LoadText(resource);
  if (!text) return std::nullopt;
  std::optional<Json> root = engine::json::Parse(engine::json::StripBom(*text));
  // Callers index and iterate the result as an array, so a root of any other kind counts as a
  // table that did not read.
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
    // Skipped elements still count: if the first element is a bare number, the object after it is
    // reported as row 2, matching its place in the file.
    if (!element.is_object()) continue;
    // A fresh record per row keeps a field missing here from showing the previous row's value.
    Record record{};
    read(element, record);
    check(i + 1, record);
  }
}

std::string Quote(std::string_view value) { return "「" + std::string(value) + "」"; }

// Good for one run: the sets only grow and the warnings are moved out at the end, so each pass
// needs a new object.
class Checker {
 public:
  std::vector<std::string> Run() {
    // Must come first. The checks read the sets it fills, and with those empty most comparisons
    // would be silently left out.
    Load();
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
    return std::move(warnings_);
  }

 private:
  void Warn(std::string_view file, size_t row, const std::string& what) {
    std::string line = std::string(file) + " 第" + std::to_string(row) + "行：" + what;
    engine::Log::Warning(line);
    warnings_.push_back(std::move(line));
  }
  void Warn(std::string_view file, const std::string& what) {
    std::string line = std::string(file) + "：" + what;
    engine::Log::Warning(line);
    warnings_.push_back(std::move(line));
  }

  // The names and ids the checks compare with, each from a table that reads (else empty, and
  // the checks against it are left out).
  void Load() {
    // These five stay parsed in members because a later check walks their rows a second time. The
    // skill, item and world map tables are needed here just for their names and ids.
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
          // Ids of talents that some enemy holds. CheckTalents uses them to accept a talent whose
          // race no player can become.
          enemyTalents_.insert(e.EnemyTalent.begin(), e.EnemyTalent.end());
        });
    EachRow<PassiveConfigData>(
        passives_, [](const Json& j, PassiveConfigData& p) { PassiveConfigData::ReadGeneral(j, p); },
        [&](size_t, const PassiveConfigData& p) { passiveIds_.insert(p.ID); });
    // Only two fields are wanted, so they are read straight from the JSON instead of through a
    // full skill record.
    if (auto skills = Rows("SkillTable")) {
      for (const Json& row : *skills) {
        if (!row.is_object()) continue;
        int id = 0;
        std::string name;
        engine::json::Read(engine::json::Field(row, "ID"), id);
        engine::json::Read(engine::json::Field(row, "SkillName"), name);
        skillIds_.insert(id);
        skillNames_.insert(name);
      }
    }
    if (auto items = Rows("Item")) {
      for (const Json& row : *items) {
        std::string name;
        // A row counts as an item only if its name could be read.
        if (row.is_object() && engine::json::Read(engine::json::Field(row, "ItemName"), name)) itemNames_.insert(name);
      }
    }
    if (auto world = Rows("WorldMap")) {
      for (const Json& row : *world) {
        WorldMap::Region region;
        // A row without a readable region name is passed over whole, so its sub-areas stay unknown
        // too. CheckWorldMap skips rows by the same rule.
        if (!row.is_object() || !engine::json::Read(engine::json::FieldCI(row, "Region"), region.Region)) continue;
        regions_.insert(region.Region);
        engine::json::Read(engine::json::FieldCI(row, "SubAreas"), region.SubAreas);
        subAreas_.insert(region.SubAreas.begin(), region.SubAreas.end());
      }
    }
    EachRow<playerattributes::PlayerRaceTemplate>(
        races_, [](const Json& j, playerattributes::PlayerRaceTemplate& r) { ReadGeneral(j, r); },
        [&](size_t, const playerattributes::PlayerRaceTemplate& r) {
          // An empty name is kept out because an empty set is the sign that the race table gave
          // nothing; one blank entry would switch the dependent checks on.
          if (!r.playerrace.empty()) playerRaces_.insert(r.playerrace);
        });
    // The races a player can become: the starting races, every evolution branch, and the slime
    // god of the slime fusion.
    becomable_ = playerRaces_;
    becomable_.insert("史莱姆神");
    EachRow<EvolutionChainData>(
        evolutions_, [](const Json& j, EvolutionChainData& e) { ReadGeneral(j, e); },
        [&](size_t, const EvolutionChainData& e) {
          // Counted separately because becomable_ always holds at least the slime god, so its
          // being non-empty does not tell whether the evolution table was read.
          ++evolutionRows_;
          becomable_.insert(e.EvolutionBranch1);
          becomable_.insert(e.EvolutionBranch2);
        });
  }

  void CheckTalents() {
    // Handlers have to be registered before HasHandler is asked, or talents that do have one could
    // be reported.
    TalentSystem::EnsureRegistered();
    EachRow<TalentData>(
        talents_, [](const Json& j, TalentData& t) { ReadGeneral(j, t); },
        [&](size_t row, const TalentData& t) {
          if (!TalentSystem::HasHandler(t.TalentName))
            Warn("TalentTree.json", row, "天赋" + Quote(t.TalentName) + "没有处理函数，在战斗中不起作用");
          // Who can hold a talent is known only when the races, the evolutions and the enemies
          // all read.
          if (playerRaces_.empty() || evolutionRows_ == 0 || enemyNames_.empty()) return;
          // Either way of appearing is enough. A talent of a race that is neither a starting race
          // nor an evolution branch passes as long as one enemy lists its id.
          if (!becomable_.contains(t.Race) && !enemyTalents_.contains(t.id))
            Warn("TalentTree.json", row,
                 "天赋" + Quote(t.TalentName) + "的 Race" + Quote(t.Race) +
                     "不是玩家能成为的种族，也没有敌人持有它，这个天赋不会出现");
        });
  }

  void CheckSpecialSkills() {
    // Walks the effects known to the code, not the table rows, so these warnings carry no row
    // number. The effect is actually created once to see that the factory yields something; the
    // result is dropped.
    for (const auto& special : SkillEffectFactory::SpecialEffects()) {
      if (!special.create || !special.create())
        Warn("SkillTable.json", "特殊技能" + Quote(special.name) + "没有注册效果，按普通技能处理");
      // The opposite direction: an effect exists, but no row of the skill table bears its name.
      if (!skillNames_.empty() && !skillNames_.contains(std::string(special.name)))
        Warn("SkillTable.json", "特殊技能效果" + Quote(special.name) + "没有对应的技能行，这个效果用不上");
    }
  }

  void CheckEnemies() {
    EachRow<EnemyData>(
        enemies_, [](const Json& j, EnemyData& e) { ReadSimple(j, e); },
        [&](size_t row, const EnemyData& e) {
          const std::string who = "敌人" + Quote(e.EnemyName);
          // Shared by the four id columns. With known ids 3 and 4, the list 3, 99 gives one
          // warning, for 99. An empty list gives none, which matters for EnemySkill, where empty
          // means random skills.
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
          // Unique enemies are exempt because their location field holds the unique mark in place
          // of a sub-area.
          if (!subAreas_.empty() && !e.IsUnique() && !subAreas_.contains(e.Refreshlocation))
            Warn("EnemyAttributeTable.json", row,
                 who + "的 Refreshlocation" + Quote(e.Refreshlocation) +
                     "不是世界地图上的子区域，也不是唯一，这个敌人遇不到");
        });
  }

  void CheckRaces() {
    // Without any talent race to compare with, every starting race would be reported as having no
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
          // becomable_ already holds the branches of all rows, so a race may be reached by a row
          // further down the table; the order of rows does not matter.
          if (!playerRaces_.empty() && !becomable_.contains(e.Race))
            Warn("EvolutionChain.json", row,
                 "Race" + Quote(e.Race) + "既不是初始种族，也不是别的进化分支，这一行用不上");
          // Pairing each column name with a pointer to its value lets one body check both branches
          // and still name the right column.
          for (auto [column, branch] : {std::pair{"EvolutionBranch1", &e.EvolutionBranch1},
                                        std::pair{"EvolutionBranch2", &e.EvolutionBranch2}}) {
            // Tested first so that a blank branch gets its own message rather than one about a
            // nameless race without talents.
            if (branch->empty())
              Warn("EvolutionChain.json", row, std::string(column) + "是空的，这个分支进化不到任何种族");
            else if (!talentRaces_.empty() && !talentRaces_.contains(*branch))
              Warn("EvolutionChain.json", row,
                   std::string(column) + Quote(*branch) + "在天赋表中没有天赋，进化后得不到种族天赋");
          }
        });
  }

  void CheckWorldMap() {
    // Read again because Load kept only the names, while this check needs to know which region
    // lists which neighbours and sub-areas.
    std::optional<Json> world = Rows("WorldMap");
    if (!world) return;
    // Maps each sub-area to the first region that listed it.
    std::map<std::string, std::string> regionOf;
    for (size_t i = 0; i < world->size(); ++i) {
      const Json& row = (*world)[i];
      WorldMap::Region region;
      if (!row.is_object() || !engine::json::Read(engine::json::FieldCI(row, "Region"), region.Region)) continue;
      engine::json::Read(engine::json::FieldCI(row, "Neighbours"), region.Neighbours);
      engine::json::Read(engine::json::FieldCI(row, "SubAreas"), region.SubAreas);
      // regions_ was completed by Load, so a neighbour may stand in a later row than the region
      // that names it.
      for (const std::string& neighbour : region.Neighbours)
        if (!regions_.contains(neighbour))
          Warn("WorldMap.json", i + 1,
               "区域" + Quote(region.Region) + "的 Neighbours 中的" + Quote(neighbour) + "不是地图上的区域");
      for (const std::string& area : region.SubAreas) {
        // emplace leaves an existing entry alone, so the iterator then points at the first owner.
        // If row 1 gives an area to region A and row 3 gives it to region B, the warning is for
        // row 3 and names A as the owner. An area listed twice within one region is reported as
        // well.
        auto [at, added] = regionOf.emplace(area, region.Region);
        if (!added)
          Warn(
              "WorldMap.json", i + 1,
              "子区域" + Quote(area) + "已属于区域" + Quote(at->second) + "，在区域" + Quote(region.Region) + "中重复");
      }
    }
  }

  // Common lookup for recipes, exploration and events. The match is exact, so callers split and
  // trim lists beforehand; the where text opens the message and names the column.
  void Item(std::string_view file, size_t row, const std::string& where, const std::string& name) {
    if (!itemNames_.empty() && !itemNames_.contains(name))
      Warn(file, row, where + "中的" + Quote(name) + "不是物品表中的物品");
  }

  // For rows tied to a place. Unlike the enemy check it knows no unique mark, so any value outside
  // the sub-areas is reported, a blank one included.
  void Place(std::string_view file, size_t row, const std::string& place) {
    if (!subAreas_.empty() && !subAreas_.contains(place))
      Warn(file, row, "Environment" + Quote(place) + "不是世界地图上的子区域，这一行用不上");
  }

  void CheckRecipes() {
    EachRow<CraftingManager::SynthesisEntry>(
        Rows("SynthesisTable"), [](const Json& j, CraftingManager::SynthesisEntry& e) { ReadSimple(j, e); },
        [&](size_t row, const CraftingManager::SynthesisEntry& e) {
          if (e.MethodOfProduction != CraftingManager::COOKING_METHOD &&
              e.MethodOfProduction != CraftingManager::CRAFTING_METHOD)
            Warn("SynthesisTable.json", row,
                 "成品" + Quote(e.FinishedProduct) + "的 MethodOfProduction" + Quote(e.MethodOfProduction) +
                     "不是烹饪或制作，按烹饪处理（需要营火）");
          Item("SynthesisTable.json", row, "FinishedProduct", e.FinishedProduct);
          // Uses the crafting code's own splitter, so names are cut apart as they are in the game.
          // Pieces that are blank after trimming are dropped, and a stray separator does not count
          // as an unknown material.
          for (const std::string& name : CraftingManager::SplitRecipeNames(e.Recipe))
            if (std::string material = text::Trim(name); !material.empty())
              Item("SynthesisTable.json", row, "成品" + Quote(e.FinishedProduct) + "的 Recipe ", material);
        });
  }

  void CheckExploration() {
    EachRow<ExplorationTableLoader::ExplorationEntry>(
        Rows("ExplorationTable"), [](const Json& j, ExplorationTableLoader::ExplorationEntry& e) { ReadSimple(j, e); },
        [&](size_t row, const ExplorationTableLoader::ExplorationEntry& e) {
          Place("ExplorationTable.json", row, e.Environment);
          // Static, so the set is built once and not for each row.
          static const std::set<std::string> seasons = {"春", "夏", "秋", "冬"};
          if (!seasons.contains(e.Season))
            Warn("ExplorationTable.json", row, "Season" + Quote(e.Season) + "不是春、夏、秋或冬，这一行用不上");
          if (e.AcquisitionMethod != "探索" && e.AcquisitionMethod != "采集")
            Warn("ExplorationTable.json", row,
                 "AcquisitionMethod" + Quote(e.AcquisitionMethod) + "不是探索或采集，这一行用不上");
          // The entry "null" is let through without being looked up as an item.
          for (const std::string& name : ExplorationTableLoader::ParseItemList(e.ObtainableItems))
            if (name != "null") Item("ExplorationTable.json", row, "ObtainableItems ", name);
        });
  }

  void CheckEvents() {
    EachRow<EventData>(
        Rows("EventTable"), [](const Json& j, EventData& e) { ReadSimple(j, e); },
        [&](size_t row, const EventData& e) {
          Place("EventTable.json", row, e.Environment);
          // The column name travels with its text so that the warning can say which of the five
          // results is meant.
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
    // Either phrase marks the result as a fight.
    const bool fight = text.find("进入战斗") != std::string::npos || text.find("扑来") != std::string::npos;
    if (fight) {
      // Asking the event handler's own extractor keeps this check in step with the name the
      // handler takes from the text.
      std::optional<std::string> enemy = EventResultHandler::ExtractEnemyName(text);
      if (!enemy)
        Warn("EventTable.json", row, column + "说要战斗，却没有写明敌人");
      else if (!enemyNames_.empty() && !enemyNames_.contains(*enemy))
        Warn("EventTable.json", row, column + "中的敌人" + Quote(*enemy) + "不是敌人表中的敌人");
      // A fight result ends here: its text is not searched for granted items, even if it names
      // some.
      return;
    }
    for (const std::string& name : EventResultHandler::GrantedItemNames(text))
      Item("EventTable.json", row, column + " ", name);
  }

  void CheckPassives() {
    EachRow<PassiveConfigData>(
        passives_, [](const Json& j, PassiveConfigData& p) { PassiveConfigData::ReadGeneral(j, p); },
        [&](size_t row, const PassiveConfigData& p) {
          // Each level is rendered because a text may fill in at one level and not at another. A
          // LevelMax below 1 means nothing is tried.
          for (int level = 1; level <= p.LevelMax; ++level) {
            std::string shown = PlayerPassiveData::CalculateEffectText(&p, level);
            // An opening brace still present in the finished text means a placeholder found no
            // value.
            if (shown.find('{') == std::string::npos) continue;
            Warn(
                "Passivetable.json", row,
                "被动" + Quote(p.PassiveName) + "的 Passiveeffect 在 " + std::to_string(level) + " 级填不全：" + shown);
            // One warning per passive is enough. With LevelMax 5 and the first gap at level 3,
            // levels 1 and 2 pass, 3 is reported, and 4 and 5 are not tried.
            break;
          }
        });
  }

  std::vector<std::string> warnings_;
  // Parsed tables kept between Load and the checks; no value means the table did not read, and
  // EachRow then does nothing.
  std::optional<Json> talents_, enemies_, races_, evolutions_, passives_;
  // In these sets, empty stands for unknown and not for nothing allowed; a new check should test
  // for that before it warns.
  std::set<int> talentIds_, passiveIds_, skillIds_, enemyTalents_;
  size_t evolutionRows_ = 0;
  std::set<std::string> talentRaces_, enemyNames_, enemyRaces_, skillNames_, itemNames_, regions_, subAreas_,
      playerRaces_, becomable_;
};

}  // namespace

// Each call builds a new Checker, so the tables are loaded again and warnings from an earlier run
// are not carried over.
std::vector<std::string> TableChecks::Run() { return Checker().Run(); }

void TableChecks::RunOnce() {
  static bool done = false;
  if (done) return;
  // Set before the run, so later calls return at once, even if the tables have changed since. The
  // returned list is dropped here; the warnings have already been logged.
  done = true;
  Run();
}

}  // namespace game
