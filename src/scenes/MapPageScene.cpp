/*
 * Lays out the world map page: region buttons on the left, a panel of sub-area buttons for each
 * region, two refusal tips and the window that confirms a move. One manager object carries two
 * components that receive these widgets: map gets the button and panel pairs, while Switchposition
 * gets the buttons, tips, window and loaded regions. The region data is handed over last, because
 * the layout loop still reads it.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/core/sceneont.h"
#include "game/map/Switchposition.h"
#include "game/map/WorldMap.h"
#include "game/map/map.h"
#include "scenes/BackButtonUi.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Rect;

std::string Join(const std::vector<std::string>& names, const char* separator) {
  std::string out;
  // The separator goes in only once out has text, so "A" and "B" give "A、B" and an empty list
  // gives an empty string.
  for (const std::string& name : names) out += (out.empty() ? "" : separator) + name;
  return out;
}

// The result points into the table RegionLinks() returns, so it is good only as long as that table
// lives; nullptr means the region has no entry.
const std::vector<std::string>* NeighboursOf(const std::string& region) {
  for (const auto& [name, neighbours] : game::Switchposition::RegionLinks())
    if (name == region) return &neighbours;
  return nullptr;
}

// A tip under the region panel: shown by a refused move, then faded out.
engine::GameObject* Tip(const std::string& name, const std::string& text) {
  engine::GameObject* panel = engine::ui::Panel(nullptr, name, {620, 730, 1240, 110}, Color::Rgb(0x5A2A2A, 0.96f));
  engine::ui::Label(panel, name + "Text", {24, 0, 1192, 110}, text, 34, engine::HAlign::Center)->valign =
      engine::VAlign::Middle;
  panel->AddComponent<engine::CanvasGroup>();
  return panel;
}

}  // namespace

void BuildMapPageScene() {
  engine::ui::Background("Background");
  engine::ui::Label(nullptr, "MapTitle", {60, 36, 600, 80}, "世界地图", 48)->color = kAccent;
  // The place is read once, while the page is built; the label keeps that text unless something
  // else sets it.
  const game::sceneont* clock = game::sceneont::Instance();
  engine::ui::Label(nullptr, "CurrentPlaceText", {660, 48, 940, 60},
                    "当前位置：" + clock->Location + "·" + clock->Environment, 32)
      ->color = kDim;

  engine::GameObject* manager = engine::GameObject::Create("MapManager");
  game::map* regionPanels = manager->AddComponent<game::map>();
  game::Switchposition* travel = manager->AddComponent<game::Switchposition>();

  // Regions down the left, the chosen region's sub-areas on the right.
  std::vector<game::WorldMap::Region> world;
  // If loading yields nothing, world stays empty and the page is still built, with an empty region
  // list.
  if (auto regions = game::WorldMap::Load()) world = std::move(*regions);
  engine::GameObject* list = engine::ui::Panel(nullptr, "RegionList", {60, 140, 520, 900}, kPanel);
  float y = 20;
  for (const game::WorldMap::Region& region : world) {
    engine::Button* regionButton =
        engine::ui::MakeButton(list, "RegionButton_" + region.Region, {20, y, 480, 84}, region.Region);
    // 84 of button plus a gap of 12. Nine rows fit the 900 high list: the ninth ends at 20 + 8 *
    // 96 + 84 = 872.
    y += 96;
    // Every region's panel takes the same rectangle, so they overlap and one at a time is meant to
    // be seen.
    engine::GameObject* panel =
        engine::ui::Panel(nullptr, "RegionPanel_" + region.Region, {620, 140, 1240, 560}, kPanel);
    engine::ui::Label(panel, "RegionTitle_" + region.Region, {32, 20, 1176, 60}, region.Region, 40)->color = kAccent;
    const std::vector<std::string>* neighbours = NeighboursOf(region.Region);
    // A region without an entry reads "无"; one with an empty neighbour list gets nothing after the
    // colon.
    engine::ui::Label(panel, "RegionNeighbours_" + region.Region, {32, 88, 1176, 48},
                      "相邻区域：" + (neighbours ? Join(*neighbours, "、") : std::string("无")), 28)
        ->color = kDim;
    for (size_t i = 0; i < region.SubAreas.size(); ++i) {
      // Two columns, filled row by row: i = 3 lands at x = 632, top = 320. A third row would end
      // at 590, past the panel's 560.
      float x = 32 + static_cast<float>(i % 2) * 600;
      float top = 170 + static_cast<float>(i / 2) * 150;
      const std::string& area = region.SubAreas[i];
      // One flat list across all regions, in the order of world: after a region with three areas,
      // the next region's first button has index 3.
      travel->environmentButtons.push_back(
          engine::ui::MakeButton(panel, "AreaButton_" + area, {x, top, 576, 120}, area));
    }
    regionPanels->buttonPanelPairs.push_back({regionButton, panel});
    // Pushed once per region, so index i here matches world[i] and buttonPanelPairs[i].
    travel->mapButtons.push_back(regionButton);
  }
  travel->world = std::move(world);

  travel->restrictionTipPanel = Tip("RestrictionTipPanel", "无法从当前区域直接前往那里！");
  travel->resourceWarningPanel = Tip("ResourceWarningPanel", "饥饿值或精神值不足，无法出发！");

  // The confirmation of a move, above everything else.
  // The question, then what the way costs and what it needs.
  engine::GameObject* window = engine::ui::Panel(nullptr, "ConfirmationWindow", {460, 280, 1000, 460}, kOverPage);
  engine::Text* question =
      engine::ui::Label(window, "LocationinformationText", {40, 32, 920, 120}, "", 36, engine::HAlign::Center);
  question->valign = engine::VAlign::Middle;
  engine::Text* cost = engine::ui::Label(window, "TravelCostText", {40, 160, 920, 120}, "", 28, engine::HAlign::Center);
  cost->valign = engine::VAlign::Middle;
  cost->color = kDim;
  engine::Button* confirm = engine::ui::MakeButton(window, "ConfirmButton", {160, 320, 300, 100}, "确定");
  engine::Button* cancel = engine::ui::MakeButton(window, "CancelButton", {540, 320, 300, 100}, "取消");
  // The listeners hold a Ref and test it on each tap, so a tap does nothing once the component is
  // gone.
  engine::Ref<game::Switchposition> travelRef = travel;
  confirm->AddListener([travelRef] {
    if (auto* t = travelRef.get()) t->Confirmtogo();
  });
  cancel->AddListener([travelRef] {
    if (auto* t = travelRef.get()) t->Canceldeparture();
  });
  travel->ConfirmationWindow = window;
  travel->LocationinformationText = question;
  travel->travelCostText = cost;

  AddBackButton(nullptr);
}

}  // namespace scenes
