#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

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

  // What the last Draw changed on the screen against the one before it, in window points: each
  // widget's drawing is compared with the same widget's last time, in drawing order, and the
  // rectangles of those drawn otherwise (where they were and where they are) are joined. Only
  // there must the picture be drawn again.
  struct Change {
    bool any = true;   // something looks different
    bool full = true;  // all of it (the first picture, a new font); else only rect
    ImVec4 rect{0, 0, 0, 0};
  };
  const Change& change() const { return change_; }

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
  // One widget's part of the draw list: what it drew (hashed) and the box it lies in.
  struct Piece {
    uint64_t hash;
    ImVec4 box;
  };
  // Closes the piece begun at the given vertex and clip rectangle.
  void EndPiece(ImDrawList* list, const engine::GameObject* object, int firstVertex, int firstIndex, ImVec4 clip);
  void CompareWithLastDrawn();

  FontAtlas& fonts_;
  engine::Rect viewport_{0, 0, 1280, 720};
  float scale_ = 1280.0f / 1920.0f;
  TextMetrics metrics_;
  const engine::GameObject* hovered_ = nullptr;
  const engine::GameObject* pressed_ = nullptr;
  std::vector<Piece> drawing_;    // this Draw's pieces, in drawing order
  std::vector<Piece> drawn_;      // the last Draw's
  bool fullNext_ = true;          // the first picture
  unsigned drawnGeneration_ = 0;  // the font atlas it was drawn with: a new one redraws all
  Change change_;
};

}  // namespace app
