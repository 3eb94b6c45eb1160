#include "scenes/HomeActionsUi.h"

#include <functional>

#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ui.h"
#include "game/archive/GameUIButtons.h"
#include "game/home/Functionalarea.h"
#include "scenes/Theme.h"

namespace scenes {

namespace {

using engine::Rect;

template <class C>
void Wire(engine::Button* button, C* component, void (C::*action)()) {
  engine::Ref<C> target = component;
  button->AddListener([target, action] {
    if (C* c = target.get()) (c->*action)();
  });
}

}  // namespace

HomeActionsUi AddHomeActionsUi(engine::GameObject* buttonArea) {
  HomeActionsUi ui;
  engine::GameObject* owner = engine::ui::Node(nullptr, "Functionalarea", {0, 0, 0, 0});
  game::Functionalarea* actions = owner->AddComponent<game::Functionalarea>();
  owner->AddComponent<game::GameUIButtons>();
  ui.actions = actions;

  // Two rows of four: the actions of the place above, the pages and the menu below.
  constexpr float kWidth = 300, kHeight = 88, kGap = 16;
  auto slot = [&](int index) {
    float x = static_cast<float>(index % 4) * (kWidth + kGap);
    float y = static_cast<float>(index / 4) * (kHeight + kGap);
    return Rect{x, y, kWidth, kHeight};
  };
  ui.exploreButton = engine::ui::MakeButton(buttonArea, "ExploreButton", slot(0), "探索")->gameObject();
  ui.gatherButton = engine::ui::MakeButton(buttonArea, "GatherButton", slot(1), "采集")->gameObject();
  Wire(engine::ui::MakeButton(buttonArea, "RestButton", slot(2), "休息"), actions, &game::Functionalarea::Rest);
  Wire(engine::ui::MakeButton(buttonArea, "MapButton", slot(3), "地图"), actions, &game::Functionalarea::GoToMap);
  Wire(engine::ui::MakeButton(buttonArea, "BackpackButton", slot(4), "背包"), actions,
       &game::Functionalarea::GoToBackpack);
  Wire(engine::ui::MakeButton(buttonArea, "SkillsButton", slot(5), "技能"), actions, &game::Functionalarea::GoToSkill);
  Wire(engine::ui::MakeButton(buttonArea, "PersonalButton", slot(6), "个人"), actions,
       &game::Functionalarea::GoToPersonal);
  Wire(engine::ui::MakeButton(buttonArea, "MenuButton", slot(7), "菜单"), actions, &game::Functionalarea::OpenMenu);

  // The menu: over the character's column, clear of the message log (where a save says how it
  // went) and of the action bar (so that the menu button still closes it). The game stands still
  // while it is shown.
  engine::GameObject* menu = engine::ui::Panel(nullptr, "MenuPanel", {24, 240, 560, 600}, kOverPage);
  engine::ui::Label(menu, "MenuTitle", {0, 28, 560, 60}, "菜单", 40, engine::HAlign::Center)->color = kAccent;
  constexpr float kMenuX = 80, kMenuWidth = 400, kMenuHeight = 90;
  Wire(engine::ui::MakeButton(menu, "SaveButton", {kMenuX, 120, kMenuWidth, kMenuHeight}, "保存游戏"), actions,
       &game::Functionalarea::SaveGame);
  Wire(engine::ui::MakeButton(menu, "MenuLoadButton", {kMenuX, 230, kMenuWidth, kMenuHeight}, "读取存档"), actions,
       &game::Functionalarea::AskLoadGame);
  Wire(engine::ui::MakeButton(menu, "ExitButton", {kMenuX, 340, kMenuWidth, kMenuHeight}, "返回主菜单"), actions,
       &game::Functionalarea::AskExitToMenu);
  Wire(engine::ui::MakeButton(menu, "ResumeButton", {kMenuX, 470, kMenuWidth, kMenuHeight}, "继续游戏"), actions,
       &game::Functionalarea::OpenMenu);

  // Asked over the menu before a load or the exit drops what was not saved.
  engine::GameObject* confirm = engine::ui::Panel(nullptr, "MenuConfirmPanel", {24, 240, 560, 600}, kOverPage);
  engine::Text* question = engine::ui::Label(confirm, "MenuConfirmText", {36, 28, 488, 300}, "", 30);
  question->wrap = true;
  engine::Button* saveFirst =
      engine::ui::MakeButton(confirm, "SaveThenExitButton", {kMenuX, 340, kMenuWidth, 72}, "保存并返回", 30);
  engine::Button* goAhead = engine::ui::MakeButton(confirm, "MenuConfirmButton", {kMenuX, 424, kMenuWidth, 72}, "", 30);
  Wire(saveFirst, actions, &game::Functionalarea::SaveThenExit);
  Wire(goAhead, actions, &game::Functionalarea::ConfirmPending);
  Wire(engine::ui::MakeButton(confirm, "MenuCancelButton", {kMenuX, 508, kMenuWidth, 72}, "取消", 30), actions,
       &game::Functionalarea::CancelPending);
  actions->confirmPanel = confirm;
  actions->confirmText = question;
  actions->saveFirstButton = saveFirst->gameObject();
  actions->confirmButtonLabel = goAhead->gameObject()->GetComponentInChildren<engine::Text>(true);
  confirm->SetActive(false);
  actions->menu = menu;
  menu->AddComponent<engine::CanvasGroup>();  // gated while the question above it is asked
  menu->SetActive(false);
  return ui;
}

}  // namespace scenes
