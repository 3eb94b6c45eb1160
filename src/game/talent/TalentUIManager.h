#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Prefab.h"
#include "game/talent/TalentData.h"

namespace game {

class playerattributes;
class running;

// The talent screen: one entry per talent of the player, with its name, level and a description
// that folds open and shut on a tap. Rebuilt when it starts, when the run state announces a new
// player and after an evolution; it only reads the player record. Lives with its page.
class TalentUIManager : public engine::Component {
 public:
  // Set by the scene builder. The template holds "Talent" (a button with the texts TalentName and
  // TalentLevel) and "Talenteffect" (a panel with the text TalenteffectText).
  engine::Prefab talentItemTemplate;
  engine::Ref<engine::GameObject> talentContentParent;

  // The player whose talents are shown, while the run state that owns it lives.
  const playerattributes* currentPlayer() const;

  void OnPlayerReady();
  void RefreshTalentUI();
  void ClearAllTalentUI();
  void CreateTalentItem(const TalentData& talent);
  // Has the screen of the loaded scene wait for the player and refresh.
  static void UpdateTalentUI();

  // The description an entry shows; the fusion talent adds its progress.
  static std::string DescriptionOf(const TalentData& talent, const playerattributes* player);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakePlayer();
  engine::Routine WaitForPlayerAndRefresh();

  engine::Ref<running> runState_;
  const playerattributes* player_ = nullptr;
  uint64_t initializedToken_ = 0;
  uint64_t evolvedToken_ = 0;
};

}  // namespace game
