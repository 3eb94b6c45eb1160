#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/archive/GameSaveManager.h"
#include "game/archive/GameUIButtons.h"
#include "game/core/Resolution.h"
#include "game/shell/GameSDKManager.h"
#include "game/shell/quit.h"
#include "game/shell/start.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

// The title screen: the game's name, start, new game, load and quit, and a line that tells the
// player why a load did not work.
void BuildStartInterfaceScene() {
  using namespace engine;
  GameObject* background = ui::Background("Background", kBackground);
  ui::Label(background, "Title", {360, 200, 1200, 180}, "异界求生", 120, HAlign::Center);
  GameObject* menu = GameObject::Create("StartMenu", background);
  Ref<game::start> starter(menu->AddComponent<game::start>());
  Ref<game::quit> quitter(menu->AddComponent<game::quit>());
  Ref<game::GameUIButtons> buttons(menu->AddComponent<game::GameUIButtons>());
  Text* message = ui::Label(background, "MessageText", {360, 950, 1200, 60}, "", 30, HAlign::Center);
  message->color = kAccent;
  // A login the gate could not keep on this device is told here once more.
  message->SetText(game::GameSDKManager::Instance().TakeLoginNotice());
  Ref<Text> messageRef(message);

  // A run whose character cannot be rolled is not started: the line says why.
  auto refused = [messageRef] {
    std::string why = game::start::NewRunRefusal();
    if (!why.empty() && messageRef) messageRef->SetText(why);
    return !why.empty();
  };
  ui::MakeButton(background, "StartButton", {760, 460, 400, 100}, "开始游戏", 40)->AddListener([starter, refused] {
    if (starter && !refused()) starter->Startgame();
  });
  ui::MakeButton(background, "NewGameButton", {760, 580, 400, 100}, "新游戏", 40)->AddListener([buttons, refused] {
    if (buttons && !refused()) buttons->OnNewGameClick();
  });
  ui::MakeButton(background, "LoadGameButton", {760, 700, 400, 100}, "读取存档", 40)
      ->AddListener([buttons, messageRef] {
        if (!buttons) return;
        buttons->OnLoadGameClick();
        if (messageRef) messageRef->SetText(game::GameSaveManager::Instance()->LastMessage());
      });
  ui::MakeButton(background, "QuitButton", {760, 820, 400, 100}, "退出游戏", 40)->AddListener([quitter] {
    if (quitter) quitter->quitgame();
  });
}

}  // namespace scenes
