#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/Text.h"
#include "game/backpack/ItemStorage.h"

namespace game {

class BattleManager;

// The battle screen's potion panel: the main button opens the list of potions in the backpack,
// choosing one shows what it does, the use button drinks it through the battle controller. After
// a potion the main button stays off until the player's next turn. The main button shows what it
// can do: off and saying why after this turn's potion or with no potion left, on otherwise. Escape
// closes the open panel. Lives with the battle scene.
class BattlePotionUIManager : public engine::Component {
 public:
  engine::Ref<engine::Button> potionMainButton;
  engine::Ref<engine::GameObject> potionPanel;
  engine::Ref<engine::GameObject> potionButtonParent;
  engine::Prefab potionButtonTemplate;  // children "NameText" and "QuantityText"
  engine::Ref<engine::GameObject> detailPanel;
  engine::Ref<engine::Text> detailNameText;
  engine::Ref<engine::Text> detailEffectText;
  engine::Ref<engine::Button> useButton;
  engine::Ref<BattleManager> battleManager;
  std::optional<ItemStorage::ItemData> selectedPotion;
  bool isPanelOpen = false;

  void TogglePotionPanel();
  void RefreshPotionList();
  void CreatePotionButton(const ItemStorage::ItemData& potionData, int quantity);
  void OnPotionButtonClicked(const ItemStorage::ItemData& potionData);
  static std::string GetPotionEffectDescription(const ItemStorage::ItemData& data);
  void OnUseButtonClicked();
  void ClosePanel();
  void DisableMainButton();
  void OnTurnStart();
  // Why the panel cannot open now ("本回合已用" / "没有药剂"), or empty when it can.
  std::string ClosedReason() const;
  // Puts the main button in the state that matches what it can do, its label saying why it is off.
  void RefreshMainButton();
  // The same for the use button of the chosen potion: off, saying why, when it would do nothing.
  void RefreshUseButton();

  static constexpr const char* kMainLabel = "药剂";
  static constexpr const char* kUseLabel = "使用";

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
