#include "game/home/Functionalarea.h"

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/archive/GameSaveManager.h"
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

// The hour's line names only what it really gave back and took: a full meter gains nothing and is
// not mentioned, nor is hunger the hunger lock kept.
std::string RestMessage(int health, int stamina, int mentalPower, int sanity, int hunger) {
  std::string gains;
  auto gain = [&gains](int amount, const char* what) {
    if (amount <= 0) return;
    if (!gains.empty()) gains += "、 ";
    gains += std::to_string(amount);
    gains += ' ';
    gains += what;
  };
  gain(health, "生命值");
  gain(stamina, "体力");
  gain(mentalPower, "精神力");
  gain(sanity, "精神值");
  std::string message = "休息了一小时";
  if (!gains.empty()) message += "，回复了 " + gains;
  if (hunger > 0) message += "，消耗了 " + std::to_string(hunger) + " 点饥饿值";
  return message;
}

}  // namespace

void Functionalarea::Start() {
  if (engine::GameObject* panel = menu.get()) panel->SetActive(false);
}

void Functionalarea::Update() {
  engine::Time::SetTimeScale(1);
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OpenMenu();
  // The clock, the timed food effects and every timed wait stand still while the menu is open.
  if (IsMenuOpen()) engine::Time::SetTimeScale(0);
  if (engine::Input::GetKeyDown(engine::Key::M)) GoToMap();
}

void Functionalarea::OnDisable() { engine::Time::SetTimeScale(1); }

void Functionalarea::OnDestroy() { engine::Time::SetTimeScale(1); }

void Functionalarea::OpenMenu() {
  engine::GameObject* panel = menu.get();
  if (!panel) return;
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
  for (int minute = 0; minute < 60; ++minute) clock->TimeChange();
  if (running::EndRunIfFallen("你在休息时倒下了...游戏结束")) return;
  const int health = engine::RoundToInt(0.1f * static_cast<float>(player->playermaxhp));
  const int healthGained = ChangeIn(player->playerhp, [&] { player->ModifyHp(health); });
  const int hungerTaken = -ChangeIn(player->playerres, [&] { player->ModifyRes(-hungerCost); });
  const int stamina = engine::Random::Range(7, 11);
  const int mentalPower = engine::Random::Range(7, 11);
  const int sanity = engine::Random::Range(10, 14);
  const int staminaGained = ChangeIn(player->playervit, [&] { player->ModifyVit(stamina); });
  const int mentalPowerGained = ChangeIn(player->playermny, [&] { player->ModifyMny(mentalPower); });
  const int sanityGained = ChangeIn(player->playersan, [&] { player->ModifySan(sanity); });
  run->UpdateUI();
  clock->UpdateUI();
  Tell(RestMessage(healthGained, staminaGained, mentalPowerGained, sanityGained, hungerTaken));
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

}  // namespace game
