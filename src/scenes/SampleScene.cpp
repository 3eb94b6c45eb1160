#include "engine/ui/Ui.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/home/ExplorationModule.h"
#include "game/passive/PassiveManager.h"
#include "game/personal/TitleManager.h"
#include "scenes/ExplorationUi.h"
#include "scenes/HomeActionsUi.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

namespace {

using engine::Color;
using engine::HAlign;
using engine::Rect;

void BuildStatsPanel() {
  engine::GameObject* panel = engine::ui::Panel(nullptr, "StatsPanel", {24, 24, 560, 1032}, kPanel);
  engine::ui::Label(panel, "StatsHeader", {28, 16, 504, 44}, "角色", 28)->color = kHeader;
  // Who the character is.
  LineLabel(panel, "title", {28, 68, 504, 44}, 30, kAccent);
  LineLabel(panel, "name", {28, 116, 504, 44});
  LineLabel(panel, "race", {28, 164, 504, 44});
  LineLabel(panel, "level", {28, 212, 504, 44});
  LineLabel(panel, "exp", {28, 260, 504, 44});
  engine::ui::Panel(panel, "StatsDivider", {28, 316, 504, 2}, kDivider);
  // Resources, then combat values.
  const char* resources[] = {"hp", "vit", "mny", "res", "san"};
  float y = 336;
  for (const char* name : resources) {
    LineLabel(panel, name, {28, y, 504, 48});
    y += 58;
  }
  engine::ui::Panel(panel, "CombatDivider", {28, y + 4, 504, 2}, kDivider);
  y += 24;
  const char* combat[] = {"atk", "def", "spd", "cri", "dmg"};
  for (const char* name : combat) {
    LineLabel(panel, name, {28, y, 504, 48});
    y += 58;
  }
}

void BuildClockPanel() {
  engine::GameObject* panel = engine::ui::Panel(nullptr, "ClockPanel", kClockArea, kPanel);
  LineLabel(panel, "daytime", {28, 20, 220, 84}, 64, kAccent);
  LineLabel(panel, "ymd", {268, 20, 620, 44}, 32);
  LineLabel(panel, "era", {268, 66, 200, 40}, 26, kDim);
  LineLabel(panel, "season", {468, 66, 140, 40}, 26, kDim);
  LineLabel(panel, "weather", {908, 20, 170, 44}, 30);
  LineLabel(panel, "sunmoon", {1088, 20, 176, 44}, 30);
  LineLabel(panel, "visibility", {908, 66, 356, 40}, 26, kDim);
  LineLabel(panel, "location", {28, 128, 600, 48}, 30);
  LineLabel(panel, "environment", {648, 128, 616, 48}, 30);
}

void BuildMessageLog() {
  engine::GameObject* panel = engine::ui::Panel(nullptr, "MessagePanel", {608, 264, 1288, 544}, kPanel);
  engine::ui::Label(panel, "MessageHeader", {28, 12, 600, 40}, "消息", 28)->color = kHeader;
  engine::GameObject* view = engine::ui::Panel(panel, "MessageScroll", {20, 60, 1248, 468}, kLogView);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->stickToBottom = true;
  // The log text is the scroll view's content: its height is the height of the wrapped text.
  engine::GameObject* content = engine::ui::Node(view, "ExploreInformation", {16, 8, 1216, 0});
  auto* text = content->AddComponent<engine::Text>();
  text->fontSize = 26;
  text->wrap = true;
  text->color = kBodyText;
  scroll->content = content;
}

// The panel of the home page's eight action buttons; returns the area that holds them.
engine::GameObject* BuildActionArea() {
  engine::GameObject* panel = engine::ui::Panel(nullptr, "ActionPanel", kActionArea, kPanel);
  return engine::ui::Node(panel, "ActionButtons", {20, 16, 1248, 192});
}

}  // namespace

void BuildSampleScene() {
  engine::ui::Background("Background", Color::Rgb(0x111418));
  BuildStatsPanel();
  BuildClockPanel();
  BuildMessageLog();
  engine::GameObject* actionButtons = BuildActionArea();
  // Exploring and gathering with their event panel and encounter buttons, which stand in place of
  // the action buttons while shown; then the action buttons and the menu, which is drawn above
  // everything else.
  ExplorationUi exploration = AddExplorationUi(nullptr);
  exploration.exploration->actionButtons = actionButtons;
  HomeActionsUi actions = AddHomeActionsUi(actionButtons);
  BindExploreButton(actions.exploreButton, exploration);
  BindGatherButton(actions.gatherButton, exploration);
  // The passive manager comes with the home scene, so it is there before the first battle; it then
  // survives loads, and a copy made by a later visit goes away by itself.
  engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
  // The run's persistent state: found or created, kept across loads.
  game::running::Instance();
  game::sceneont::Instance();
  game::Information::Instance();
}

}  // namespace scenes
