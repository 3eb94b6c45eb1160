#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// Builders for the widgets the scenes use. Rectangles are (x, y, w, h) on the parent, in
// reference-canvas pixels; a null parent makes a root of the active scene.
namespace engine::ui {

GameObject* Node(GameObject* parent, const std::string& name, Rect rect);
GameObject* Panel(GameObject* parent, const std::string& name, Rect rect, Color color = Color::Rgb(0x22262E, 0.94f));
Text* Label(GameObject* parent, const std::string& name, Rect rect, const std::string& text, float fontSize = 30,
            HAlign align = HAlign::Left);
Button* MakeButton(GameObject* parent, const std::string& name, Rect rect, const std::string& label, float fontSize = 32);
Slider* Bar(GameObject* parent, const std::string& name, Rect rect, Color fill);
InputField* Input(GameObject* parent, const std::string& name, Rect rect, const std::string& placeholder);
Toggle* MakeToggle(GameObject* parent, const std::string& name, Rect rect, const std::string& label);
// A scroll view; returns its content object, which holds a vertical layout group.
GameObject* ScrollView(GameObject* parent, const std::string& name, Rect rect);
// A full-screen background for a scene.
GameObject* Background(const std::string& name, Color color = Color::Rgb(0x14171C));

}  // namespace engine::ui
