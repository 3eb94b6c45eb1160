#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Prefab.h"
#include "game/passive/PlayerPassiveData.h"

namespace game {

// The passive list: one entry per owned passive with its name, its level and an effect text that
// a tap shows or hides. The first screen created registers itself as Instance (a later one
// destroys its own object); it rebuilds when it starts, whenever the passive manager announces a
// change and after an evolution. Lives with its page.
class PassiveUIManager : public engine::Component {
 public:
  // The registered screen, or null.
  static PassiveUIManager* Instance();

  // Set by the scene builder. An entry holds "passive" (the tap target, with the texts
  // passiveName and passiveLevel) and "passiveeffect" (a panel with the text passiveeffectText).
  engine::Ref<engine::GameObject> PassiveUIRoot;
  engine::Prefab PassiveItemTemplate;

  void RefreshPassiveUI();
  // Rewrites one entry's level and effect texts; nothing when the id has no entry.
  void UpdateSinglePassiveUI(int passiveID, const PlayerPassiveData& newData);

  // The entry listed for an id, or null.
  engine::GameObject* EntryOf(int passiveID) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static inline engine::Ref<PassiveUIManager> instance_;

  std::map<int, engine::Ref<engine::GameObject>> _passiveUIItems;
  // Every entry built by the last rebuild, a repeated id's second entry included, so that the
  // next rebuild takes them all away.
  std::vector<engine::Ref<engine::GameObject>> builtEntries_;
};

}  // namespace game
