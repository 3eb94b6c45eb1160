#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/shell/BackKey.h"
#include "game/shell/CharacterFormationBootstrapper.h"
#include "scenes/SceneBuilders.h"
#include "scenes/StartingItemsUi.h"
#include "scenes/Theme.h"

namespace scenes {

// Naming the new character: the run state rolls it when the scene comes up, the player types a
// name and confirms, and the home scene opens. The new run's starting items come with it. The back
// key returns to the choice of era.
void BuildCharacterFormationScene() {
  using namespace engine;
  GameObject* background = ui::Background("Background", kBackground);
  ui::Label(background, "Title", {360, 180, 1200, 140}, "角色创建", 80, HAlign::Center);
  ui::Label(background, "NamePrompt", {560, 400, 800, 60}, "为你的角色取一个名字", 34, HAlign::Center)->color = kDim;
  InputField* input = ui::Input(background, "NameInput", {610, 480, 700, 90}, "请输入角色名");
  input->characterLimit = 12;
  auto* bootstrapper =
      GameObject::Create("CharacterFormation", background)->AddComponent<game::CharacterFormationBootstrapper>();
  bootstrapper->nameInput = Ref<InputField>(input);
  Ref<game::CharacterFormationBootstrapper> bootRef(bootstrapper);
  ui::MakeButton(background, "ConfirmNameButton", {760, 620, 400, 100}, "确认", 40)->AddListener([bootRef] {
    if (bootRef) bootRef->OnConfirmNameButtonClick();
  });
  GameObject::Create("BackKey", background)->AddComponent<game::BackKey>()->onBack =
      game::CharacterFormationBootstrapper::Back;
  AddStartingItems();
}

}  // namespace scenes
