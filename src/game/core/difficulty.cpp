#include "game/core/difficulty.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void difficulty::Awake() {
  single::Awake();
  if (!IsRegistered()) return;
  engine::Log::Info("difficulty 单例已创建");
  // Zero means no level was set yet; a level already chosen is kept.
  if (Difficulty == 0) Difficulty = 1;
  if (engine::GameObject* panel = tipPanel.get()) panel->SetActive(false);
}

void difficulty::life() {
  Difficulty = 1;
  engine::SceneManager::LoadScene("Character formation");
}

void difficulty::BackToTitle() { engine::SceneManager::LoadScene("Start interface"); }

void difficulty::civilization() {
  Difficulty = 2;
  ShowTip();
}

void difficulty::chaos() {
  Difficulty = 3;
  ShowTip();
}

void difficulty::ShowTip() {
  engine::GameObject* panel = tipPanel.get();
  if (!panel) {
    engine::Log::Error("提示面板未赋值！");
    return;
  }
  // A second click during a fade restarts it; otherwise two routines would both write the alpha.
  if (IsRunning(fadeRoutine)) StopRoutine(fadeRoutine);
  panel->SetActive(true);
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  if (!group) group = panel->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(1);
  fadeRoutine = StartRoutine(FadeTip());
}

engine::Routine difficulty::FadeTip() {
  co_await engine::WaitForSeconds{displayTime};
  // The scene may have changed during the wait: the panel then is gone.
  auto panelGroup = [this]() -> engine::CanvasGroup* {
    engine::GameObject* panel = tipPanel.get();
    return panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
  };
  engine::CanvasGroup* group = panelGroup();
  if (!group) co_return;
  const float startAlpha = group->alpha;
  float elapsed = 0;
  // The fade counts from the frame that shows the tip at its start alpha: the frame the wait
  // ended in took the whole wait (the window sleeps through it), none of which is fade time.
  while (elapsed < fadeDuration) {
    co_await engine::NextFrame{};
    group = panelGroup();
    if (!group) co_return;
    elapsed += engine::Time::deltaTime();
    group->SetAlpha(startAlpha * (1 - std::clamp(elapsed / fadeDuration, 0.0f, 1.0f)));
  }
  if ((group = panelGroup())) {
    group->SetAlpha(0);
    tipPanel->SetActive(false);
  }
  fadeRoutine = {};
}

}  // namespace game
