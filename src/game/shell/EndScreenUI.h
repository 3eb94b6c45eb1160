#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The end screen after a defeat: its button leaves the ended run for the start menu through the
// save game's exit, which tears the run down, and so does the back key (Escape). Under the title
// it names what ended the run.
class EndScreenUI : public engine::Component {
 public:
  engine::Ref<engine::Button> backToMenuButton;
  // The message lines that ended the run, one a line (empty when the run left none).
  engine::Ref<engine::Text> causeText;

  void OnBackToMenuClick();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
