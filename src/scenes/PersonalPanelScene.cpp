#include "engine/ui/Ui.h"
#include "game/core/running.h"
#include "game/evolution/EvolutionUIManager.h"
#include "game/passive/PassiveUIManager.h"
#include "game/personal/TitleUIManager.h"
#include "game/personal/ToggleTitle.h"
#include "game/talent/TalentUIManager.h"
#include "scenes/BackButtonUi.h"
#include "scenes/PageUi.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

namespace {

using engine::Color;
using engine::HAlign;
using engine::Rect;

constexpr float kColumnWidth = 880;
constexpr float kTitleListWidth = 520;

// A folding description under an entry's row, hidden until the row is tapped.
void Description(engine::GameObject* entry, const std::string& panelName, const std::string& textName, float w) {
  engine::GameObject* panel = engine::ui::Panel(entry, panelName, {0, 0, w, 180}, kInfo);
  engine::Text* text = engine::ui::Label(panel, textName, {24, 12, w - 48, 156}, "", 26);
  text->valign = engine::VAlign::Top;
  text->color = kBodyText;
  panel->SetActive(false);
}

engine::GameObject* BuildTalentItemTemplate(engine::GameObject* parent) {
  const float w = page::EntryWidth(kColumnWidth);
  engine::GameObject* entry = page::FoldingEntry(parent, "TalentItemTemplate", w);
  page::EntryRow(entry, "Talent", w, "TalentName", "TalentLevel");
  Description(entry, "Talenteffect", "TalenteffectText", w);
  return entry;
}

engine::GameObject* BuildPassiveItemTemplate(engine::GameObject* parent) {
  const float w = page::EntryWidth(kColumnWidth);
  engine::GameObject* entry = page::FoldingEntry(parent, "PassiveItemTemplate", w);
  page::EntryRow(entry, "passive", w, "passiveName", "passiveLevel");
  Description(entry, "passiveeffect", "passiveeffectText", w);
  return entry;
}

engine::GameObject* BuildTitleButtonTemplate(engine::GameObject* parent) {
  return engine::ui::MakeButton(parent, "TitleButtonTemplate", {0, 0, page::EntryWidth(kTitleListWidth), 80}, "", 32)
      ->gameObject();
}

engine::Text* InfoLine(engine::GameObject* parent, const char* name, Rect rect, float size, Color color) {
  engine::Text* label = engine::ui::Label(parent, name, rect, "", size);
  label->valign = engine::VAlign::Top;
  label->color = color;
  return label;
}

// The title panel: the unlocked titles on the left, the chosen title's texts and the wear button
// on the right. Laid over the page, hidden until the title button opens it.
engine::GameObject* BuildTitlePanel(game::ToggleTitle* toggle, game::TitleUIManager* titles) {
  engine::GameObject* overlay = engine::ui::Panel(nullptr, "TitlePanel", {0, 0, 1920, 1080}, kOverlay);
  engine::GameObject* window = engine::ui::Panel(overlay, "TitleWindow", {260, 130, 1400, 820}, kPanel);
  engine::ui::Label(window, "TitleHeader", {32, 16, 600, 60}, "称号", 40)->color = kAccent;
  engine::ui::MakeButton(window, "TitleCloseButton", {1168, 16, 200, 72}, "关闭", 30)
      ->AddListener([toggle] { toggle->ChangeTitle(); }, toggle);
  engine::GameObject* list =
      page::ListColumn(window, "TitleList", {24, 104, kTitleListWidth, 692}, "已解锁称号", "TitleButtonContent");

  engine::GameObject* info = engine::ui::Panel(window, "TitleInfoPanel", {568, 104, 808, 692}, kInfo);
  titles->titleNameText = InfoLine(info, "TitleNameText", {32, 24, 744, 60}, 40, kAccent);
  titles->titleIntroText = InfoLine(info, "TitleIntroText", {32, 104, 744, 250}, 28, kBodyText);
  titles->titleAttrText = InfoLine(info, "TitleAttrText", {32, 370, 744, 170}, 28, kDim);
  titles->equipTitleBtn =
      page::NamedLabelButton(info, "EquipTitleBtn", {32, 572, 360, 96}, "佩戴称号", "EquipTitleBtnText", 34);
  engine::ui::MakeButton(info, "TitleInfoCloseButton", {416, 572, 360, 96}, "收起", 34)
      ->AddListener([titles] { titles->CloseTitlePanel(); }, titles);
  titles->titleButtonParent = list;
  titles->titleButtonTemplate = engine::Prefab(BuildTitleButtonTemplate);
  titles->titleInfoPanel = info;
  return overlay;
}

// The evolution panel: the current race, the two branches and the confirm button. Laid over the
// page, hidden until the evolution entry button opens it.
engine::GameObject* BuildEvolutionPanel() {
  engine::GameObject* overlay = engine::ui::Panel(nullptr, "EvolutionPanel", {0, 0, 1920, 1080}, kOverlay);
  engine::GameObject* window = engine::ui::Panel(overlay, "EvolutionWindow", {360, 150, 1200, 780}, kPanel);
  engine::ui::Label(window, "EvolutionHeader", {40, 16, 600, 64}, "进化", 40)->color = kAccent;
  engine::Button* close = engine::ui::MakeButton(window, "EvolutionCloseButton", {968, 16, 200, 72}, "关闭", 30);
  engine::ui::Label(window, "OriginalRaceHeader", {60, 104, 1080, 40}, "当前种族", 26)->color = kHeader;
  engine::Button* original =
      page::NamedLabelButton(window, "OriginalRaceButton", {60, 150, 1080, 110}, "", "OriginalRaceText", 38);
  // The current race is shown on a button that does nothing; it looks like a row, not an action.
  original->normalColor = kRow;
  original->gameObject()->GetComponent<engine::Image>()->color = kRow;
  engine::ui::Label(window, "BranchHeader", {60, 296, 1080, 40}, "选择进化分支", 26)->color = kHeader;
  engine::Button* first = page::NamedLabelButton(window, "Branch1Button", {60, 342, 510, 140}, "", "Branch1Text", 36);
  engine::Button* second = page::NamedLabelButton(window, "Branch2Button", {630, 342, 510, 140}, "", "Branch2Text", 36);
  engine::Button* confirm =
      page::NamedLabelButton(window, "ConfirmButton", {300, 560, 600, 120}, "未选择分支", "ConfirmButtonText", 36);

  auto* screen = overlay->AddComponent<game::EvolutionUIManager>();
  screen->evolutionPanel = overlay;
  screen->originalRaceButton = original;
  screen->originalRaceText = original->gameObject()->FindChild("OriginalRaceText")->GetComponent<engine::Text>();
  screen->branch1Button = first;
  screen->branch1Text = first->gameObject()->FindChild("Branch1Text")->GetComponent<engine::Text>();
  screen->branch2Button = second;
  screen->branch2Text = second->gameObject()->FindChild("Branch2Text")->GetComponent<engine::Text>();
  screen->confirmButton = confirm;
  screen->confirmButtonText = confirm->gameObject()->FindChild("ConfirmButtonText")->GetComponent<engine::Text>();
  screen->closeButton = close;
  return overlay;
}

}  // namespace

// The personal panel on the 1920 x 1080 canvas: who the character is along the top, the talents
// on the left and the passives on the right; the title panel and the evolution panel open over
// the page from the buttons at the top right.
void BuildPersonalPanelScene() {
  engine::ui::Background("Background");
  page::PageTitle("PersonalTitle", "个人");
  engine::ui::Panel(nullptr, "CharacterStrip", {60, 140, 1800, 64}, kPanel);
  // The run state fills these four stat texts in any scene that has them.
  LineLabel(nullptr, "title", {84, 144, 480, 56}, 30, kAccent);
  LineLabel(nullptr, "name", {584, 144, 420, 56}, 30, kText);
  LineLabel(nullptr, "race", {1024, 144, 460, 56}, 30, kText);
  LineLabel(nullptr, "level", {1504, 144, 340, 56}, 30, kText);

  engine::GameObject* talents =
      page::ListColumn(nullptr, "TalentPanel", {60, 228, kColumnWidth, 812}, "天赋（点击查看说明）", "TalentContent");
  engine::GameObject* passives = page::ListColumn(nullptr, "PassivePanel", {980, 228, kColumnWidth, 812},
                                                  "被动（点击查看效果）", "PassiveContent");

  engine::GameObject* managers = engine::GameObject::Create("PersonalPanelManager");
  auto* toggle = managers->AddComponent<game::ToggleTitle>();
  auto* titles = engine::GameObject::Create("TitleUIManager")->AddComponent<game::TitleUIManager>();
  auto* talentScreen = engine::GameObject::Create("TalentUIManager")->AddComponent<game::TalentUIManager>();
  talentScreen->talentItemTemplate = engine::Prefab(BuildTalentItemTemplate);
  talentScreen->talentContentParent = talents;
  auto* passiveScreen = engine::GameObject::Create("PassiveUIManager")->AddComponent<game::PassiveUIManager>();
  passiveScreen->PassiveItemTemplate = engine::Prefab(BuildPassiveItemTemplate);
  passiveScreen->PassiveUIRoot = passives;

  engine::ui::MakeButton(nullptr, "TitleButton", {1100, 36, 240, 88}, "称号")
      ->AddListener([toggle] { toggle->ChangeTitle(); }, toggle);
  toggle->evolutionEntryButton = engine::ui::MakeButton(nullptr, "EvolutionEntryButton", {1370, 36, 240, 88}, "进化");
  AddBackButton(nullptr);

  // The panels laid over the page come last, so they are drawn on top.
  toggle->title = BuildTitlePanel(toggle, titles);
  toggle->Evolution = BuildEvolutionPanel();

  // The run's state: found or created, kept across loads.
  game::running::Instance();
}

}  // namespace scenes
