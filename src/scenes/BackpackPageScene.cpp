/*
 * Builds the backpack page in code: it creates the labels, panels and buttons, then hands pointers
 * to them to three components that do the work. BackpackUIManager gets the item list and the
 * detail panel, BackpackButton the actions and the discard question, CraftingUIManager the recipe
 * panel. Rows are not built here; the managers get templates for them. Taps travel from a button's
 * listener through a Ref to the component, so a listener whose component is gone does nothing.
 * Panels are filled before they are hidden.
 */
#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/backpack/BackpackButton.h"
#include "game/backpack/BackpackUIManager.h"
#include "game/backpack/CraftingRecipeButton.h"
#include "game/backpack/CraftingUIManager.h"
#include "scenes/BackButtonUi.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
namespace ui = engine::ui;

// One item button of the list: the name on the left, the count on the right.
GameObject* ItemButtonTemplate(GameObject* parent) {
  engine::Button* button = ui::MakeButton(parent, "ItemButton", {0, 0, 740, 80}, "", 30);
  GameObject* object = button->gameObject();
  // The button's own caption is removed because two separate labels take its place. This template
  // adds no component, unlike the recipe one.
  if (GameObject* plain = object->FindChild("Text")) engine::Destroy(plain);
  ui::Label(object, "NameText", {24, 0, 520, 80}, "", 32)->valign = engine::VAlign::Middle;
  engine::Text* count = ui::Label(object, "QuantityText", {540, 0, 176, 80}, "", 30, engine::HAlign::Right);
  count->valign = engine::VAlign::Middle;
  count->color = kDim;
  return object;
}

GameObject* RecipeButtonTemplate(GameObject* parent) {
  engine::Button* button = ui::MakeButton(parent, "RecipeButton", {0, 0, 460, 70}, "", 30);
  // Put on the template so that each row made from it brings its own recipe component; the
  // button's built-in caption is kept here.
  button->gameObject()->AddComponent<game::CraftingRecipeButton>();
  return button->gameObject();
}

}  // namespace

// The backpack: the owned items on the left, the chosen item's details and actions in the
// middle, the crafting panel on the right (opened with "制作").
void BuildBackpackPageScene() {
  ui::Background("Background");
  ui::Label(nullptr, "BackpackTitle", {60, 40, 200, 80}, "背包", 48)->color = kAccent;
  // The clock runs on this page too: its time and date, and the two meters it drains, under the
  // names the home page gives them.
  LineLabel(nullptr, "daytime", {300, 40, 180, 84}, 56, kAccent);
  LineLabel(nullptr, "ymd", {500, 36, 560, 44}, 30);
  LineLabel(nullptr, "res", {500, 84, 270, 40}, 28, kDim);
  LineLabel(nullptr, "san", {790, 84, 270, 40}, 28, kDim);

  // An object of its own, apart from the panels, so hiding a panel does not switch off the
  // components that control it.
  GameObject* manager = GameObject::Create("BackpackManager");
  auto* list = manager->AddComponent<game::BackpackUIManager>();
  auto* actions = manager->AddComponent<game::BackpackButton>();
  // Listeners hold this Ref instead of the raw pointer and ask it again on each tap.
  Ref<game::BackpackButton> actionsRef(actions);

  list->buttonParent = ui::ScrollView(nullptr, "ItemList", {60, 150, 760, 880});
  // The template is passed as a function wrapped in a Prefab, so this call places no row in the
  // list itself.
  list->itemButtonTemplate = engine::Prefab(ItemButtonTemplate);

  // The chosen item.
  GameObject* info = ui::Panel(nullptr, "BackpackInformation", {860, 150, 460, 880}, kPanel);
  // The manager receives the panel as well as its texts, which start out empty and are its to
  // fill.
  list->backpackInformationPanel = info;
  list->itemNameText = ui::Label(info, "ItemNameText", {24, 24, 412, 60}, "", 38);
  list->itemNameText->color = kAccent;
  list->itemInformationText = ui::Label(info, "ItemInformationText", {24, 100, 412, 300}, "", 28);
  list->itemEffectText = ui::Label(info, "ItemEffectText", {24, 420, 412, 200}, "", 28);
  list->itemEffectText->color = kDim;
  // The helper captures by reference, which is fine as it is used only within this function. The
  // listener inside must copy the Ref and the member pointer, because it outlives the call. A tap
  // on "UseButton" thus ends in UseItem on the component.
  auto bind = [&](const char* name, engine::Rect rect, const char* label, void (game::BackpackButton::*action)()) {
    ui::MakeButton(info, name, rect, label, 30)->AddListener([actionsRef, action] {
      if (game::BackpackButton* b = actionsRef.get()) (b->*action)();
    });
  };
  bind("UseButton", {24, 660, 200, 80}, "使用", &game::BackpackButton::UseItem);
  bind("DiscardButton", {236, 660, 200, 80}, "丢弃", &game::BackpackButton::DiscardItem);
  // Bound to the asking step, not to the discarding itself, which hangs on the confirm button
  // further down.
  bind("DiscardAllButton", {24, 760, 200, 80}, "全部丢弃", &game::BackpackButton::AskDiscardAll);
  bind("CloseInfoButton", {236, 760, 200, 80}, "关闭", &game::BackpackButton::ClearSelectedItem);
  // Starts hidden, as no item has been chosen when the page opens.
  info->SetActive(false);

  // The crafting panel; its component sits on the panel, so showing it rebuilds the list.
  GameObject* crafting = ui::Panel(nullptr, "CraftingPanel", {1360, 150, 520, 880}, kPanel);
  auto* craftingUi = crafting->AddComponent<game::CraftingUIManager>();
  // The component gets its own object as the panel. This function does not set the panel's
  // visibility, unlike that of the detail panel and the question.
  craftingUi->craftingPanel = crafting;
  ui::Label(crafting, "CraftingTitle", {20, 16, 300, 50}, "制作", 36)->color = kAccent;
  craftingUi->closeButton = ui::MakeButton(crafting, "CloseCraftingButton", {360, 12, 140, 60}, "关闭", 28);
  craftingUi->recipeButtonParent = ui::ScrollView(crafting, "RecipeList", {20, 80, 480, 380});
  craftingUi->recipeButtonTemplate = engine::Prefab(RecipeButtonTemplate);
  // Lies over nearly the same area as the recipe list, so the notice appears where the rows would
  // be.
  craftingUi->emptyListText = ui::Label(crafting, "NoRecipeText", {28, 88, 464, 370}, "", 24);
  craftingUi->emptyListText->color = kDim;
  craftingUi->emptyListText->valign = engine::VAlign::Top;
  // A child of the crafting panel, with positions relative to it; it sits below the list, which
  // ends at 80 + 380 = 460.
  GameObject* detail = ui::Panel(crafting, "CraftingDetail", {20, 480, 480, 380}, kDetail);
  craftingUi->detailPanel = detail;
  craftingUi->selectedRecipeNameText = ui::Label(detail, "RecipeNameText", {16, 12, 448, 50}, "", 32);
  craftingUi->selectedRecipeDescriptionText = ui::Label(detail, "RecipeDescriptionText", {16, 66, 448, 100}, "", 24);
  craftingUi->selectedRecipeMaterialsText = ui::Label(detail, "RecipeMaterialsText", {16, 170, 448, 124}, "", 24);
  craftingUi->craftButton = ui::MakeButton(detail, "CraftButton", {140, 300, 200, 66}, "制作", 30);
  Ref<game::CraftingUIManager> craftingRef(craftingUi);
  // Has no parent panel, so it does not disappear with the crafting panel it opens.
  ui::MakeButton(nullptr, "OpenCraftingButton", {1380, 36, 240, 88}, "制作", 34)->AddListener([craftingRef] {
    if (game::CraftingUIManager* panel = craftingRef.get()) panel->OpenCraftingPanel();
  });

  AddBackButton(nullptr);  // the page's own back key closes the question first

  // The question 全部丢弃 asks first, over the whole page.
  GameObject* ask = ui::Panel(nullptr, "DiscardAllPanel", {0, 0, 1920, 1080}, kOverlay);
  // The box is centred on the 1920 by 1080 page: (1920 - 800) / 2 = 560 and (1080 - 400) / 2 =
  // 340.
  GameObject* box = ui::Panel(ask, "DiscardAllBox", {560, 340, 800, 400}, kOverPage);
  // Left empty here; BackpackButton holds the pointer and can word the question.
  actions->discardAllText = ui::Label(box, "DiscardAllText", {40, 40, 720, 180}, "", 34, engine::HAlign::Center);
  ui::MakeButton(box, "ConfirmDiscardAllButton", {90, 260, 280, 90}, "全部丢弃", 32)->AddListener([actionsRef] {
    if (game::BackpackButton* b = actionsRef.get()) b->ConfirmDiscardAll();
  });
  ui::MakeButton(box, "CancelDiscardAllButton", {430, 260, 280, 90}, "取消", 32)->AddListener([actionsRef] {
    if (game::BackpackButton* b = actionsRef.get()) b->CancelDiscardAll();
  });
  // The component gets the full-page overlay, not the inner box, so showing or hiding it takes the
  // box and both buttons along.
  actions->discardAllPanel = ask;
  ask->SetActive(false);
}

}  // namespace scenes
