#pragma once

#include <cstdint>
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
  // Height the laid-out text needs at the current width; filled in by the layout.
  float preferredHeight = 0;
  // What preferredHeight was measured for, so an unchanged text is not measured again.
  struct Measured {
    uint64_t revision = UINT64_MAX;
    float width = -1;
    float fontSize = 0;
    bool wrap = false;
    unsigned metrics = 0;
  } measured;
  // Counts the changes of the text.
  uint64_t revision() const { return revision_; }

  std::string_view KindName() const override { return "Text"; }
  std::string DumpText() const override { return text_; }

 private:
  std::string text_;
  uint64_t revision_ = 0;
};

class GameObject;

// The text on the object at that path below root (a child's name, or names separated by '/'), or
// null when root, the object or its text is missing.
Text* TextAt(GameObject* root, std::string_view path);

}  // namespace engine
