#pragma once

#include <imgui.h>

#include <string>

#include "app/headless/Layout.h"
#include "engine/Ref.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace app {

class FontAtlas;

// Draws the loaded scenes' widget trees with Dear ImGui: the 1920 x 1080 reference canvas is
// letterboxed into the window, each active widget drawn at its rectangle, scroll views clipped,
// group alpha applied. Before drawing it lays the scenes out with its font's measures, the same
// measures it draws the texts with. Lives as long as the window.
class Renderer {
 public:
  explicit Renderer(FontAtlas& fonts) : fonts_(fonts) {}

  // The window size in points; the canvas goes into the largest 16:9 rectangle of it.
  void SetWindowSize(int width, int height);
  // The canvas's rectangle in window points.
  engine::Rect viewport() const { return viewport_; }
  engine::Vec2 ToCanvas(float x, float y) const;

  // Measures the texts and lays the scenes out.
  void Prepare();
  // The font's measures, as the layout and the drawing use them.
  const TextMetrics& metrics();
  // Draws into the list; hovered and pressed are the widgets under the pointer.
  void Draw(ImDrawList* list, const engine::GameObject* hovered, const engine::GameObject* pressed);

 private:
  void DrawObject(ImDrawList* list, const engine::GameObject* object, float alpha, ImVec4 clip);
  struct TextStyle {
    float fontSize;
    engine::Color color;
    engine::HAlign halign;
    engine::VAlign valign;
    bool wrap;
  };
  void DrawText(ImDrawList* list, const std::string& text, const TextStyle& style, engine::Rect rect, float alpha,
                bool rich = true);
  ImVec2 ToScreen(float x, float y) const;

  FontAtlas& fonts_;
  engine::Rect viewport_{0, 0, 1280, 720};
  float scale_ = 1280.0f / 1920.0f;
  TextMetrics metrics_;
  const engine::GameObject* hovered_ = nullptr;
  const engine::GameObject* pressed_ = nullptr;
};

}  // namespace app
