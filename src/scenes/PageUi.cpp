/*
 * Builds the pieces that list pages share: a title, a scrolling column, a folding entry, the row
 * inside it and a button with a named label. A page puts a FoldingEntry into a column's content
 * and an EntryRow into that entry. Object names come from the caller, which can then look the
 * texts up by name.
 */
#include "scenes/PageUi.h"

#include "engine/ui/Ui.h"

namespace scenes::page {

engine::Text* PageTitle(const std::string& name, const std::string& text) {
  engine::Text* title = engine::ui::Label(nullptr, name, {60, 36, 600, 80}, text, 48);
  title->color = kAccent;
  return title;
}

engine::GameObject* ListColumn(engine::GameObject* parent, const std::string& name, engine::Rect rect,
                               const std::string& header, const std::string& contentName) {
  engine::GameObject* panel = engine::ui::Panel(parent, name, rect, kPanel);
  engine::ui::Label(panel, name + "Header", {24, 12, rect.w - 48, 48}, header, 30)->color = kHeader;
  // Starts 12 below the header and leaves 20 at the sides and bottom: an 880 x 812 column gets an
  // 840 x 720 view. EntryWidth subtracts the same 40, so change both together.
  engine::GameObject* content = engine::ui::ScrollView(panel, name + "Scroll", {20, 72, rect.w - 40, rect.h - 92});
  content->name = contentName;
  return content;
}

engine::GameObject* FoldingEntry(engine::GameObject* parent, const std::string& name, float width) {
  engine::GameObject* entry = engine::ui::Node(parent, name, {0, 0, width, 0});
  auto* column = entry->AddComponent<engine::LayoutGroup>();
  column->padding = 0;
  column->spacing = 4;
  return entry;
}

// nameText and levelText are the names of the two label objects, not their contents; both labels
// start empty.
engine::Button* EntryRow(engine::GameObject* entry, const std::string& name, float width, const std::string& nameText,
                         const std::string& levelText) {
  engine::GameObject* row = engine::ui::Node(entry, name, {0, 0, width, 84});
  row->AddComponent<engine::Image>()->color = kRow;
  engine::Button* button = row->AddComponent<engine::Button>();
  button->normalColor = kRow;
  engine::ui::Label(row, nameText, {24, 0, width - 220, 84}, "", 32)->wrap = false;
  // Begins where the name label ends, at width - 196: for a width of 824 the name spans 24 to 628
  // and the level 628 to 800.
  engine::Text* level = engine::ui::Label(row, levelText, {width - 196, 0, 172, 84}, "", 30, engine::HAlign::Right);
  level->color = kAccent;
  level->wrap = false;
  return button;
}

engine::Button* NamedLabelButton(engine::GameObject* parent, const std::string& name, engine::Rect rect,
                                 const std::string& label, const std::string& labelName, float fontSize) {
  engine::Button* button = engine::ui::MakeButton(parent, name, rect, label, fontSize);
  // Callers find the label by labelName, as the evolution panel does, so without this renaming
  // their lookups would fail.
  if (engine::GameObject* text = button->gameObject()->FindChild("Text")) text->name = labelName;
  return button;
}

}  // namespace scenes::page
