#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/content/TableChecks.h"
#include "game/core/Resolution.h"
#include "game/shell/StoreGateManager.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

// The first scene: the store login gate in front of the title screen. It also carries the camera
// that keeps the picture at 16:9 for the whole run. The data tables are checked here, once a run,
// so that a slip in a table is told before anything uses it.
void BuildStoreGateScene() {
  using namespace engine;
  game::TableChecks::RunOnce();
  GameObject::Create("Main Camera")->AddComponent<game::Resolution>();
  GameObject* background = ui::Background("Background", kBackground);
  ui::Label(background, "Title", {360, 260, 1200, 180}, "异界求生", 120, HAlign::Center);
  Text* hint = ui::Label(background, "GateHint", {160, 500, 1600, 60}, "请登录账号后进入游戏", 34, HAlign::Center);
  hint->color = kDim;
  auto* gate = GameObject::Create("StoreGate", background)->AddComponent<game::StoreGateManager>();
  gate->hintText = hint;
  Ref<game::StoreGateManager> gateRef(gate);
  ui::MakeButton(background, "LoginButton", {760, 620, 400, 100}, "登录", 40)->AddListener([gateRef] {
    if (gateRef) gateRef->OnTapLoginButtonClick();
  });
}

}  // namespace scenes
