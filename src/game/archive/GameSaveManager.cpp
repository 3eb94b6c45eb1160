#include "game/archive/GameSaveManager.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/archive/SaveData.h"
#include "game/archive/SaveMemberNames.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/InitialItemGiver.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/Information.h"
#include "game/core/Resolution.h"
#include "game/core/difficulty.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/event/EventResultHandler.h"
#include "game/event/EventTableLoader.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/passive/PassiveManager.h"
#include "game/personal/TitleManager.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/SkillManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentDataManager.h"
#include "game/talent/TalentSystem.h"

namespace game {
namespace {

// The input system of the front ends lives in the kept scene under this name; it is no part of
// a run.
constexpr const char* kInputSystemName = "EventSystem";

// Destroys the live instance of a persistent type (unless it is the manager's own object) and
// forgets its registration, so that the next access makes a fresh one.
template <class T, class Forget>
void TearDown(const engine::GameObject* keep, Forget forget, T* registered) {
  T* live = registered ? registered : engine::SceneManager::FindObjectOfType<T>(true);
  if (live && live->gameObject() != keep) {
    engine::GameObject* object = live->gameObject();
    std::string name = object->name;
    engine::Destroy(object);
    engine::Log::Info("销毁跨场景物体: " + name);
    forget();
    engine::Log::Info("重置 " + TypeName<T>() + " 的 _instance 字段");
  } else {
    forget();
  }
}

template <class T>
void TearDownSingle(const engine::GameObject* keep) {
  TearDown<T>(
      keep, [] { single<T>::DestroyInstance(); }, single<T>::Existing());
}

// Load: makes a fresh instance of a type that has none.
template <class T>
void Recreate() {
  if (single<T>::Existing()) return;
  single<T>::Instance();
  engine::Log::Info("强制重新创建单例: " + TypeName<T>());
}

void RecreatePassiveManager() {
  if (PassiveManager::Instance()) return;
  engine::GameObject* object = engine::GameObject::Create("PassiveManager");
  PassiveManager* manager = object->AddComponent<PassiveManager>();
  engine::Lifecycle::EnsureAwake(manager);
  engine::Log::Info("强制重新创建单例: PassiveManager");
}

bool IsKeptRoot(const engine::GameObject* object, const engine::GameObject* manager) {
  return object == manager || object->GetComponent<Resolution>() || object->GetComponent<engine::RectTransform>() ||
         object->name == kInputSystemName;
}

}  // namespace

GameSaveManager* GameSaveManager::Instance() {
  if (GameSaveManager* current = _instance.get()) return current;
  engine::GameObject* object = engine::GameObject::Create("GameSaveManager");
  GameSaveManager* manager = object->AddComponent<GameSaveManager>();
  engine::Lifecycle::EnsureAwake(manager);
  return _instance.get() ? _instance.get() : manager;
}

void GameSaveManager::Awake() {
  GameSaveManager* current = _instance.get();
  if (current && current != this) {
    engine::Destroy(gameObject());
    return;
  }
  _instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

std::string GameSaveManager::SavePath() { return engine::Storage::PathOf(SAVE_FILE_NAME); }

bool GameSaveManager::HasSaveFile() const { return engine::Storage::Exists(SAVE_FILE_NAME); }

void GameSaveManager::Tell(const std::string& message) {
  lastMessage_ = message;
  if (Information* log = single<Information>::Existing()) log->ShowInformation(message);
}

namespace {

// One save file as a load finds it: the record when it reads as a good save, else whether it is
// missing or what is wrong with it.
struct SaveFile {
  std::string text;
  std::optional<SaveData> data;
  bool missing = false;
  bool unreadable = false;  // the system refused to read it (permission, input/output error)
  std::string problem;      // for the player's message, in the game's words
  std::string detail;       // for the log: the member's path, or the problem again
};

SaveFile ReadSaveFile(const char* name) {
  SaveFile file;
  std::string error;
  std::optional<std::string> text = engine::Storage::Read(name, &error);
  if (!text) {
    // Read gives no reason only for a file that is not there.
    file.missing = error.empty();
    file.unreadable = !file.missing;
    file.problem = file.detail = error;
    return file;
  }
  file.text = std::move(*text);
  file.data = SaveData::Parse(file.text, error, &file.detail);
  if (!file.data) file.problem = error;
  return file;
}

// Gives the main file a free name beside it ("gamesave.unreadable.json", then numbered ones);
// the name it got, or nothing.
std::optional<std::string> KeepAside(std::string& error) {
  for (int n = 1; n <= 99; ++n) {
    const std::string name = n == 1 ? "gamesave.unreadable.json" : "gamesave.unreadable." + std::to_string(n) + ".json";
    if (engine::Storage::Exists(name)) continue;
    if (engine::Storage::Rename(GameSaveManager::SAVE_FILE_NAME, name, &error)) return name;
    return std::nullopt;
  }
  error = "no free name";
  return std::nullopt;
}

size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The tables the restore looks saved ids up in, each as the player reads its name, when it does not
// read or holds no row: a load would take every saved id of it for content removed from the game
// and the next save would write the run without them.
std::vector<std::string> TablesThatDoNotRead() {
  std::vector<std::string> broken;
  std::optional<std::string> items = engine::Resources::LoadText("Item");
  std::optional<ItemStorage::ItemDataArray> itemRows = items ? ItemStorage::ReadItemTable(*items) : std::nullopt;
  if (!itemRows || itemRows->items.empty()) broken.push_back("物品表 Item.json");
  std::optional<std::string> skills = engine::Resources::LoadText("SkillTable");
  std::optional<std::vector<SkillData>> skillRows = skills ? ReadSkillTable(*skills) : std::nullopt;
  if (!skillRows || skillRows->empty()) broken.push_back("技能表 SkillTable.json");
  // As the restore will read it: the teardown forgets the catalogue.
  TalentDataManager::Reset();
  if (TalentDataManager::GetAllTalents().empty()) broken.push_back("天赋表 TalentTree.json");
  if (TitleManager::ReadTitleTable().empty()) broken.push_back("称号表 TitleCollection.json");
  return broken;
}

// "存档已损坏，无法读取（...）" or "存档无法读取（...）", for the player.
std::string Describe(const std::string& what, const SaveFile& file) {
  if (file.unreadable) return what + "无法读取（" + file.problem + "）";
  return what + "已损坏，无法读取（" + file.problem + "）";
}

}  // namespace

bool GameSaveManager::SaveGame() {
  SaveData data;
  data.CaptureFromGame();
  const std::string text = data.Serialize();
  // The previous save becomes the backup, but only when it reads as a good save: a damaged file
  // never takes the place of the last good one.
  std::string backupProblem;
  std::string error;
  std::string keptAside, keptAsideWhy;
  SaveFile previous = ReadSaveFile(SAVE_FILE_NAME);
  // The last load read this very file; when this run came from it, what it held lives on in the
  // run, mended as the load told.
  const bool known = loadedMain_ && previous.data && HashOf(previous.text) == loadedMain_->hash;
  const bool fromThisRun = known && runFromMain_;
  if (previous.data && previous.data->IsWhole() && (!known || loadedMain_->whole)) {
    if (!engine::Storage::WriteAtomic(BACKUP_FILE_NAME, previous.text, &error)) {
      engine::Log::Warning("存档备份失败: " + error);
      backupProblem = error;
    }
  } else if (fromThisRun) {
    // Loaded with members mended, held to their range or otherwise changed: not a save the game
    // wrote, and never the backup.
    engine::Log::Warning("之前的存档读取时有缺少、超出范围或被修正的内容，不作为备份，备份保持不变");
  } else if (!previous.missing && engine::Storage::Exists(SAVE_FILE_NAME)) {
    // A file this run did not come from that is no good save (damaged, with holes, unreadable by
    // the system) may still be newer than the backup: it is kept under another name, never
    // replaced.
    std::optional<std::string> aside = KeepAside(error);
    const std::string why = previous.unreadable ? "无法读取" : known ? "读取时有内容被修正" : "没有被读取";
    if (!aside) {
      engine::Log::Error("之前的存档" + why + "（" + previous.detail + "），也无法改名保留: " + error);
      Tell("保存失败！之前的存档" + why + "，也无法改名保留，为了不覆盖它，这次没有保存。");
      return false;
    }
    keptAside = *aside;
    keptAsideWhy = why;
    engine::Log::Warning("之前的存档" + why + "（" + (previous.detail.empty() ? "有缺少或被修正的内容" : previous.detail) +
                         "），已改名保留为 " + keptAside);
  } else if (!previous.missing) {
    engine::Log::Warning("之前的存档无法读取（" + previous.detail + "），备份保持不变");
  }
  // The new save replaces the file in one step, so a failed write leaves the old file whole.
  if (!engine::Storage::WriteAtomic(SAVE_FILE_NAME, text, &error)) {
    engine::Log::Error("游戏保存失败: " + error);
    Tell("保存失败！存档未能写入（" + error + "），之前的存档保持不变。");
    return false;
  }
  engine::Log::Info("游戏已保存至: " + SavePath());
  // The file now holds the run as the game wrote it.
  loadedMain_.reset();
  runFromMain_ = false;
  if (!keptAside.empty())
    Tell("游戏已保存！之前的存档" + keptAsideWhy + "，已改名为 " + keptAside + " 保留在存档旁边。");
  else if (backupProblem.empty())
    Tell("游戏已保存！");
  else
    Tell("游戏已保存，但之前的存档未能备份（" + backupProblem + "）。");
  return true;
}

bool GameSaveManager::LoadGame() {
  SaveFile main = ReadSaveFile(SAVE_FILE_NAME);
  std::string notice;  // told after the restore, into the fresh message log
  if (main.data && !main.data->holes.empty()) {
    // Members are missing: the last good save is taken when there is one, the file is mended
    // (with the player told) when there is none.
    SaveFile backup = ReadSaveFile(BACKUP_FILE_NAME);
    const SaveNotes& holes = main.data->holes;
    engine::Log::Error("存档缺少 " + std::to_string(holes.size()) + " 个成员: " + holes.Kept().front() +
                       (holes.size() > 1 ? " 等" : ""));
    // Only a backup that reads whole wins over the newer file; with holes in both, the newer one is
    // mended.
    if (backup.data && backup.data->IsWhole()) {
      engine::Log::Warning("改为读取备份存档 " + std::string(BACKUP_FILE_NAME));
      notice = "存档已损坏，无法读取（存档中缺少" + SaveMemberNames::List(holes.Kept(), holes.size()) +
               "），已读取备份存档（上一次的存档）。";
      main = std::move(backup);
    }
  }
  if (!main.data) {
    SaveFile backup = ReadSaveFile(BACKUP_FILE_NAME);
    if (main.missing && !backup.data) {
      engine::Log::Warning("存档文件不存在！");
      Tell("没有找到存档。");
      return false;
    }
    const std::string what = main.missing ? "没有找到存档" : Describe("存档", main);
    if (main.unreadable)
      engine::Log::Error("存档读取失败！" + main.detail);
    else if (!main.missing)
      engine::Log::Error("存档解析失败！" + main.detail);
    if (!backup.data) {
      // Nothing has been touched yet: the run and the files stay as they are.
      std::string message = what + "。";
      if (!backup.missing) message += Describe("备份存档也", backup) + "。";
      Tell(message + "当前进度未改变。");
      return false;
    }
    engine::Log::Warning("改为读取备份存档 " + std::string(BACKUP_FILE_NAME));
    notice = what + "，已读取备份存档（上一次的存档）。";
    main = std::move(backup);
  }
  SaveData& data = *main.data;
  const bool fromMain = !main.missing && !main.unreadable && notice.empty();
  const size_t hash = HashOf(main.text);

  if (std::vector<std::string> broken = TablesThatDoNotRead(); !broken.empty()) {
    // Nothing has been touched yet: the run and the files stay as they are.
    std::string tables;
    for (const std::string& table : broken) tables += (tables.empty() ? "" : "、") + table;
    engine::Log::Error("数据表无法读取，存档未读取: " + tables);
    Tell("无法读取存档：游戏数据中的" + tables + " 缺失或无法读取，读取会丢掉存档中的内容。存档保持不变，当前进度未改变。");
    return false;
  }

  ClearAllPersistentObjects();
  Recreate<running>();
  Recreate<ItemStorage>();
  Recreate<SkillManager>();
  RecreatePassiveManager();
  Recreate<TitleManager>();
  Recreate<sceneont>();
  Recreate<Information>();
  Recreate<difficulty>();
  Recreate<CraftingManager>();
  Recreate<EventTableLoader>();
  Recreate<ExplorationTableLoader>();
  Recreate<EventResultHandler>();

  int skipped = data.RestoreToGame();
  data.LogWarnings();
  if (fromMain) loadedMain_ = LoadedMain{hash, data.IsWhole()};
  runFromMain_ = fromMain;
  engine::Log::Info("存档加载成功！");
  // The home log tells what was loaded, as a new run tells what it starts with.
  if (const sceneont* clock = single<sceneont>::Existing()) Tell(LoadedLine(*clock));
  lastMessage_ = "存档加载成功！";
  if (!notice.empty()) Tell(notice);
  if (!data.holes.empty())
    Tell("存档中缺少" + SaveMemberNames::List(data.holes.Kept(), data.holes.size()) + "，已按默认值补上。");
  for (const std::string& line : data.warnings) Tell(line);
  for (const std::string& line : data.notices) Tell(line);
  if (skipped > 0) Tell("存档中有 " + std::to_string(skipped) + " 项内容已不存在，已跳过。");
  if (!data.adjusted.empty()) Tell("存档中有 " + std::to_string(data.adjusted.size()) + " 项数值超出范围，已修正。");
  if (!data.leftBehind.empty()) {
    std::string items;
    for (const std::string& item : data.leftBehind) items += (items.empty() ? "" : "、") + item;
    Tell("背包最多装 " + std::to_string(ItemStorage::MAX_BACKPACK_CAPACITY) +
         " 件物品，存档中这些没能放进背包，已舍弃：" + items + "。");
  }
  return true;
}

std::string GameSaveManager::LoadedLine(const sceneont& clock) {
  return "已读取存档：" + clock.DateText() + " " + clock.ClockText() + "，所在地：" + clock.Location +
         "，环境：" + clock.Environment + "。";
}

void GameSaveManager::ResetPerRunTables() {
  TalentSystem::ResetAll();
  BattlePreparationManager::ClearPendingEffects();
  InitialItemGiver::ResetGiveFlag();
  // A stale enemy in the hand-over slot would otherwise be fought again.
  BattleDataTransfer::CurrentEnemy.reset();
  // The catalogues are read again on their next use.
  TalentDataManager::Reset();
  StatusManager::Reset();
  SkillEffectFactory::Reset();
  EnemyDataManager::Reset();
  EnemyData::ResetPassiveConfigCache();
}

void GameSaveManager::ClearAllPersistentObjects() {
  runFromMain_ = false;
  const engine::GameObject* self = gameObject();
  TearDownSingle<ItemStorage>(self);
  TearDownSingle<SkillManager>(self);
  TearDown<PassiveManager>(
      self, [] { PassiveManager::DestroyInstance(); }, PassiveManager::Instance());
  TearDownSingle<TitleManager>(self);
  TearDownSingle<sceneont>(self);
  TearDownSingle<running>(self);
  TearDownSingle<Information>(self);
  TearDownSingle<CraftingManager>(self);
  TearDownSingle<EventTableLoader>(self);
  TearDownSingle<ExplorationTableLoader>(self);
  TearDownSingle<EventResultHandler>(self);
  // A second save manager (never this one) goes too.
  for (GameSaveManager* other : engine::SceneManager::FindObjectsOfType<GameSaveManager>(true)) {
    if (other == this) continue;
    engine::Log::Info("销毁跨场景物体: " + other->gameObject()->name);
    engine::Destroy(other->gameObject());
  }
  TearDownSingle<difficulty>(self);

  // Whatever else was kept across scene loads belongs to the ended run.
  std::vector<engine::GameObject*> kept;
  for (const auto& root : engine::SceneManager::KeptScene()->roots()) kept.push_back(root.get());
  for (engine::GameObject* root : kept) {
    if (root->IsDestroyed() || !root->activeSelf() || IsKeptRoot(root, self)) continue;
    engine::Log::Info("清理多余跨场景物体: " + root->name);
    engine::Destroy(root);
  }
  ResetPerRunTables();
}

void GameSaveManager::ExitToStartMenu() {
  // The in-game menu pauses the clock; the start menu's own fades must run again.
  engine::Time::SetTimeScale(1);
  difficulty::ResetDifficulty();
  ClearAllPersistentObjects();
  if (Information* log = single<Information>::Existing()) log->ClearMessages();
  engine::SceneManager::LoadScene("Start interface");
}

}  // namespace game
