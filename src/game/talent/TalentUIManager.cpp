/*
 * Fills the talent panel with one entry for each non-null talent of the current player and
 * rebuilds it when the player is initialized or evolves. A redraw first remembers the run state
 * and its player, then empties the panel and instantiates the template per talent. The remembered
 * pair is checked again on reading, so TakePlayer has to run before RefreshTalentUI whenever the
 * player may have changed.
 */
#include "game/talent/TalentUIManager.h"

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/running.h"
#include "game/player/playerattributes.h"

namespace game {

// Only compares the remembered address with the run's present player, so a stale pointer is
// neither dereferenced nor handed out. Callers must handle null.
const playerattributes* TalentUIManager::currentPlayer() const {
  running* state = runState_.get();
  if (!state || state->player.get() != player_) return nullptr;  // the run ended or the player was replaced
  return player_;
}

void TalentUIManager::TakePlayer() {
  running* state = running::Existing();
  runState_ = state;
  player_ = state ? state->player.get() : nullptr;
}

// With no player yet the panel is left alone; the player-initialized event draws it later.
void TalentUIManager::Start() {
  running* state = running::Existing();
  if (!state || !state->player) return;
  TakePlayer();
  RefreshTalentUI();
}

// Initialization redraws at once, while evolution goes through the waiting routine and so redraws
// at least 0.1 seconds later.
void TalentUIManager::OnEnable() {
  initializedToken_ = running::OnPlayerInitialized().Subscribe(this, [this] { OnPlayerReady(); });
  evolvedToken_ = running::OnPlayerEvolved().Subscribe(this, [this] { StartRoutine(WaitForPlayerAndRefresh()); });
}

void TalentUIManager::OnDisable() {
  running::OnPlayerInitialized().Unsubscribe(initializedToken_);
  running::OnPlayerEvolved().Unsubscribe(evolvedToken_);
}

void TalentUIManager::OnPlayerReady() {
  TakePlayer();
  RefreshTalentUI();
}

// Clearing comes before the player check, so a missing player or an empty talent list leaves an
// empty panel instead of old entries.
void TalentUIManager::RefreshTalentUI() {
  ClearAllTalentUI();
  const playerattributes* player = currentPlayer();
  if (!player || player->playerTalents.empty()) {
    engine::Log::Info("当前玩家暂无天赋");
    return;
  }
  engine::Log::Info("开始生成" + std::to_string(player->playerTalents.size()) + "个天赋UI");
  // A copy of the list: the entries only read it, and a copy keeps that a local fact.
  std::vector<TalentRef> talents = player->playerTalents;
  for (const TalentRef& talent : talents)
    if (talent) CreateTalentItem(*talent);
}

void TalentUIManager::ClearAllTalentUI() {
  if (engine::GameObject* parent = talentContentParent.get()) engine::DestroyChildren(parent);
}

std::string TalentUIManager::DescriptionOf(const TalentData& talent, const playerattributes* player) {
  std::string text = talent.Talenteffect;
  if (talent.TalentName != "一族同源" || !player) return text;
  // The range is tested before the cast, so the integer stays within 0 to 100. Rounding down keeps
  // 99.9 at 99/100 without the completion suffix; 120 shows as 100/100 with it, and -3 as 0/100.
  float value = player->sameOriginFusionValue;
  // Not-a-number counts as no progress.
  int progress = value >= 100 ? 100 : value > 0 ? static_cast<int>(std::floor(value)) : 0;
  text += "\n融合进度：" + std::to_string(progress) + "/100";
  if (progress == 100) text += " (已完成进化)";
  return text;
}

void TalentUIManager::CreateTalentItem(const TalentData& talent) {
  if (!talentItemTemplate) {
    engine::Log::Error("天赋UI模板未设置！");
    return;
  }
  engine::GameObject* entry = engine::Instantiate(talentItemTemplate, talentContentParent.get());
  if (!entry) return;
  entry->name = "Talent_" + std::to_string(talent.id) + "_" + talent.TalentName;

  if (engine::Text* name = engine::TextAt(entry, "Talent/TalentName")) {
    name->SetText(talent.TalentName);
  } else {
    engine::Log::Error("天赋" + talent.TalentName + "未找到TalentName文本组件");
  }
  if (engine::Text* level = engine::TextAt(entry, "Talent/TalentLevel")) {
    level->SetText("Lv." + talent.TalentLevel);
  } else {
    engine::Log::Error("天赋" + talent.TalentName + "未找到TalentLevel文本组件");
  }
  if (engine::Text* effect = engine::TextAt(entry, "Talenteffect/TalenteffectText")) {
    effect->SetText(DescriptionOf(talent, currentPlayer()));
  } else {
    engine::Log::Error("天赋" + talent.TalentName + "未找到TalenteffectText文本组件");
  }

  engine::GameObject* header = entry->FindChild("Talent");
  engine::Button* button = header ? header->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  // The click handler keeps a reference and looks the entry up on each click, doing nothing if the
  // entry or its effect child is gone.
  engine::Ref<engine::GameObject> entryRef(entry);
  button->AddListener(
      [entryRef] {
        engine::GameObject* self = entryRef.get();
        engine::GameObject* effect = self ? self->FindChild("Talenteffect") : nullptr;
        if (effect) effect->SetActive(!effect->activeSelf());
      },
      this);
}

void TalentUIManager::UpdateTalentUI() {
  auto* screen = engine::SceneManager::FindObjectOfType<TalentUIManager>();
  if (!screen) {
    engine::Log::Error("场景中未找到TalentUIManager实例！");
    return;
  }
  screen->StartRoutine(screen->WaitForPlayerAndRefresh());
}

engine::Routine TalentUIManager::WaitForPlayerAndRefresh() {
  co_await engine::WaitUntil{[] { return running::Existing() != nullptr; }};
  engine::Log::Info("Running单例已初始化");
  co_await engine::WaitUntil{[] {
    running* state = running::Existing();
    return state && state->player;
  }};
  engine::Log::Info("玩家实例已初始化");
  // The run can end during this pause, so the state is fetched and tested again afterwards instead
  // of being carried across the wait.
  co_await engine::WaitForSeconds{0.1};
  running* state = running::Existing();
  if (!state || !state->player) {
    engine::Log::Error("最终仍未获取到玩家实例！");
    co_return;
  }
  TakePlayer();
  RefreshTalentUI();
}

}  // namespace game
