/*
 * Builds one entry object per passive in the manager's list under PassiveUIRoot and fills it from
 * the record. Awake claims instance_ and ties RefreshPassiveUI to two events, and Start draws the
 * first list. A rebuild removes what builtEntries_ holds, then fills it again together with
 * _passiveUIItems, the id lookup that EntryOf and UpdateSinglePassiveUI use. A tap only shows or
 * hides the effect panel and leaves the passive's data alone.
 */
#include "game/passive/PassiveUIManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/running.h"
#include "game/passive/PassiveManager.h"

namespace game {

PassiveUIManager* PassiveUIManager::Instance() { return instance_.get(); }

void PassiveUIManager::Awake() {
  PassiveUIManager* current = instance_.get();
  // A second screen leaves before subscribing, so only the registered one reacts to the events.
  if (current && current != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  PassiveManager::passivesChanged().Subscribe(this, [this] { RefreshPassiveUI(); });
  running::OnPlayerEvolved().Subscribe(this, [this] { RefreshPassiveUI(); });
}

void PassiveUIManager::Start() { RefreshPassiveUI(); }

engine::GameObject* PassiveUIManager::EntryOf(int passiveID) const {
  auto it = _passiveUIItems.find(passiveID);
  return it == _passiveUIItems.end() ? nullptr : it->second.get();
}

void PassiveUIManager::RefreshPassiveUI() {
  engine::GameObject* root = PassiveUIRoot.get();
  // Both fields are reported before the return, so one run names both gaps; the entries already
  // shown stay.
  if (!root) engine::Log::Error("PassiveUIRoot 未赋值！");
  if (!PassiveItemTemplate) engine::Log::Error("PassiveItemTemplate 未赋值！");
  if (!root || !PassiveItemTemplate) return;

  for (const auto& entry : builtEntries_)
    if (engine::GameObject* object = entry.get()) engine::Destroy(object);
  builtEntries_.clear();
  // Must be emptied with the objects: try_emplace below would otherwise keep the old entry of a
  // returning id.
  _passiveUIItems.clear();

  PassiveManager* manager = PassiveManager::Instance();
  // A copy: building entries never changes the list, and the copy keeps that a local fact.
  std::vector<PlayerPassiveData> passives;
  // Without a manager the copy stays empty, and the rebuild just clears the list.
  if (manager) passives = manager->PlayerPassives;
  engine::Log::Info("待生成的被动数量：" + std::to_string(passives.size()));

  for (const PlayerPassiveData& passive : passives) {
    const std::string id = std::to_string(passive.PassiveID);
    engine::GameObject* entry = engine::Instantiate(PassiveItemTemplate, root);
    if (!entry) continue;
    entry->name = "Passive_" + id;
    // Recorded before the parts are looked up, so an entry with missing parts is still removed by
    // the next rebuild.
    builtEntries_.emplace_back(entry);

    if (engine::Text* name = engine::TextAt(entry, "passive/passiveName")) {
      name->SetText(passive.PassiveName);
      engine::Log::Info("被动" + id + " - 名称赋值成功：" + name->text());
    } else {
      engine::Log::Error("被动" + id + " - 未找到passiveName文本组件（路径：passive/passiveName）");
    }
    if (engine::Text* level = engine::TextAt(entry, "passive/passiveLevel")) {
      level->SetText("Lv." + passive.GetLevelDisplayText());
      engine::Log::Info("被动" + id + " - 等级赋值成功：" + level->text());
    } else {
      engine::Log::Error("被动" + id + " - 未找到passiveLevel文本组件（路径：passive/passiveLevel）");
    }
    engine::GameObject* panel = entry->FindChild("passiveeffect");
    if (panel) {
      panel->SetActive(false);
    } else {
      engine::Log::Error("被动" + id + " - 未找到passiveeffect面板（路径：passiveeffect）");
    }
    if (engine::Text* effect = engine::TextAt(entry, "passiveeffect/passiveeffectText")) {
      effect->SetText(passive.CurrentEffect);
      engine::Log::Info("被动" + id + " - 效果文本赋值成功：" + effect->text());
    } else {
      engine::Log::Error("被动" + id + " - 未找到passiveeffectText文本组件（路径：passiveeffect/passiveeffectText）");
    }

    // A button on the "passive" child is preferred; the entry's own button is the fallback.
    engine::GameObject* target = entry->FindChild("passive");
    engine::Button* button = target ? target->GetComponent<engine::Button>() : nullptr;
    if (!button) button = entry->GetComponent<engine::Button>();
    if (button && panel) {
      // The toggle has to be the sole listener, as a second one would undo it within the same tap.
      button->RemoveAllListeners();
      // The handler runs long after this loop, so it asks the Ref whether the panel still exists.
      engine::Ref<engine::GameObject> panelRef(panel);
      button->AddListener(
          [panelRef, id] {
            engine::GameObject* shown = panelRef.get();
            if (!shown) return;
            shown->SetActive(!shown->activeSelf());
            engine::Log::Info("被动" + id + " - 效果面板状态切换为：" + (shown->activeSelf() ? "True" : "False"));
          },
          this);
    } else {
      engine::Log::Error("被动" + id + " - 按钮或效果面板未找到，无法绑定点击事件");
    }
    // The first entry of an id wins: with ids 5, 5 two objects are built and EntryOf(5) gives the
    // first.
    _passiveUIItems.try_emplace(passive.PassiveID, entry);
  }
}

// The name and the panel's visibility stay as they are, and a missing text is skipped without a
// log.
void PassiveUIManager::UpdateSinglePassiveUI(int passiveID, const PlayerPassiveData& newData) {
  engine::GameObject* entry = EntryOf(passiveID);
  if (!entry) return;
  if (engine::Text* level = engine::TextAt(entry, "passive/passiveLevel"))
    level->SetText("Lv." + newData.GetLevelDisplayText());
  if (engine::Text* effect = engine::TextAt(entry, "passiveeffect/passiveeffectText"))
    effect->SetText(newData.CurrentEffect);
}

}  // namespace game
