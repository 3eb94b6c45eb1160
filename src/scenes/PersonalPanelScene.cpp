#include "engine/ui/Ui.h"
#include "scenes/BackButtonUi.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

// Only the way back home until the page is built.
void BuildPersonalPanelScene() {
  engine::ui::Background("Background");
  AddBackButton(nullptr);
}

}  // namespace scenes
