#pragma once

#include "engine/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

// A filled rectangle (panel, background, bar). With raycastTarget it catches taps, so a panel
// keeps taps from reaching the buttons beneath it.
class Image : public Component {
 public:
  Color color = Color::Rgb(0x2A2F3A);
  float cornerRadius = 8;
  bool raycastTarget = true;
  void SetColor(Color c);
  std::string_view KindName() const override { return "Image"; }
};

}  // namespace engine
