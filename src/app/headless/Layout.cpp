#include "app/headless/Layout.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace app {

void LayoutPass() {
  engine::ApplyAllLayouts();
  for (engine::ScrollRect* scroll : engine::SceneManager::FindObjectsOfType<engine::ScrollRect>())
    scroll->ApplyLayout(engine::WorldRectOf(scroll->gameObject()).h);
}

}  // namespace app
