#include "engine/ui/Ui.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

// An empty page until its screen is built.
void BuildBattlePageScene() { engine::ui::Background("Background"); }

}  // namespace scenes
