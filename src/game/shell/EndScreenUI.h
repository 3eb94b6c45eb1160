#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The end screen after a defeat: its button leaves the ended run for the start menu through the
// save game's exit, which tears the run down.
class EndScreenUI : public engine::Component {
 public:
  engine::Ref<engine::Button> backToMenuButton;

  void OnBackToMenuClick();

 protected:
  void Start() override;
};

}  // namespace game
