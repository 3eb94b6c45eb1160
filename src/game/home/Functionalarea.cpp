#include "game/home/Functionalarea.h"

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/archive/GameSaveManager.h"
#include "game/archive/GameUIButtons.h"
#include "game/core/Changes.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/home/ExpeditionModule.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {

void Tell(const std::string& message) {
  engine::Log::Info(message);
  single<Information>::Instance()->ShowInformation(message);
}

// The hour's line names each meter's net change over the whole hour, the two drains of its half
// hours included: what came back, then what was used up; a meter that ends where it began (full
// before and after, or hunger the hunger lock kept) is left out.
std::string RestMessage(const MeterWatch& meters) {
  std::string message = "休息了一小时";
  if (const std::string gains = meters.Gains(); !gains.empty()) message += "，回复了 " + gains;
  if (const std::string losses = meters.Losses(); !losses.empty()) message += "，消耗了 " + losses;
  return message;
}

}  // namespace

void Functionalarea::Start() {
  if (engine::GameObject* panel = menu.get()) panel->SetActive(false);
  if (engine::GameObject* panel = confirmPanel.get()) panel->SetActive(false);
}

void Functionalarea::Update() {
  engine::Time::SetTimeScale(1);
  // The back key closes what is on top first: the question, then the menu.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    if (IsConfirmOpen())
      CancelPending();
    else
      OpenMenu();
  }
  // The clock, the timed food effects and every timed wait stand still while the menu is open.
  if (IsMenuOpen()) engine::Time::SetTimeScale(0);
  if (engine::Input::GetKeyDown(engine::Key::M)) GoToMap();
}

void Functionalarea::OnDisable() { engine::Time::SetTimeScale(1); }

void Functionalarea::OnDestroy() { engine::Time::SetTimeScale(1); }

void Functionalarea::OpenMenu() {
  engine::GameObject* panel = menu.get();
  if (!panel) return;
  if (IsConfirmOpen()) CancelPending();
  panel->SetActive(!panel->activeSelf());
  // Takes effect at once, so a wait that runs later in this frame already stands still.
  engine::Time::SetTimeScale(panel->activeSelf() ? 0.0f : 1.0f);
}

bool Functionalarea::IsMenuOpen() const {
  const engine::GameObject* panel = menu.get();
  return panel && panel->activeSelf();
}

void Functionalarea::Rest() {
  // No hour passes while an encounter or an event waits, nor beside a search under way.
  if (ExpeditionModule::RefuseWhileBusy("你正在战斗中，无法休息！")) return;
  sceneont* clock = engine::SceneManager::FindObjectOfType<sceneont>();
  if (!clock) {
    engine::Log::Error("未找到场景时间管理器 sceneont 实例！");
    return;
  }
  running* run = single<running>::Instance();
  playerattributes* player = run ? run->player.get() : nullptr;
  if (!player) {
    engine::Log::Error("未找到玩家实例！");
    return;
  }
  // Rest brings back no one who has fallen: a player without health ends the run.
  if (running::EndRunIfFallen()) return;
  const int hungerCost = engine::RoundToInt(0.03f * static_cast<float>(player->playermaxres));
  if (player->playerres < hungerCost) {
    Tell("饿着肚子无法休息！");
    return;
  }
  playerattributes& p = *player;
  MeterWatch meters;
  meters.Watch("生命值", p.playerhp);
  meters.Watch("体力", p.playervit);
  meters.Watch("精神力", p.playermny);
  meters.Watch("精神值", p.playersan);
  meters.Watch("饥饿值", p.playerres);
  for (int minute = 0; minute < 60; ++minute) clock->TimeChange();
  if (running::EndRunIfFallen("你在休息时倒下了...游戏结束")) return;
  p.ModifyHp(engine::RoundToInt(0.1f * static_cast<float>(p.playermaxhp)));
  p.ModifyRes(-hungerCost);
  const int stamina = engine::Random::Range(7, 11);
  const int mentalPower = engine::Random::Range(7, 11);
  const int sanity = engine::Random::Range(10, 14);
  p.ModifyVit(stamina);
  p.ModifyMny(mentalPower);
  p.ModifySan(sanity);
  run->UpdateUI();
  clock->UpdateUI();
  Tell(RestMessage(meters));
}

void Functionalarea::GoToPage(const char* scene) {
  // An open event or encounter is settled on the home page; leaving would skip it.
  if (!ExpeditionModule::CanLeaveHome()) return;
  engine::SceneManager::LoadScene(scene);
}

void Functionalarea::GoToMap() { GoToPage("Map Page"); }
void Functionalarea::GoToBackpack() { GoToPage("Backpack Page"); }
void Functionalarea::GoToSkill() { GoToPage("Skills Page"); }
void Functionalarea::GoToPersonal() { GoToPage("PersonalPanel"); }
// No enemy is handed over here: the battle takes whatever the hand-over slot holds and refuses
// to start without one.
void Functionalarea::GoToBattle() { GoToPage("Battle Page"); }

void Functionalarea::ExitGame() { GameSaveManager::Instance()->ExitToStartMenu(); }

void Functionalarea::SaveGame() {
  if (GameSaveManager::Instance()->SaveGame()) sceneont::Instance()->MarkSaved();
}

std::string Functionalarea::UnsavedProgressText() {
  const sceneont* clock = single<sceneont>::Existing();
  if (!clock || !clock->HasSaveMark()) return "本局还没有保存过：从开局到现在的全部进度都将丢失。";
  const int minutes = clock->MinutesSinceSave();
  if (minutes == 0) return "上次保存之后游戏时间没有流逝，但此后的改动（物品、属性等）仍将丢失。";
  std::string text = "上次保存之后的 ";
  if (minutes >= 60) {
    text += std::to_string(minutes / 60);
    text += " 小时";
  }
  if (minutes % 60 != 0) {
    if (minutes >= 60) text += ' ';
    text += std::to_string(minutes % 60);
    text += " 分钟";
  }
  text += "（游戏时间）的进度都将丢失。";
  return text;
}

void Functionalarea::AskLoadGame() {
  // Without a save nothing can be lost: the load only says there is none.
  if (!GameSaveManager::Instance()->HasSaveFile()) {
    LoadGame();
    return;
  }
  Ask(Pending::Load);
}

void Functionalarea::AskExitToMenu() { Ask(Pending::Exit); }

void Functionalarea::LoadGame() {
  GameUIButtons* buttons = gameObject()->GetComponent<GameUIButtons>();
  if (!buttons) buttons = gameObject()->AddComponent<GameUIButtons>();
  buttons->OnLoadGameClick();
}

void Functionalarea::Ask(Pending what) {
  engine::GameObject* panel = confirmPanel.get();
  if (!panel) {  // a menu without the question goes ahead as it always did
    pending = what;
    ConfirmPending();
    return;
  }
  pending = what;
  const bool exit = what == Pending::Exit;
  if (engine::Text* text = confirmText.get())
    text->SetText(std::string(exit ? "返回主菜单？" : "读取存档？") + "\n" + UnsavedProgressText());
  if (engine::GameObject* button = saveFirstButton.get()) button->SetActive(exit);
  if (engine::Text* label = confirmButtonLabel.get()) label->SetText(exit ? "不保存返回" : "读取存档");
  panel->SetActive(true);
  SetMenuInteractable(false);
}

// The question stands over the menu: the menu's buttons take no taps until it is answered.
void Functionalarea::SetMenuInteractable(bool interactable) {
  engine::GameObject* panel = menu.get();
  auto* group = panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
  if (group) group->interactable = interactable;
}

void Functionalarea::ConfirmPending() {
  const Pending what = pending;
  CancelPending();
  if (what == Pending::Load) LoadGame();
  if (what == Pending::Exit) ExitGame();
}

void Functionalarea::SaveThenExit() {
  if (pending != Pending::Exit) return;
  // A save that failed says so in the log; the run then stays, so nothing is lost either.
  if (!GameSaveManager::Instance()->SaveGame()) {
    CancelPending();
    return;
  }
  pending = Pending::None;
  ExitGame();
}

void Functionalarea::CancelPending() {
  pending = Pending::None;
  if (engine::GameObject* panel = confirmPanel.get()) panel->SetActive(false);
  SetMenuInteractable(true);
}

bool Functionalarea::IsConfirmOpen() const {
  const engine::GameObject* panel = confirmPanel.get();
  return panel && panel->activeSelf();
}

}  // namespace game
