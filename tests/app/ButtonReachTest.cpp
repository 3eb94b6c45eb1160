// Every button a page shows takes a tap at its drawn centre through the pointer the window uses, and
// no two of them share a spot: a button laid over another (a slip that puts one button on another's
// place) would take the other's taps, or lose its own.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/Pointer.h"
#include "app/headless/Runner.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/backpack/ItemStorage.h"
#include "game/home/ExplorationModule.h"
#include "support/CaseName.h"
#include "support/RunnerFixture.h"

namespace {

struct PageCase {
  std::string label;
  std::string script;  // reaches the page in the state to look at
  // Sets up what the page lists (items), before the script; may be empty.
  std::function<void()> before;
  // Opens what no script command reaches (an event), after the script; may be empty.
  std::function<void()> open;
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.label; }

struct ShownButton {
  engine::Button* button;
  engine::Rect rect;  // as drawn: cut to the scroll views it lies in
  std::string path;
};

std::string PathOf(const engine::GameObject* object) {
  std::string path = object->name;
  for (const engine::GameObject* o = object->parent(); o; o = o->parent()) path = o->name + "/" + path;
  return path;
}

bool Intersect(const engine::Rect& a, const engine::Rect& b, engine::Rect* out) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  if (out) *out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The buttons that take a tap now, each with the part of it that is drawn (a scroll view shows
// only what lies inside it); a button scrolled wholly out of sight is not drawn.
void Collect(engine::GameObject* object, engine::Rect clip, bool clipped, std::vector<ShownButton>& out) {
  if (object->IsDestroyed() || !object->activeSelf()) return;
  engine::Rect rect = engine::WorldRectOf(object);
  if (auto* button = object->GetComponent<engine::Button>(); button && button->CanClick()) {
    engine::Rect drawn = rect;
    if (!clipped || Intersect(rect, clip, &drawn)) out.push_back({button, drawn, PathOf(object)});
  }
  if (object->GetComponent<engine::ScrollRect>()) {
    engine::Rect inner = rect;
    if (clipped && !Intersect(rect, clip, &inner)) return;
    clip = inner;
    clipped = true;
  }
  for (auto& child : object->children()) Collect(child.get(), clip, clipped, out);
}

bool IsAncestor(const engine::GameObject* maybe, const engine::GameObject* of) {
  for (const engine::GameObject* o = of->parent(); o; o = o->parent())
    if (o == maybe) return true;
  return false;
}

using ButtonReach = testsupport::RunnerTest<PageCase>;

TEST_P(ButtonReach, EveryShownButtonTakesATapAtItsCentreAndNoneOverlaps) {
  if (GetParam().before) GetParam().before();
  ASSERT_NO_FATAL_FAILURE(Run(GetParam().script));
  if (GetParam().open) GetParam().open();
  runner->Frames(2);
  std::vector<ShownButton> buttons;
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) Collect(root, {}, false, buttons);
  ASSERT_FALSE(buttons.empty()) << runner->Dump();

  for (const ShownButton& b : buttons) {
    const float cx = b.rect.x + b.rect.w / 2, cy = b.rect.y + b.rect.h / 2;
    app::Hit hit = app::HitTest(cx, cy);
    EXPECT_EQ(hit.button, b.button) << b.path << " at (" << cx << ", " << cy << ") gives its tap to "
                                    << (hit.target ? PathOf(hit.target) : std::string("nothing"));
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const engine::GameObject* a = buttons[i].button->gameObject();
      const engine::GameObject* b = buttons[j].button->gameObject();
      if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
      EXPECT_FALSE(Intersect(buttons[i].rect, buttons[j].rect, nullptr))
          << buttons[i].path << " and " << buttons[j].path << " overlap";
    }
}

const char* kHome = "scene SampleScene\nframes 2";

void OpenEvent() {
  auto* module = engine::SceneManager::FindObjectOfType<game::ExplorationModule>();
  ASSERT_NE(module, nullptr);
  module->StartRoutine(module->TriggerEvent(module->GetCurrentEnvironment(), module->GetCurrentSeason()));
}

void OpenEncounter() {
  auto* module = engine::SceneManager::FindObjectOfType<game::ExplorationModule>();
  ASSERT_NE(module, nullptr);
  module->StartRoutine(module->EncounterEnemy());
}

void GiveItems() {
  game::ItemStorage* store = game::ItemStorage::Instance();
  store->AddItem(store->GetItemDataById(90126), 2);  // a potion
  store->AddItem(store->GetItemDataById(90001), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ButtonReach,
    ::testing::Values(
        PageCase{"StoreGate", "frames 2", {}, {}}, PageCase{"StartInterface", "scene Start interface", {}, {}},
        PageCase{"DifficultySelection", "scene DifficultySelection", {}, {}},
        PageCase{"CharacterFormation", "scene Character formation", {}, {}}, PageCase{"Home", kHome, {}, {}},
        PageCase{"HomeMenu", std::string(kHome) + "\nclick MenuButton", {}, {}},
        PageCase{"HomeMenuQuestion", std::string(kHome) + "\nclick MenuButton\nclick ExitButton", {}, {}},
        PageCase{"HomeEvent", kHome, {}, OpenEvent}, PageCase{"HomeEncounter", kHome, {}, OpenEncounter},
        PageCase{"Map", "scene SampleScene\nscene Map Page", {}, {}},
        PageCase{"MapRegion", "scene SampleScene\nscene Map Page\nclick RegionButton_维瑟瑞亚中部", {}, {}},
        PageCase{"MapConfirmation",
                 "scene SampleScene\nscene Map Page\nclick RegionButton_维瑟瑞亚中部\nclick AreaButton_翠风草原",
                 {},
                 {}},
        PageCase{
            "Backpack", "scene SampleScene\nscene Backpack Page\nframes 2\nclick ItemButton_90001_野莓", GiveItems, {}},
        PageCase{"Skills", "scene SampleScene\nscene Skills Page\nframes 2", {}, {}},
        PageCase{"Personal", "scene SampleScene\nscene PersonalPanel\nframes 2", {}, {}},
        PageCase{"Battle", "enemy 灰背狼\nscene Battle Page\nwait 3", {}, {}},
        PageCase{"BattlePotions", "enemy 灰背狼\nscene Battle Page\nwait 3\nclick PotionMainButton", GiveItems, {}},
        PageCase{"EndScreen", "scene End screen", {}, {}}),
    testsupport::ByLabel());

}  // namespace
