#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "app/headless/TextWrap.h"
#include "engine/ui/Geometry.h"

namespace engine {
class Text;
}

namespace app {

// How texts are measured: a character's advance and the height of a line, both in em (a text's
// font size). The window measures with its font; without one, HeadlessMetrics stands in for it.
struct TextMetrics {
  std::function<float(char32_t)> advance;
  float lineHeight = 1;
  unsigned version = 0;  // another version: texts measured before are measured again
};
// The game's font as near as a table can tell it: Chinese characters one em wide, others half,
// lines 1.45 em apart (the line height of Noto Sans CJK).
const TextMetrics& HeadlessMetrics();

// The lines a text shows at this width (its colour tags taken out, as it is drawn).
std::vector<TextLine> LayOutLines(std::string_view plain, float fontSize, float width, bool wrap,
                                  const TextMetrics& metrics);

// The largest 16:9 rectangle centred in a window of this size (in the window's units): where the
// reference canvas is drawn, with bars left and right or above and below.
engine::Rect Letterbox(float windowWidth, float windowHeight);

// Lays the loaded scenes out: runs the layout groups, innermost first; measures every shown text
// (a wrapped line of a vertical list grows to hold its text); gives a scroll view whose content
// is text the height that text is drawn at, with the content's margin above repeated below; then
// clamps every scroll view to its content (following a log, applying a pending scroll to the
// bottom). The window runs it before drawing, with its font's measures; the headless runner
// after every frame.
void LayoutPass(const TextMetrics& metrics = HeadlessMetrics());

}  // namespace app
