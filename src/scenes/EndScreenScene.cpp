#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/shell/EndScreenUI.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

// After a defeat: the run is over, and the button leads back to the start menu.
void BuildEndScreenScene() {
  using namespace engine;
  GameObject* background = ui::Background("Background", kBackground);
  ui::Label(background, "Title", {360, 140, 1200, 160}, "你倒下了", 100, HAlign::Center);
  ui::Label(background, "EndText", {460, 320, 1000, 60}, "这段旅程到此结束", 34, HAlign::Center)->color = kDim;
  // What ended the run, newest line last.
  Text* cause = ui::Label(background, "EndCauseText", {260, 420, 1400, 380}, "", 30, HAlign::Center);
  cause->valign = VAlign::Middle;
  cause->wrap = true;
  Button* back = ui::MakeButton(background, "BackToMenuButton", {760, 860, 400, 100}, "返回主菜单", 40);
  auto* ui = GameObject::Create("EndScreen", background)->AddComponent<game::EndScreenUI>();
  ui->backToMenuButton = Ref<Button>(back);
  ui->causeText = Ref<Text>(cause);
}

}  // namespace scenes
