#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"
#include "scenes/SceneBuilders.h"

namespace scenes {
namespace {

// Stands where the store login gate goes: for now it passes straight on to the title screen.
class PassToTitle : public engine::Component {
 protected:
  void Start() override { engine::SceneManager::LoadScene("Start interface"); }
};

}  // namespace

void BuildStoreGateScene() {
  engine::GameObject* background = engine::ui::Background("Background");
  engine::GameObject::Create("StoreGate", background)->AddComponent<PassToTitle>();
}

}  // namespace scenes
