#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The map page's region panels: each region button opens its panel of sub-areas and hides the
// one shown before. Escape leaves the page. Lives as long as one visit of "Map Page".
class map : public engine::Component {
 public:
  struct ButtonPanelPair {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> panel;
  };

  std::vector<ButtonPanelPair> buttonPanelPairs;
  // The panel shown, or none.
  engine::Ref<engine::GameObject> currentPanel;

  void SwitchPanel(engine::GameObject* targetPanel);
  void HideAllPanels();
  // Back to the home scene.
  void quitmap();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
