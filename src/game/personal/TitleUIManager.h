#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/Text.h"
#include "game/personal/TitleData.h"

namespace game {

// The title list of the personal panel: one button per unlocked title, an information panel with
// the chosen title's texts and a button to wear it. The latest one created is Instance; it
// rebuilds when the title manager announces a change. Lives with its page.
class TitleUIManager : public engine::Component {
 public:
  static inline engine::Ref<TitleUIManager> Instance;

  // Set by the scene builder.
  engine::Ref<engine::GameObject> titleButtonParent;
  engine::Prefab titleButtonTemplate;  // a button with a text child
  engine::Ref<engine::GameObject> titleInfoPanel;
  engine::Ref<engine::Text> titleNameText, titleIntroText, titleAttrText;
  engine::Ref<engine::Button> equipTitleBtn;

  void RefreshTitleButtonList();
  void OnTitleButtonClick(const TitleData& title);
  void OnEquipTitleBtnClick();
  void CloseTitlePanel();

  const TitleData* selectedTitle() const { return selectedTitle_ ? &*selectedTitle_ : nullptr; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::optional<TitleData> selectedTitle_;
};

}  // namespace game
