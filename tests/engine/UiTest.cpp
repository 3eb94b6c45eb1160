/*
 * Checks the UI toolkit: nested rectangles, clicks, value and text widgets, layouts, scrolling,
 * alpha, prefabs and the dirty mark. The tests build small object trees with the ui helpers, act
 * on the widgets by direct calls instead of real input, and read back rectangles, text or recorded
 * events. Child positions are read only after a layout pass has run. A frame is pumped in just one
 * test, where a destroyed button has to be gone from the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Rect;
namespace ui = engine::ui;

class UiTest : public testsupport::EngineFixture {};

// Compares with gtest's float tolerance, since the edges come out of float arithmetic. EXPECT lets
// all four numbers be checked even when the first is wrong.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

TEST_F(UiTest, RectsNestOnTheReferenceCanvas) {
  GameObject* background = ui::Background("bg");
  ExpectRect(engine::WorldRectOf(background), 0, 0, 1920, 1080);
  GameObject* panel = ui::Panel(background, "panel", {100, 50, 800, 600});
  ExpectRect(panel->rect()->WorldRect(), 100, 50, 800, 600);
  GameObject* inset = GameObject::Create("inset", panel);
  // The insets are left, top, right and bottom. Inside the panel at 100, 50 sized 800 by 600 that
  // gives x 100 + 10, y 50 + 20, width 800 - 10 - 30 = 760 and height 600 - 20 - 40 = 540.
  inset->AddComponent<engine::RectTransform>()->Stretch(10, 20, 30, 40);
  ExpectRect(engine::WorldRectOf(inset), 110, 70, 760, 540);
  GameObject* plain = GameObject::Create("plain", inset);  // no rect of its own: covers its parent
  ExpectRect(engine::WorldRectOf(plain), 110, 70, 760, 540);

  auto* half = GameObject::Create("half", panel)->AddComponent<engine::RectTransform>();
  // Anchors are fractions of the parent. From 0.5 to 1 across an 800 wide panel starts at 100 +
  // 400 = 500 and is 400 wide; 0 to 0.5 down starts at the panel's own y of 50 and is 300 high.
  half->anchorMin = {0.5f, 0};
  half->anchorMax = {1, 0.5f};
  ExpectRect(half->WorldRect(), 500, 50, 400, 300);
  EXPECT_TRUE(panel->rect()->WorldRect().Contains(100, 50));
  EXPECT_FALSE(panel->rect()->WorldRect().Contains(900, 50)) << "the right edge is outside";
}

TEST_F(UiTest, ButtonsClickOnlyWhenActiveEnabledAndInteractable) {
  GameObject* panel = ui::Panel(nullptr, "panel", {0, 0, 400, 400});
  engine::Button* button = ui::MakeButton(panel, "OkButton", {10, 10, 200, 60}, "确定");
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  EXPECT_EQ(button->Label(), "确定");
  EXPECT_TRUE(button->Click());

  // Each blocking state is undone before the next is set, so a refused click has a single cause.
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(button->DumpText(), "确定 (disabled)");
  button->SetInteractable(true);

  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  button->SetEnabled(true);

  panel->SetActive(false);
  EXPECT_FALSE(button->Click());
  panel->SetActive(true);

  // The group sits on the panel, not on the button, so this shows that a parent's group governs
  // the buttons below it.
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(button->Click());
  group->interactable = true;
  group->blocksRaycasts = false;
  EXPECT_FALSE(button->CanClick());
  group->blocksRaycasts = true;

  EXPECT_TRUE(button->Click());
  // Only the first and the last click reached the listener; a refused click returns false and runs
  // nothing.
  EXPECT_EQ(clicks, 2);
  engine::Destroy(button->gameObject());
  EXPECT_FALSE(button->Click()) << "a button being destroyed takes no taps";
}

TEST_F(UiTest, ButtonListenersWithAnOwnerEndWithIt) {
  engine::Button* button = ui::MakeButton(nullptr, "b", {0, 0, 100, 40}, "");
  GameObject* listener = GameObject::Create("listener");
  int heard = 0;
  // The second argument ties the listener to an owner. Once the owner is destroyed the next click
  // skips it, with no frame in between, so heard stays at 1.
  button->AddListener([&] { ++heard; }, listener);
  button->Click();
  engine::Destroy(listener);
  button->Click();
  EXPECT_EQ(heard, 1);
  button->AddListener([&] { engine::Destroy(button->gameObject()); });  // a listener may destroy its button
  button->AddListener([&] { ++heard; });
  // The first live listener destroys the button, yet the one added after it still runs within the
  // same click, taking heard from 1 to 2.
  button->Click();
  EXPECT_EQ(heard, 2);
  Engine::Frame(0.1f);
  EXPECT_EQ(engine::SceneManager::Find("b"), nullptr);
}

TEST_F(UiTest, TogglesAndSliders) {
  engine::Toggle* toggle = ui::MakeToggle(nullptr, "t", {0, 0, 300, 40}, "音效");
  std::vector<bool> changes;
  toggle->onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(toggle->Click());
  toggle->SetIsOn(true);  // no change: no event
  // The second argument set to false changes the state without raising the event, which is why the
  // recorded changes hold just the one true from the click.
  toggle->SetIsOn(false, false);
  toggle->interactable = false;
  EXPECT_FALSE(toggle->Click());
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  EXPECT_FALSE(toggle->isOn());

  engine::Slider* bar = ui::Bar(nullptr, "hp", {0, 0, 300, 20}, engine::Color::Rgb(0xFF0000));
  bar->maxValue = 200;
  struct Case {
    float set, value, normalized;
  };
  // Values are held within 0 and maxValue: 50 of 200 reads as 0.25, 250 stops at 200, and -5 stops
  // at 0. NaN needs a case of its own because comparisons with it are false, so an ordinary range
  // check can let it through.
  for (const Case& c : std::vector<Case>{{50, 50, 0.25f}, {250, 200, 1}, {-5, 0, 0}, {NAN, 0, 0}}) {
    bar->SetValue(c.set);
    EXPECT_FLOAT_EQ(bar->value(), c.value) << c.set;
    EXPECT_FLOAT_EQ(bar->normalizedValue(), c.normalized) << c.set;
  }
  bar->maxValue = 0;  // an empty range reads as an empty bar
  EXPECT_EQ(bar->normalizedValue(), 0);
  bar->maxValue = 10;
  bar->SetValue(5);
  EXPECT_EQ(bar->DumpText(), "5/10");
}

TEST_F(UiTest, InputFieldsCountCharactersAndStayValidUtf8) {
  engine::InputField* field = ui::Input(nullptr, "NameInput", {0, 0, 400, 60}, "输入名字");
  std::vector<std::string> changes;
  field->onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
  // The limit counts characters, not bytes: the first two typed take six bytes but use only two of
  // the four places.
  field->characterLimit = 4;
  field->Append("勇者");
  field->Append("ab");
  field->Append("c");  // over the limit: dropped
  EXPECT_EQ(field->text(), "勇者ab");
  field->Backspace();
  field->Backspace();
  field->Backspace();
  EXPECT_EQ(field->text(), "勇") << "backspace takes a whole character";
  field->SetText("一二三四五六");
  EXPECT_EQ(field->text(), "一二三四");
  EXPECT_EQ(engine::Utf8Length(field->text()), 4u);
  // The dropped "c" raised no event, and the six-character SetText raised one, already cut to four
  // characters.
  EXPECT_EQ(changes, (std::vector<std::string>{"勇者", "勇者ab", "勇者a", "勇者", "勇", "一二三四"}));

  // Zero means no limit, as the later Append to an empty field shows.
  field->characterLimit = 0;
  struct Case {
    std::string typed, kept;
  };
  const std::vector<Case> cases = {
      {"a\xE5\x8B", "a"},          // a character cut in half
      {"\xFF\xFEok", "ok"},        // stray bytes
      {"\xC0\xAF", ""},            // an overlong '/'
      {"\xED\xA0\x80x", "x"},      // a surrogate
      {"\xF4\x90\x80\x80y", "y"},  // past U+10FFFF
      {"line\nbreak\ttab\x7F", "linebreaktab"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes, one character
  };
  // Bad bytes and control characters are removed, not replaced, and the valid text around them is
  // kept.
  for (const Case& c : cases) EXPECT_EQ(engine::SanitizeUtf8(c.typed), c.kept);
  field->SetText("");
  field->Append("名\xE5");
  EXPECT_EQ(field->text(), "名");
  // A field that is not interactable ignores both typing and backspace.
  field->interactable = false;
  field->Append("x");
  field->Backspace();
  EXPECT_EQ(field->text(), "名");
  EXPECT_EQ(engine::Utf8Prefix("甲乙丙", 2), "甲乙");
  EXPECT_EQ(engine::Utf8Prefix("甲乙", 5), "甲乙");
}

TEST_F(UiTest, ClonedListsAreLaidOutAndScrollToTheBottom) {
  GameObject* content = ui::ScrollView(nullptr, "Log", {0, 0, 400, 200});
  // ScrollView returns the content object that rows go into; the ScrollRect sits on its parent.
  auto* scroll = content->parent()->GetComponent<engine::ScrollRect>();
  engine::Prefab line([](GameObject* parent) {
    engine::Text* text = ui::Label(parent, "Line", {0, 0, 0, 50}, "消息");
    return text->gameObject();
  });
  // The builder gives every copy the same name, so they are renamed here for FindChild to tell
  // them apart.
  for (int i = 0; i < 5; ++i) engine::Instantiate(line, content)->name = "Line" + std::to_string(i);
  content->FindChild("Line1")->SetActive(false);  // inactive ones take no room
  engine::ApplyAllLayouts();
  // Padding of 8 on both sides leaves 400 - 16 = 384 for the width. With Line1 skipped, Line2
  // follows Line0 at 8 + 50 + 8 = 66.
  ExpectRect(engine::WorldRectOf(content->FindChild("Line0")), 8, 8, 384, 50);
  ExpectRect(engine::WorldRectOf(content->FindChild("Line2")), 8, 66, 384, 50);
  EXPECT_FLOAT_EQ(scroll->contentHeight, 8 + 4 * 50 + 3 * 8 + 8);
  EXPECT_FLOAT_EQ(content->rect()->height(), scroll->contentHeight);

  // 200 is the visible height. The content is 240 high, so the offset can run from 0 to 40, while
  // the normalized position runs the other way, from 1 at the top to 0 at the bottom.
  scroll->ApplyLayout(200);
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->ScrollToBottom();
  EXPECT_FLOAT_EQ(scroll->scrollOffset, scroll->contentHeight - 200);
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
  ExpectRect(engine::WorldRectOf(content->FindChild("Line0")), 8, 8 - scroll->scrollOffset, 384, 50);
  scroll->ScrollBy(-1000);
  EXPECT_EQ(scroll->scrollOffset, 0) << "scrolling stops at the top";
  scroll->ScrollBy(1000);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, scroll->contentHeight - 200);

  // Children being destroyed take no room even before a frame runs, so only the two paddings of 8
  // remain.
  engine::DestroyChildren(content);
  engine::ApplyAllLayouts();
  EXPECT_FLOAT_EQ(scroll->contentHeight, 16);
  // Content of 16 fits in the 200 view, so applying the layout pulls the old offset of 40 back to
  // 0.
  scroll->ApplyLayout(200);
  EXPECT_EQ(scroll->scrollOffset, 0);
}

TEST_F(UiTest, GridLayoutsWrapIntoRows) {
  GameObject* grid = ui::Node(nullptr, "Grid", {0, 0, 650, 0});
  auto* layout = grid->AddComponent<engine::LayoutGroup>();
  layout->kind = engine::LayoutGroup::Kind::Grid;
  // Padding leaves 650 - 16 = 634. Two cells need 300 + 8 + 300 = 608 and a third would not fit,
  // so Cell2 starts a second row at 8 + 80 + 8 = 96.
  layout->cellSize = {300, 80};
  for (int i = 0; i < 3; ++i) ui::Node(grid, "Cell" + std::to_string(i), {0, 0, 0, 0});
  EXPECT_FLOAT_EQ(layout->Apply(), 8 + 80 + 8 + 80 + 8);
  ExpectRect(engine::WorldRectOf(grid->FindChild("Cell1")), 316, 8, 300, 80);
  ExpectRect(engine::WorldRectOf(grid->FindChild("Cell2")), 8, 96, 300, 80);
  layout->cellSize = {0, 80};
  // The spacing must be zero too: left at 8, the step from column to column would not be zero and
  // the edge case would be missed.
  layout->spacing = 0;
  layout->Apply();  // a zero-width cell does not divide by zero
}

TEST_F(UiTest, CanvasGroupsMultiplyAlpha) {
  GameObject* outer = ui::Node(nullptr, "outer", {0, 0, 10, 10});
  GameObject* inner = ui::Node(outer, "inner", {0, 0, 10, 10});
  outer->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  // The alpha at an object is the product of the groups on it and above it: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaAt(inner), 0.25f);
  innerGroup->SetAlpha(3);
  EXPECT_FLOAT_EQ(innerGroup->alpha, 1);
  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaAt(inner), 0.5f);
}

TEST_F(UiTest, PointerEventsReportPressAndRelease) {
  auto* pointer = ui::Node(nullptr, "hold", {0, 0, 10, 10})->AddComponent<engine::PointerEvents>();
  std::vector<std::string> got;
  pointer->onPointerDown.Subscribe([&] { got.push_back("down"); });
  pointer->onPointerUp.Subscribe([&] { got.push_back("up"); });
  pointer->PointerDown();
  pointer->PointerUp();
  pointer->gameObject()->SetActive(false);
  // A press on an inactive object is not reported, so the list keeps two entries.
  pointer->PointerDown();
  EXPECT_EQ(got, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiTest, PrefabsBuildFreshCopiesUnderTheirParent) {
  GameObject* list = ui::Node(nullptr, "list", {0, 0, 100, 100});
  int built = 0;
  engine::Prefab row([&](GameObject* parent) {
    ++built;
    return ui::Panel(parent, "Row", {0, 0, 100, 20});
  });
  GameObject* a = row.Instantiate(list);
  GameObject* b = engine::Instantiate(row, list);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), list);
  EXPECT_EQ(list->childCount(), 2u);
  EXPECT_EQ(built, 2);

  engine::LogCapture log;
  // A prefab without a builder gives null and logs an error. Together with the refused parent
  // below, that makes the two errors counted.
  EXPECT_EQ(engine::Prefab().Instantiate(list), nullptr);
  engine::Destroy(list);
  EXPECT_EQ(row.Instantiate(list), nullptr) << "nothing is built under an object being destroyed";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(built, 2);
}

TEST_F(UiTest, ChangesMarkTheFrameDirtyForTheFrontEnd) {
  engine::Text* label = ui::Label(nullptr, "clock", {0, 0, 100, 30}, "08:00");
  // Discards any mark left by building the label, so the checks below answer only for the SetText
  // calls.
  Engine::TakeDirty();
  label->SetText("08:00");
  EXPECT_FALSE(Engine::TakeDirty()) << "the same text is no change";
  label->SetText("08:01");
  EXPECT_TRUE(Engine::TakeDirty());
  EXPECT_EQ(label->DumpText(), "08:01");
}

}  // namespace
