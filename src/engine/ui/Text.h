#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text label drawn inside its object's rectangle. Text is shown as it is: it is never
// interpreted as markup or a format.
class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize = 30;
  Color color = Color::Rgb(0xF0EDE4);
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = true;
  // Height the laid-out text needs at the current width; filled in by the renderer.
  float preferredHeight = 0;

  std::string_view KindName() const override { return "Text"; }
  std::string DumpText() const override { return text_; }

 private:
  std::string text_;
};

class GameObject;

// The text on the object at that path below root (a child's name, or names separated by '/'), or
// null when root, the object or its text is missing.
Text* TextAt(GameObject* root, std::string_view path);

}  // namespace engine
