#include "game/archive/SaveData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "game/archive/SaveFields.h"
#include "game/archive/SaveRanges.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/passive/PassiveManager.h"
#include "game/personal/TitleManager.h"
#include "game/skill/SkillManager.h"

namespace game {
namespace {

using engine::json::Json;
using OrderedJson = SaveFields::OrderedJson;

template <class Self, class V>
void VisitTime(Self& s, V& v) {
  v("Year", s.Year);
  v("SeasonDay", s.SeasonDay);
  v("Season", s.Season);
  v("Hour", s.Hour);
  v("Min", s.Min);
  v("Weather", s.Weather);
  v("SunMoon", s.SunMoon);
  v("Visibility", s.Visibility);
  v("Location", s.Location);
  v("Environment", s.Environment);
}

template <class R>
OrderedJson Write(const R& record) {
  SaveFields::Writer writer;
  R::Visit(record, writer);
  return std::move(writer.out);
}

template <class R>
bool ReadRecord(const Json& json, const std::string& path, R& out, std::string& error) {
  if (!json.is_object()) {
    error = path + " 不是对象";
    return false;
  }
  SaveFields::Reader reader(json, path, error);
  R::Visit(out, reader);
  if (!error.empty()) error += " 的类型不对";
  return error.empty();
}

template <class R>
bool ReadArray(const Json& json, const std::string& path, std::vector<R>& out, std::string& error) {
  if (!json.is_array()) {
    error = path + " 不是数组";
    return false;
  }
  out.clear();
  for (size_t i = 0; i < json.size(); ++i) {
    R record;
    if (!ReadRecord(json[i], path + "[" + std::to_string(i) + "]", record, error)) return false;
    out.push_back(std::move(record));
  }
  return true;
}

// A member of the root: null when absent or null.
const Json* Member(const Json& root, const char* key) {
  const Json* member = engine::json::Field(root, key);
  return member && !member->is_null() ? member : nullptr;
}

bool ReadSkills(const Json& json, SkillSaveData& out, std::string& error) {
  if (!ReadRecord(json, "skillData", out, error)) return false;
  const Json* levels = engine::json::Field(json, "skillLevels");
  if (!levels || levels->is_null()) return true;
  if (!levels->is_object()) {
    error = "skillData.skillLevels 不是对象";
    return false;
  }
  for (auto it = levels->begin(); it != levels->end(); ++it) {
    int level = 0;
    if (!engine::json::Read(&it.value(), level)) {
      error = "skillData.skillLevels." + it.key() + " 的类型不对";
      return false;
    }
    const std::string& key = it.key();
    char* end = nullptr;
    errno = 0;
    long id = std::strtol(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || errno != 0 || id < INT_MIN || id > INT_MAX) {
      engine::Log::Warning("存档技能等级的键 " + key + " 不是技能ID，跳过");
      continue;
    }
    out.skillLevels[static_cast<int>(id)] = level;
  }
  return true;
}

// Appends copies of the skill table rows of these ids, with their saved levels held to the row's
// highest level.
int RestoreSkillList(SkillManager& skills, const std::vector<int>& ids, const std::map<int, int>& levels,
                     std::vector<std::shared_ptr<SkillData>>& list, SaveRanges& ranges) {
  int skipped = 0;
  for (int id : ids) {
    // The skill page's stand-in is not content an older save could have lost.
    if (id == SkillManager::PlaceholderSkillId) continue;
    const SkillData* row = skills.GetSkillById(id);
    if (!row) {
      engine::Log::Warning("技能ID " + std::to_string(id) + " 不存在于技能表中，跳过");
      ++skipped;
      continue;
    }
    auto copy = std::make_shared<SkillData>(*row);
    if (auto level = levels.find(id); level != levels.end()) {
      copy->Level = level->second;
      ranges.Level(copy->Level, copy->LevelMax, "skillData.skillLevels." + std::to_string(id));
    }
    list.push_back(std::move(copy));
  }
  return skipped;
}

}  // namespace

std::string SaveData::Serialize() const {
  OrderedJson root = OrderedJson::object();
  root["playerData"] = Write(playerData);
  root["inventoryItems"] = OrderedJson::array();
  for (const ItemSaveData& item : inventoryItems) root["inventoryItems"].push_back(Write(item));
  OrderedJson skills = Write(skillData);
  OrderedJson levels = OrderedJson::object();
  // The levels in list order: carried skills first, then the others.
  for (const auto* list : {&skillData.equippedSkillIDs, &skillData.unEquippedSkillIDs})
    for (int id : *list)
      if (auto level = skillData.skillLevels.find(id); level != skillData.skillLevels.end())
        levels[std::to_string(id)] = level->second;
  skills["skillLevels"] = std::move(levels);
  root["skillData"] = std::move(skills);
  if (passivesData) {
    root["passivesData"] = OrderedJson::array();
    for (const PlayerPassiveSaveData& passive : *passivesData) root["passivesData"].push_back(Write(passive));
  } else {
    root["passivesData"] = nullptr;
  }
  root["titleData"] = titleData ? Write(*titleData) : OrderedJson(nullptr);
  SaveFields::Writer time;
  VisitTime(timeData, time);
  root["timeData"] = std::move(time.out);
  root["informationMessages"] = informationMessages ? OrderedJson(*informationMessages) : OrderedJson(nullptr);
  // Broken UTF-8 in a text (a name from an old save, say) is replaced rather than failing the save.
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SaveData> SaveData::Parse(std::string_view text, std::string& error) {
  std::string parseError;
  std::optional<Json> root = engine::json::Parse(engine::json::StripBom(text), &parseError);
  if (!root) {
    error = "不是有效的JSON";
    return std::nullopt;
  }
  if (!root->is_object()) {
    error = "根不是对象";
    return std::nullopt;
  }
  SaveData data;
  for (const char* required : {"playerData", "inventoryItems", "skillData", "timeData"}) {
    if (!Member(*root, required)) {
      error = std::string("缺少 ") + required;
      return std::nullopt;
    }
  }
  if (!ReadRecord(*Member(*root, "playerData"), "playerData", data.playerData, error)) return std::nullopt;
  if (!ReadArray(*Member(*root, "inventoryItems"), "inventoryItems", data.inventoryItems, error)) return std::nullopt;
  if (!ReadSkills(*Member(*root, "skillData"), data.skillData, error)) return std::nullopt;
  if (const Json* passives = Member(*root, "passivesData")) {
    data.passivesData.emplace();
    if (!ReadArray(*passives, "passivesData", *data.passivesData, error)) return std::nullopt;
  }
  if (const Json* titles = Member(*root, "titleData")) {
    data.titleData.emplace();
    if (!ReadRecord(*titles, "titleData", *data.titleData, error)) return std::nullopt;
  }
  const Json& time = *Member(*root, "timeData");
  if (!time.is_object()) {
    error = "timeData 不是对象";
    return std::nullopt;
  }
  SaveFields::Reader timeReader(time, "timeData", error);
  VisitTime(data.timeData, timeReader);
  if (!error.empty()) {
    error += " 的类型不对";
    return std::nullopt;
  }
  if (const Json* messages = Member(*root, "informationMessages")) {
    std::string log;
    if (!engine::json::Read(messages, log)) {
      error = "informationMessages 的类型不对";
      return std::nullopt;
    }
    data.informationMessages = std::move(log);
  }
  data.HoldToRanges();
  return data;
}

void SaveData::HoldToRanges() {
  SaveRanges ranges(adjusted);
  PlayerSaveData& p = playerData;
  const std::string player = "playerData.";
  auto atLeast = [&](int& value, int lo, const char* name) { ranges.Int(value, lo, INT_MAX, player + name); };
  // A maximum of at least 1 and the current value within 0 and it.
  auto pool = [&](int& current, int& max, const char* currentName, const char* maxName) {
    atLeast(max, 1, maxName);
    ranges.Int(current, 0, max, player + currentName);
  };
  atLeast(p.playerlevel, 1, "playerlevel");
  pool(p.playerexp, p.playermaxexp, "playerexp", "playermaxexp");
  // Health may stay past its maximum: 暴怒 raises it so at the start of every battle.
  atLeast(p.playermaxhp, 1, "playermaxhp");
  atLeast(p.playerhp, 0, "playerhp");
  pool(p.playervit, p.playermaxvit, "playervit", "playermaxvit");
  pool(p.playermny, p.playermaxmny, "playermny", "playermaxmny");
  pool(p.playerres, p.playermaxres, "playerres", "playermaxres");
  pool(p.playersan, p.playermaxsan, "playersan", "playermaxsan");
  atLeast(p.playeratk, 0, "playeratk");
  atLeast(p.playerdef, 0, "playerdef");
  atLeast(p.playerspd, 0, "playerspd");
  // Crit chance and crit damage as factors (0.1 is 10 %), as far as the record holds them.
  ranges.Float(p.playercri, 0, playerattributes::kMaxCritFactor, 0.1f, player + "playercri");
  ranges.Float(p.playerdmg, 0, playerattributes::kMaxCritFactor, 1.5f, player + "playerdmg");
  atLeast(p.evolveCount, 0, "evolveCount");
  ranges.Float(p.sameOriginFusionValue, 0, 1000, 0, player + "sameOriginFusionValue");
  atLeast(p.hungerLockRemainingMinutes, 0, "hungerLockRemainingMinutes");
  ranges.Float(p.gatherCostMultiplier, 0, 100, 1, player + "gatherCostMultiplier");
  ranges.Float(p.exploreCostMultiplier, 0, 100, 1, player + "exploreCostMultiplier");
  atLeast(p.gatherCostReduceDurationMinutes, 0, "gatherCostReduceDurationMinutes");
  atLeast(p.TotalVitConsumed, 0, "TotalVitConsumed");
  atLeast(p.TotalMnyConsumed, 0, "TotalMnyConsumed");

  for (size_t i = 0; i < inventoryItems.size(); ++i)
    ranges.Int(inventoryItems[i].quantity, 0, INT_MAX, "inventoryItems[" + std::to_string(i) + "].quantity");
  ranges.Int(skillData.skillPoints, 0, INT_MAX, "skillData.skillPoints");
  if (passivesData) {
    for (size_t i = 0; i < passivesData->size(); ++i) {
      PlayerPassiveSaveData& passive = (*passivesData)[i];
      const std::string at = "passivesData[" + std::to_string(i) + "].";
      ranges.Int(passive.currentLevel, 1, INT_MAX, at + "currentLevel");
      ranges.Int(passive.currentProficiency, 0, INT_MAX, at + "currentProficiency");
      ranges.Int(passive.maxProficiency, 0, INT_MAX, at + "maxProficiency");
      ranges.Int(passive.mercyRemaining, -1, INT_MAX, at + "mercyRemaining");
    }
  }
  if (titleData) ranges.Int(titleData->equippedTitleID, 0, INT_MAX, "titleData.equippedTitleID");
  ranges.Int(timeData.Year, 0, sceneont::kMaxYear, "timeData.Year");
  ranges.Int(timeData.SeasonDay, 1, sceneont::kDaysPerSeason, "timeData.SeasonDay");
  ranges.Int(timeData.Hour, 0, 23, "timeData.Hour");
  ranges.Int(timeData.Min, 0, 59, "timeData.Min");
  ranges.Int(timeData.Visibility, 0, 100, "timeData.Visibility");

  const std::string name = running::CleanName(p.playername);
  if (name != p.playername) {
    warnings.push_back("存档中的名字含有不能显示的字符或过长，已整理为: " + name);
    p.playername = name;
  }
}

void SaveData::LogWarnings() const {
  for (const std::string& note : adjusted) engine::Log::Warning("存档数值超出范围，已修正 " + note);
  for (const std::string& warning : warnings) engine::Log::Warning(warning);
}

void SaveData::CaptureFromGame() {
  running* run = single<running>::Instance();
  if (run->player) playerData.FillFromPlayer(*run->player);

  inventoryItems.clear();
  for (const auto& [id, info] : single<ItemStorage>::Instance()->GetAllItems())
    if (info) inventoryItems.emplace_back(id, info->quantity);

  SkillManager* skills = single<SkillManager>::Instance();
  skillData = {};
  skillData.skillPoints = skills->SkillPoints;
  // The skill page's stand-in has no table row and stays out of the save.
  auto saved = [](const std::shared_ptr<SkillData>& skill) {
    return skill && skill->ID != SkillManager::PlaceholderSkillId;
  };
  for (const auto& skill : skills->EquippedSkills)
    if (saved(skill)) skillData.equippedSkillIDs.push_back(skill->ID);
  for (const auto& skill : skills->UnEquippedSkills)
    if (saved(skill)) skillData.unEquippedSkillIDs.push_back(skill->ID);
  for (const auto* list : {&skills->EquippedSkills, &skills->UnEquippedSkills})
    for (const auto& skill : *list)
      if (saved(skill)) skillData.skillLevels[skill->ID] = skill->Level;

  passivesData.emplace();
  if (PassiveManager* passives = PassiveManager::Instance())
    for (const PlayerPassiveData& passive : passives->PlayerPassives) passivesData->emplace_back(passive);

  TitleManager* titles = single<TitleManager>::Instance();
  titleData.emplace();
  titleData->unlockedTitleIDs = titles->GetUnlockedTitleIDs();
  const TitleData* worn = titles->GetEquippedTitle();
  titleData->equippedTitleID = worn ? worn->ID : 0;

  timeData = single<sceneont>::Instance()->GetTimeData();
  informationMessages = single<Information>::Instance()->GetAllMessages();
}

int SaveData::RestoreToGame() {
  int skipped = 0;
  SaveRanges ranges(adjusted);

  running* run = single<running>::Instance();
  if (run->player) {
    size_t before = playerData.talentIDs.size();
    playerData.RestoreToPlayer(*run->player);
    skipped += static_cast<int>(before - run->player->playerTalents.size());
  }

  ItemStorage* storage = single<ItemStorage>::Instance();
  const int savedCount = static_cast<int>(inventoryItems.size());
  engine::Log::Info("开始恢复物品，共 " + std::to_string(savedCount) + " 种");
  storage->ClearObtainedItems();
  int restored = 0;
  for (const ItemSaveData& item : inventoryItems) {
    std::optional<ItemStorage::ItemData> record = storage->GetItemDataById(item.itemId);
    if (!record) {
      storage->LoadAllItemDataToCache();
      record = storage->GetItemDataById(item.itemId);
    }
    const std::string idText = std::to_string(item.itemId), countText = std::to_string(item.quantity);
    if (!record) {
      engine::Log::Warning("物品ID " + idText + " 不存在于Item.json中，跳过");
      ++skipped;
      continue;
    }
    const int added = storage->AddItem(record, item.quantity);
    if (added > 0) {
      ++restored;
      engine::Log::Info("恢复物品成功: ID=" + idText + ", 数量=" + countText);
    } else {
      engine::Log::Warning("恢复物品失败: ID=" + idText + ", 数量=" + countText +
                           "（可能背包容量不足或超过单物品上限）");
    }
    if (added < item.quantity) leftBehind.push_back(record->ItemName + "×" + std::to_string(item.quantity - added));
  }
  engine::Log::Info("物品恢复完成，成功 " + std::to_string(restored) + "/" + std::to_string(savedCount) + " 种");
  engine::Log::Info("当前背包总物品数: " + std::to_string(storage->GetTotalItemCount()) +
                    ", 种类: " + std::to_string(storage->GetItemTypesCount()));

  SkillManager* skills = single<SkillManager>::Instance();
  skills->EquippedSkills.clear();
  skills->UnEquippedSkills.clear();
  skipped +=
      RestoreSkillList(*skills, skillData.equippedSkillIDs, skillData.skillLevels, skills->EquippedSkills, ranges);
  skipped +=
      RestoreSkillList(*skills, skillData.unEquippedSkillIDs, skillData.skillLevels, skills->UnEquippedSkills, ranges);
  // A battle needs a carried skill: a save with none carried (written before the last one was kept,
  // or edited) carries the first owned one.
  if (skills->EquippedSkills.empty() && !skills->UnEquippedSkills.empty()) {
    skills->EquippedSkills.push_back(skills->UnEquippedSkills.front());
    skills->UnEquippedSkills.erase(skills->UnEquippedSkills.begin());
    engine::Log::Warning("存档中没有携带的技能，已携带第一个拥有的技能：" + skills->EquippedSkills.front()->SkillName);
  }
  skills->SkillPoints = skillData.skillPoints;

  if (passivesData) {
    if (PassiveManager* passives = PassiveManager::Instance()) {
      passives->PlayerPassives.clear();
      for (size_t i = 0; i < passivesData->size(); ++i) {
        PlayerPassiveData passive = (*passivesData)[i].ToPassive();
        if (const PassiveConfigData* row = passives->GetPassiveConfig(passive.PassiveID))
          ranges.Level(passive.CurrentLevel, row->LevelMax, "passivesData[" + std::to_string(i) + "].currentLevel");
        passives->PlayerPassives.push_back(std::move(passive));
      }
    } else {
      engine::Log::Warning("PassiveManager 未就绪，被动未恢复");
    }
  }

  if (titleData)
    single<TitleManager>::Instance()->SetTitleData(titleData->unlockedTitleIDs, titleData->equippedTitleID);
  single<sceneont>::Instance()->RestoreTimeData(timeData);
  if (informationMessages && !informationMessages->empty())
    single<Information>::Instance()->RestoreMessages(*informationMessages);
  return skipped;
}

}  // namespace game
