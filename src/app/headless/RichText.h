#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Geometry.h"

namespace app {

// A run of shown text drawn in its own colour, as byte offsets into RichText::plain.
struct ColorSpan {
  size_t begin = 0;
  size_t end = 0;
  engine::Color color;
};

// Text with its colour tags taken out: "<color=red>不足</color>" shows 不足 in red. Tags the
// game writes are <color=NAME> / <color=#RRGGBB> ... </color> and <b> ... </b> (drawn plain); any
// other '<' is text and stays as it is.
struct RichText {
  std::string plain;
  std::vector<ColorSpan> spans;
};

RichText ParseRichText(std::string_view text);

}  // namespace app
