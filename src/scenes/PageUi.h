#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Text.h"
#include "scenes/Theme.h"

// Pieces shared by the list pages opened from the home scene (skills, the personal panel), in the
// dark theme of the other scenes.
namespace scenes::page {

// The page title, top left.
engine::Text* PageTitle(const std::string& name, const std::string& text);

// A panel with a header line and a scroll view below it; returns the scroll view's content (a
// vertical list), renamed contentName.
engine::GameObject* ListColumn(engine::GameObject* parent, const std::string& name, engine::Rect rect,
                               const std::string& header, const std::string& contentName);

// The inner width of an entry cloned into a column of this width.
inline float EntryWidth(float columnWidth) { return columnWidth - 40 - 16; }

// A list entry that folds: its children stand one under the other and its height follows the shown
// ones, so a hidden description takes no room.
engine::GameObject* FoldingEntry(engine::GameObject* parent, const std::string& name, float width);

// A tappable row of an entry: a button whose texts are a name on the left and a level on the right.
engine::Button* EntryRow(engine::GameObject* entry, const std::string& name, float width, const std::string& nameText,
                         const std::string& levelText);

// A button whose label object is named labelName.
engine::Button* NamedLabelButton(engine::GameObject* parent, const std::string& name, engine::Rect rect,
                                 const std::string& label, const std::string& labelName, float fontSize = 32);

}  // namespace scenes::page
