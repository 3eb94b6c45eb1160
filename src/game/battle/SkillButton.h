#pragma once

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/skill/SkillData.h"

namespace game {

// One skill entry of the battle screen, cloned per carried skill by the battle controller. It
// tells a tap from a long press by its own pointer-down and pointer-up: a release within half a
// second selects the skill, a press held for half a second shows the entry's information panel
// instead, until the press ends. Lives as long as the battle screen's skill list.
class SkillButton : public engine::Component {
 public:
  using SelectCallback = std::function<void(std::shared_ptr<SkillData>)>;

  engine::Ref<engine::Text> skillNameText;
  engine::Ref<engine::Text> skillEffectText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> infoPanel;
  std::shared_ptr<SkillData> skill;
  SelectCallback onSkillSelected;
  bool isPointerDown = false;
  double pressTime = 0;
  engine::RoutineHandle longPressRoutine;
  static constexpr float longPressDuration = 0.5f;
  bool isLongPressTriggered = false;

  void Initialize(std::shared_ptr<SkillData> skillData, SelectCallback onSelected);
  void OnPointerDown();
  void OnPointerUp();
  void OnButtonClick();
  void ShowInfoPanel();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Fills the unset references from the children and hooks the pointer events, once.
  void Bind();
  engine::Routine LongPressCheck();
  bool bound_ = false;
};

}  // namespace game
