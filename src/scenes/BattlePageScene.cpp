#include "engine/ui/Ui.h"
#include "game/battle/BattleManager.h"
#include "game/battle/SkillButton.h"
#include "scenes/PotionPanelUi.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {

namespace {

using engine::Color;
using engine::HAlign;
using engine::Rect;

constexpr Color kHp = Color::Rgb(0xC0392B);
constexpr Color kVit = Color::Rgb(0x27AE60);
constexpr Color kMny = Color::Rgb(0x2E86C1);

// The side panels share one layout: who, then the three resources with their bars, then the
// combat values, then the status list.
struct SidePanel {
  engine::Text *name, *race, *level, *hp, *vit, *mny, *atk, *def, *spd, *buffs;
  engine::Slider *hpBar, *vitBar, *mnyBar;
};

SidePanel BuildSidePanel(const std::string& prefix, Rect rect, const char* header) {
  SidePanel side{};
  engine::GameObject* panel = engine::ui::Panel(nullptr, prefix + "Panel", rect, kPanel);
  engine::ui::Label(panel, prefix + "Header", {24, 12, 300, 40}, header, 26)->color = kHeader;
  float w = rect.w - 48;
  side.name = LineLabel(panel, (prefix + "NameText").c_str(), {24, 56, w, 48}, 36, kAccent);
  side.race = LineLabel(panel, (prefix + "RaceText").c_str(), {24, 108, w * 0.6f, 40}, 28, kDim);
  if (prefix == "Player")
    side.level = LineLabel(panel, "PlayerLevelText", {24 + w * 0.6f, 108, w * 0.4f, 40}, 28, kDim);
  // The player's values are bare numbers, so its panel names them in labels of their own; the
  // enemy's texts name themselves.
  bool captions = prefix == "Player";
  int captionCount = 0;
  auto caption = [&](const char* text, Rect rect) {
    if (!captions) return;
    LineLabel(panel, (prefix + "Caption" + std::to_string(++captionCount)).c_str(), rect, 26, kDim)->SetText(text);
  };
  float lead = captions ? 96 : 0;
  float y = 160;
  auto resource = [&](const char* what, const char* name, engine::Text*& text, engine::Slider*& bar, Color color) {
    caption(name, {24, y, lead, 36});
    text = LineLabel(panel, (prefix + what + "Text").c_str(), {24 + lead, y, w - lead, 36}, 26);
    bar = engine::ui::Bar(panel, prefix + what + "Slider", {24, y + 40, w, 18}, color);
    y += 76;
  };
  resource("Hp", "生命", side.hp, side.hpBar, kHp);
  resource("Vit", "体力", side.vit, side.vitBar, kVit);
  resource("Mny", "精神力", side.mny, side.mnyBar, kMny);
  float third = w / 3;
  float small = captions ? 64 : 0;
  auto value = [&](const char* what, const char* name, float x) {
    caption(name, {x, y, small, 40});
    return LineLabel(panel, (prefix + what + "Text").c_str(), {x + small, y, third - small, 40}, 26);
  };
  side.atk = value("Atk", "攻击", 24);
  side.def = value("Def", "防御", 24 + third);
  side.spd = value("Spd", "速度", 24 + 2 * third);
  y += 52;
  side.buffs = engine::ui::Label(panel, prefix + "BuffText", {24, y, w, rect.h - y - 16}, "状态：", 24);
  side.buffs->color = kDim;
  return side;
}

// One skill entry: the skill's name on the button, and above it the information panel with the
// skill's description, shown by a long press.
engine::GameObject* BuildSkillButtonTemplate(engine::GameObject* parent) {
  engine::Button* button = engine::ui::MakeButton(parent, "SkillButtonTemplate", {0, 0, 250, 110}, "", 30);
  engine::GameObject* root = button->gameObject();
  root->AddComponent<engine::PointerEvents>();
  engine::ui::Label(root, "SkillName", {8, 8, 234, 94}, "", 30, HAlign::Center)->wrap = true;
  engine::GameObject* info = engine::ui::Panel(root, "InfoPanel", {0, -250, 360, 236}, kInfo);
  engine::Text* effect = engine::ui::Label(info, "Skilleffect", {14, 12, 332, 212}, "", 24);
  effect->wrap = true;
  root->AddComponent<game::SkillButton>();
  return root;
}

}  // namespace

// The battle screen, on the 1920 x 1080 canvas: the player's panel on the left, the enemy's on the
// right, the round, field and battle log in the middle, the skill row and the escape button at
// the bottom (with the potion button's place beside the escape button).
void BuildBattlePageScene() {
  engine::ui::Background("Background");
  engine::GameObject* controllerObject = engine::GameObject::Create("BattleManager");
  auto* bm = controllerObject->AddComponent<game::BattleManager>();

  SidePanel me = BuildSidePanel("Player", {24, 24, 560, 660}, "你");
  SidePanel foe = BuildSidePanel("Enemy", kEnemyPanelArea, "敌人");
  bm->playerNameText = me.name;
  bm->playerRaceText = me.race;
  bm->playerLevelText = me.level;
  bm->playerHpText = me.hp;
  bm->playerAtkText = me.atk;
  bm->playerDefText = me.def;
  bm->playerVitText = me.vit;
  bm->playerMnyText = me.mny;
  bm->playerSpdText = me.spd;
  bm->playerBuffText = me.buffs;
  bm->playerHpSlider = me.hpBar;
  bm->playerVitSlider = me.vitBar;
  bm->playerMnySlider = me.mnyBar;
  bm->enemyNameText = foe.name;
  bm->enemyRaceText = foe.race;
  bm->enemyHpText = foe.hp;
  bm->enemyAtkText = foe.atk;
  bm->enemyDefText = foe.def;
  bm->enemyVitText = foe.vit;
  bm->enemyMnyText = foe.mny;
  bm->enemySpdText = foe.spd;
  bm->enemyBuffText = foe.buffs;
  bm->enemyHpSlider = foe.hpBar;
  bm->enemyVitSlider = foe.vitBar;
  bm->enemyMnySlider = foe.mnyBar;

  engine::GameObject* middle = engine::ui::Panel(nullptr, "BattleInfoPanel", {608, 24, 704, 660}, kPanel);
  bm->roundNumberText = LineLabel(middle, "RoundNumberText", {24, 12, 300, 48}, 32, kAccent);
  bm->fieldNameText = LineLabel(middle, "FieldNameText", {340, 12, 340, 48}, 28, kDim);
  bm->fieldNameText->SetText("领域：无");
  engine::GameObject* view = engine::ui::Panel(middle, "BattleInfoScrollView", {16, 72, 672, 572}, kLogView);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->stickToBottom = true;
  // The log text is the scroll view's content: its height is the height of the wrapped text.
  engine::GameObject* content = engine::ui::Node(view, "BattleInfoText", {14, 8, 644, 0});
  auto* log = content->AddComponent<engine::Text>();
  log->fontSize = 24;
  log->wrap = true;
  log->color = kBodyText;
  scroll->content = content;
  bm->battleInfoText = log;
  bm->battleInfoScrollView = scroll;

  engine::GameObject* actions = engine::ui::Panel(nullptr, "ActionPanel", {24, 708, 1872, 348}, kPanel);
  engine::ui::Label(actions, "SkillHeader", {24, 12, 800, 40}, "技能（长按查看说明）", 26)->color = kHeader;
  engine::GameObject* skills = engine::ui::Node(actions, "SkillButtonContainer", {24, 96, 1320, 120});
  auto* row = skills->AddComponent<engine::LayoutGroup>();
  row->kind = engine::LayoutGroup::Kind::Horizontal;
  row->spacing = 16;
  row->padding = 0;
  row->fitContent = false;
  bm->skillButtonContainer = skills;
  bm->skillButtonTemplate = engine::Prefab(BuildSkillButtonTemplate);
  bm->escapeButton = engine::ui::MakeButton(actions, "EscapeButton", {1424, 96, 420, 110}, "逃跑", 34);
  // The potion button and its panel.
  engine::ui::Node(actions, "PotionButtonArea", {1424, 222, 420, 110});
  AddPotionPanel(nullptr, bm);
}

}  // namespace scenes
