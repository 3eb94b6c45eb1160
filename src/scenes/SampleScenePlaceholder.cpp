#include "engine/ui/Ui.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

// An empty home page until SampleScene.cpp builds it; the build leaves this file out as soon as
// that file exists.
void BuildSampleScene() { engine::ui::Background("Background"); }

}  // namespace scenes
