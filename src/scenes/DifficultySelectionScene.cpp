#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/core/difficulty.h"
#include "game/shell/BackKey.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Theme.h"

namespace scenes {
namespace {

using engine::Color;
using engine::HAlign;

// Runs a difficulty handler on the one persistent instance, which shows this scene's tip. A
// difficulty that was made before this scene (the load button makes one) keeps its place, and
// the scene's own copy then goes as a duplicate: the buttons must not point at that copy.
void OnDifficulty(const engine::Ref<engine::GameObject>& tip, void (game::difficulty::*handler)()) {
  game::difficulty* chosen = game::single<game::difficulty>::Instance();
  chosen->tipPanel = tip;
  (chosen->*handler)();
}

void EraColumn(engine::GameObject* parent, const char* button, float x, const char* name, const char* description,
               const engine::Ref<engine::GameObject>& tip, void (game::difficulty::*handler)()) {
  engine::ui::MakeButton(parent, button, {x, 420, 440, 120}, name, 44)->AddListener([tip, handler] {
    OnDifficulty(tip, handler);
  });
  engine::ui::Label(parent, std::string(button) + "Text", {x, 560, 440, 160}, description, 28, HAlign::Center)->color =
      kDim;
}

}  // namespace

// The choice of era: only the life era is open; the other two show a tip that fades out. The back
// key returns to the title screen.
void BuildDifficultySelectionScene() {
  using namespace engine;
  GameObject* background = ui::Background("Background", kBackground);
  ui::Label(background, "Title", {360, 160, 1200, 140}, "选择纪元", 80, HAlign::Center);

  GameObject* tip = ui::Panel(background, "TipPanel", {610, 800, 700, 110}, Color::Rgb(0x22262E, 0.94f));
  ui::Label(tip, "TipText", {20, 10, 660, 90}, "该纪元尚未开放，敬请期待", 34, HAlign::Center)->color = kAccent;
  // Hidden until a closed era is chosen. The difficulty that hides it when it is made may be older
  // than the page (the load button makes one), so the page hides its own tip.
  tip->SetActive(false);
  Ref<GameObject> tipRef(tip);

  EraColumn(background, "LifeButton", 170, "生命纪元", "万物初生的时代", tipRef, &game::difficulty::life);
  EraColumn(background, "CivilizationButton", 740, "文明纪元", "尚未开放", tipRef, &game::difficulty::civilization);
  EraColumn(background, "ChaosButton", 1310, "混乱纪元", "尚未开放", tipRef, &game::difficulty::chaos);

  // A root object of its own: the difficulty stays across scene loads, the page does not.
  auto* manager = GameObject::Create("DifficultyManager")->AddComponent<game::difficulty>();
  manager->tipPanel = tipRef;
  GameObject::Create("BackKey", background)->AddComponent<game::BackKey>()->onBack = game::difficulty::BackToTitle;
}

}  // namespace scenes
