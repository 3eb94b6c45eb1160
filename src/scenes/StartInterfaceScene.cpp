#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

// The title screen: the game's name and the start and quit buttons.
void BuildStartInterfaceScene() {
  using namespace engine;
  GameObject* background = ui::Background("Background", Color::Rgb(0x14171C));
  ui::Label(background, "Title", {360, 260, 1200, 180}, "异界求生", 120, HAlign::Center);
  ui::MakeButton(background, "StartButton", {760, 580, 400, 100}, "开始游戏", 40)->AddListener([] {
    SceneManager::LoadScene("DifficultySelection");
  });
  ui::MakeButton(background, "QuitButton", {760, 720, 400, 100}, "退出游戏", 40)->AddListener([] {
    Application::Quit();
  });
}

}  // namespace scenes
