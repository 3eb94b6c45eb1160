/*
 * Keeps one run going from the rolled player to the end screen. Awake makes the player and
 * subscribes to scene loads, and each load looks up the stat labels again and refills them. Every
 * frame then redraws the labels, counts down the timed food effects, moves the message log's mark
 * while the player still stands, and last checks for a fall. A run ends through EndRun or
 * EndInBattle, which share the runOver flag so that only the first one counts, and both keep the
 * lines since the mark for EndLines.
 */
#include "game/core/running.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/Changes.h"
#include "game/core/DifficultyLevel.h"
#include "game/core/Information.h"
#include "game/core/TextScan.h"
#include "game/personal/TitleManager.h"
#include "game/talent/TalentDataManager.h"

namespace game {

namespace {

constexpr const char* kEndScreen = "End screen";
constexpr const char* kBattleScene = "Battle Page";
// One count of the timed food effects, in scaled seconds.
constexpr double kSecondsPerCount = 60;
// Summed frame times fall a hair short of a whole minute now and then; this much is forgiven.
constexpr double kCountTolerance = 1e-4;

void SetIfBound(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

engine::Text* FindText(const char* name) {
  engine::GameObject* object = engine::SceneManager::Find(name);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

// Characters that show nothing but can reorder or hide the text around them: direction marks
// and overrides, zero-width spaces and joiners, byte-order marks, fillers and tag characters.
bool IsInvisibleFormat(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
         c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF9 && c <= 0xFFFB) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// The newest lines of a run's end, as many as the end screen names; blank ones dropped.
std::vector<std::string> LastLines(std::vector<std::string> lines) {
  // Blank lines go before the count, so they take none of the six places. An empty string has no
  // such character either and goes with them.
  std::erase_if(lines, [](const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; });
  if (lines.size() > running::kMaxEndLines)
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(running::kMaxEndLines));
  return lines;
}

}  // namespace

engine::Event<>& running::OnPlayerInitialized() {
  static engine::Event<> event;
  return event;
}

engine::Event<>& running::OnPlayerEvolved() {
  static engine::Event<> event;
  return event;
}

// A rejected copy leaves before it can roll a second player or subscribe. The event is raised
// inside Awake, so a listener that subscribes later misses it.
void running::Awake() {
  single::Awake();
  if (!IsRegistered()) return;  // the base already destroys a rejected copy
  if (!player) {
    TalentDataManager::LoadAllTalents();
    player = std::make_unique<playerattributes>("无");
    if (OnPlayerInitialized().Count() > 0) OnPlayerInitialized().Invoke();
  }
  engine::SceneManager::sceneLoaded().Subscribe(this, [this](const std::string&) {
    BindLabels();
    UpdateUI();
  });
}

void running::Start() {
  StartRoutine(DebugTimer());
  UpdateUI();
}

// Runs after each scene load and overwrites all fifteen labels. A text the new scene lacks becomes
// null, and UpdateUI then skips it.
void running::BindLabels() {
  titleText = FindText("title");
  nameText = FindText("name");
  raceText = FindText("race");
  levelText = FindText("level");
  expText = FindText("exp");
  hpText = FindText("hp");
  atkText = FindText("atk");
  defText = FindText("def");
  vitText = FindText("vit");
  mnyText = FindText("mny");
  resText = FindText("res");
  sanText = FindText("san");
  spdText = FindText("spd");
  criText = FindText("cri");
  dmgText = FindText("dmg");
}

// Logs the player once a second. The wait stands at the top of the loop, so each continue passes
// through it again; without that, a missing player would make the loop spin and never give control
// back.
engine::Routine running::DebugTimer() {
  for (;;) {
    co_await engine::WaitForSeconds{1};
    if (!player) continue;
    const playerattributes& p = *player;
    engine::Log::Info("计时中...当前玩家名：" + p.playername + "当前游戏难度：" +
                      std::to_string(CurrentDifficultyLevel()));
    engine::Log::Info("【" + p.playername + "的天赋列表】种族：" + p.playerrace + "，总数：" +
                      std::to_string(p.playerTalents.size()) + " 个");
    if (p.playerTalents.empty()) {
      engine::Log::Info("  （暂无天赋）");
      continue;
    }
    int position = 1;
    for (const TalentRef& talent : p.playerTalents) {
      if (!talent) continue;
      engine::Log::Info("  " + std::to_string(position++) + ". " + talent->TalentName + " (等级：" +
                        talent->TalentLevel + ") - 效果：" + talent->Talenteffect);
    }
  }
}

// The mark moves only while the player stands, and before the fall check. When health reaches zero
// it stays at the last good frame, so the lines that tell of the loss lie after it and reach the
// end screen.
void running::Update() {
  UpdateUI();
  CountDownTimedEffects();
  if (player && player->playerhp > 0 && !runOver)
    if (Information* log = single<Information>::Existing()) standingMark = log->LinesShown();
  // Health lost outside a battle by anything (the clock's drain at no sanity, an edited save)
  // ends the run; the actions that can kill end it themselves with their own message.
  EndRunIfFallen();
}

// Does nothing unless an effect has time left, so idle time is not gathered. Both effects share
// the one timer: an effect that starts when the other is 40 seconds into a count loses its first
// minute about 20 seconds later.
void running::CountDownTimedEffects() {
  if (!player || (player->hungerLockRemainingMinutes <= 0 && player->gatherCostReduceDurationMinutes <= 0)) return;
  effectTimer += engine::Time::deltaTime();
  engine::Engine::WakeAfter(kSecondsPerCount - kCountTolerance - effectTimer);
  if (effectTimer < kSecondsPerCount - kCountTolerance) return;
  effectTimer = 0;
  TickTimedEffects();
}

// Existing rather than Instance: asking must not create a run, which would roll a player. Without
// a run nobody has fallen.
bool running::HasFallen() {
  running* run = Existing();
  return run && run->player && run->player->playerhp <= 0;
}

bool running::IsRunOver() {
  running* run = Existing();
  return run && run->runOver;
}

void running::EndRun(const std::string& message, float delaySeconds) {
  running* run = Existing();
  if (run) {
    if (run->runOver) return;
    // Set before anything else, so that the frames of the delay, whose Update checks the fall
    // again, find the run over and do not end it twice.
    run->runOver = true;
  }
  Information* log = single<Information>::Instance();
  log->ShowInformation(message);
  engine::Log::Info(message);
  // Read after the message was shown, so the message is among the lines kept.
  if (run) run->endLines = LastLines(log->LinesSince(run->standingMark));
  if (run && delaySeconds > 0)
    run->StartRoutine(run->LoadEndScreenAfter(delaySeconds));
  else
    engine::SceneManager::LoadScene(kEndScreen);
}

// Only records the end; no scene is loaded here.
void running::EndInBattle(const std::vector<std::string>& battleLines) {
  running* run = Existing();
  if (!run || run->runOver) return;
  run->runOver = true;
  // A drain of the clock during the battle tells its loss in the message log, not the battle's.
  std::vector<std::string> lines;
  if (Information* log = single<Information>::Existing()) lines = log->LinesSince(run->standingMark);
  // The battle's lines go last because LastLines keeps the end of the list: four log lines and
  // five battle lines, none blank, leave one and five.
  lines.insert(lines.end(), battleLines.begin(), battleLines.end());
  run->endLines = LastLines(std::move(lines));
}

std::vector<std::string> running::EndLines() {
  running* run = Existing();
  return run ? run->endLines : std::vector<std::string>{};
}

// The order of the checks decides the answer. A run already over gives true in any scene, a
// standing player gives false, and a fall during a battle gives false until the battle has
// reported it.
bool running::EndRunIfFallen(const std::string& message) {
  if (IsRunOver()) return true;
  if (!HasFallen()) return false;
  const std::string scene = engine::SceneManager::ActiveSceneName();
  if (scene == kBattleScene) return false;
  if (scene == kEndScreen) return true;  // a lost battle already ended it
  EndRun(message);
  return true;
}

engine::Routine running::LoadEndScreenAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  engine::SceneManager::LoadScene(kEndScreen);
}

void running::UpdateUI() {
  if (!player) return;
  const playerattributes& p = *player;
  // The two meters the clock drains show wherever a page lays them out, the stat panel or not.
  SetIfBound(resText, "饥饿值：" + std::to_string(p.playerres) + "/" + std::to_string(p.playermaxres));
  SetIfBound(sanText, "精神值：" + std::to_string(p.playersan) + "/" + std::to_string(p.playermaxsan));
  if (!nameText || !raceText) return;
  const TitleData* title = TitleManager::Instance()->GetEquippedTitle();
  SetIfBound(titleText, "称号：" + (title ? title->TitleName : std::string("无")));
  SetIfBound(nameText, "姓名：" + ShownName(p.playername));
  SetIfBound(raceText, "种族：" + p.playerrace);
  SetIfBound(levelText, "等级：" + std::to_string(p.playerlevel));
  SetIfBound(expText, "经验：" + std::to_string(p.playerexp) + "/" + std::to_string(p.playermaxexp));
  SetIfBound(hpText, "生命：" + std::to_string(p.playerhp) + "/" + std::to_string(p.playermaxhp));
  SetIfBound(atkText, "攻击：" + std::to_string(p.playeratk));
  SetIfBound(defText, "防御：" + std::to_string(p.playerdef));
  SetIfBound(vitText, "体力：" + std::to_string(p.playervit) + "/" + std::to_string(p.playermaxvit));
  SetIfBound(mnyText, "精神力：" + std::to_string(p.playermny) + "/" + std::to_string(p.playermaxmny));
  SetIfBound(spdText, "速度：" + std::to_string(p.playerspd));
  SetIfBound(criText, "暴击率：" + engine::FloatToString(p.playercri * 100) + "%");
  SetIfBound(dmgText, "暴击伤害：" + engine::FloatToString(p.playerdmg * 100) + "%");
}

void running::UpdateTitleUI(const std::string& newTitleName) { SetIfBound(titleText, "称号：" + newTitleName); }

// An effect is undone on the step from 1 to 0. At 0 the outer check skips it, so its end is told
// once.
void running::TickTimedEffects() {
  if (!player) return;
  playerattributes& p = *player;
  if (p.hungerLockRemainingMinutes > 0) {
    p.hungerLockRemainingMinutes -= 1;
    if (p.hungerLockRemainingMinutes == 0) {
      p.isHungerLocked = false;
      single<Information>::Instance()->ShowInformation("饥饿锁定效果已结束。");
    }
  }
  if (p.gatherCostReduceDurationMinutes > 0) {
    p.gatherCostReduceDurationMinutes -= 1;
    if (p.gatherCostReduceDurationMinutes == 0) {
      p.gatherCostMultiplier = 1;
      p.exploreCostMultiplier = 1;
      single<Information>::Instance()->ShowInformation("采集探索消耗减免效果已结束。");
    }
  }
}

std::string running::CleanName(const std::string& typed) {
  // Repaired first, so the loop below steps through well-formed characters.
  const std::string valid = engine::SanitizeUtf8(typed);
  std::string kept;
  for (size_t pos = 0; pos < valid.size();) {
    text::CodePoint cp = text::DecodeAt(valid, pos);
    if (!IsInvisibleFormat(cp.value)) kept.append(valid, pos, cp.length);
    pos += cp.length;
  }
  // Trimmed after the invisible characters are gone, as one at the edge would shield the spaces
  // behind it.
  std::string name = text::Trim(kept);
  // The cut can leave a space at the end, hence the second trim: eleven letters, a space and more
  // letters come out as the eleven.
  if (engine::Utf8Length(name) > kMaxNameLength) name = text::Trim(engine::Utf8Prefix(name, kMaxNameLength));
  return name.empty() ? "无" : name;
}

// The ellipsis counts toward the limit: 12 characters stay whole, 13 become the first 11 and the
// sign.
std::string running::ShownName(const std::string& name) {
  if (engine::Utf8Length(name) <= kMaxNameLength) return name;
  return engine::Utf8Prefix(name, kMaxNameLength - 1) + "…";
}

void running::InputName() {
  engine::InputField* field = nameInput.get();
  InputName(field ? field->text() : std::string());
}

void running::InputName(const std::string& playerName) {
  if (player) player->playername = CleanName(playerName);
  engine::SceneManager::LoadScene("SampleScene");
}

void running::EvolvePlayerToRace(const std::string& newRace, const EvolutionChainData& chainData) {
  if (!player) return;
  int branch = chainData.EvolutionBranch1 == newRace ? 1 : 2;
  player->Evolve(newRace, chainData, branch);
  UpdateUI();
  OnPlayerEvolved().Invoke();
}

void running::EvolvePlayerRace(const std::string& newRace) {
  if (!player) return;
  player->playerrace = newRace;
  player->AddRandomTalentByRace(newRace);
  OnPlayerEvolved().Invoke();
}

void running::StartFoodDurationEffect(const ItemStorage::ItemData& foodData, const std::string& initialMessage) {
  if (IsRunning(activeFoodRoutine)) StopRoutine(activeFoodRoutine);
  activeFoodRoutine = StartRoutine(FoodDurationRoutine(foodData, initialMessage));
}

// Takes its arguments by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine running::FoodDurationRoutine(ItemStorage::ItemData food, std::string initialMessage) {
  const int interval = food.FoodInterval;
  // Hours to minutes, and each minute is waited as one second: an interval of 30 and a duration of
  // 2 give 120, so four ticks, 30 seconds apart.
  const int total = food.FoodDuration * 60;
  single<Information>::Instance()->ShowInformation(initialMessage + "\n开始持续效果：每" + std::to_string(interval) +
                                                   "分钟回复指定属性，持续" + std::to_string(food.FoodDuration) +
                                                   "小时。");
  // A broken interval would never let time pass: such an effect ends at once.
  int elapsed = interval > 0 ? 0 : total;
  while (elapsed < total) {
    co_await engine::WaitForSeconds{static_cast<float>(interval)};
    elapsed += interval;
    if (!player || player->playerhp <= 0) break;  // a fallen player is not brought back
    playerattributes& p = *player;
    // A tick tells only what it really gave back: at full meters it says nothing.
    ChangeList changes;
    if (food.FoodReplyVit != 0) changes.Add("体力", ChangeIn(p.playervit, [&] { p.ModifyVit(food.FoodReplyVit); }));
    if (food.FoodReplyMny != 0) changes.Add("精神力", ChangeIn(p.playermny, [&] { p.ModifyMny(food.FoodReplyMny); }));
    if (food.FoodReplySan != 0)
      changes.Add("精神值", ChangeIn(p.playersan, [&] {
                    // Added as long long so that a large value cannot overflow, then held to the
                    // meter: 95 and 10 with a maximum of 100 give 100. The inner max keeps the
                    // upper bound from falling below 0, where clamp would be undefined.
                    long long san = static_cast<long long>(p.playersan) + food.FoodReplySan;
                    p.playersan = static_cast<int>(std::clamp<long long>(san, 0, std::max(p.playermaxsan, 0)));
                  }));
    if (!changes.empty()) {
      single<Information>::Instance()->ShowInformation("【" + food.ItemName + "】持续效果：" + changes.text());
      UpdateUI();
    }
  }
  single<Information>::Instance()->ShowInformation("【" + food.ItemName + "】持续效果结束。");
  activeFoodRoutine = {};
}

}  // namespace game
