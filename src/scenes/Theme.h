#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

// The dark theme every scene is drawn in: its colours, and the one-line label of the stat panels.
namespace scenes {

inline constexpr engine::Color kBackground = engine::Color::Rgb(0x14171C);  // behind the menu screens
inline constexpr engine::Color kPanel = engine::Color::Rgb(0x1C2027, 0.96f);
inline constexpr engine::Color kHeader = engine::Color::Rgb(0x9FB3C8);         // a panel's header line
inline constexpr engine::Color kAccent = engine::Color::Rgb(0xE8C872);         // titles and what stands out
inline constexpr engine::Color kDim = engine::Color::Rgb(0xB8BDC6);            // hints and secondary values
inline constexpr engine::Color kText = engine::Color::Rgb(0xF0EDE4);           // the stat lines
inline constexpr engine::Color kBodyText = engine::Color::Rgb(0xDCE1E8);       // logs and descriptions
inline constexpr engine::Color kLogView = engine::Color::Rgb(0x101318, 0.9f);  // behind a scrolling log
inline constexpr engine::Color kDetail = engine::Color::Rgb(0x262B34, 0.96f);  // a list's detail box
inline constexpr engine::Color kDivider = engine::Color::Rgb(0x3A404A);
inline constexpr engine::Color kRow = engine::Color::Rgb(0x262C36);
inline constexpr engine::Color kInfo = engine::Color::Rgb(0x2B313B);
// A panel shown over the page (a menu, a choice, a confirmation): opaque, so nothing under it
// shows through its text.
inline constexpr engine::Color kOverPage = engine::Color::Rgb(0x262B34);
inline constexpr engine::Color kOverlay = engine::Color::Rgb(0x0B0D10, 0.86f);

// An empty label the game fills later, on one line: a long text is clipped at the panel's edge.
inline engine::Text* LineLabel(engine::GameObject* parent, const char* name, engine::Rect rect, float size = 30,
                               engine::Color color = kText) {
  engine::Text* label = engine::ui::Label(parent, name, rect, "", size);
  label->wrap = false;
  label->color = color;
  return label;
}

}  // namespace scenes
