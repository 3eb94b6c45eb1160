#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace app {

// One laid-out line of a text: a byte range and its width (trailing spaces not counted).
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

// The next code point of UTF-8 text at i (advancing i); a broken sequence reads as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Chinese, Japanese and Korean characters and the full-width forms: a line may break before or
// after any of them.
bool IsCjk(char32_t c);

// Breaks text into lines no wider than maxWidth: at line breaks, after spaces, and between any
// two characters where one is CJK (never before closing or after opening punctuation). A word
// wider than the line is cut between characters. Without wrap only line breaks split the text.
std::vector<TextLine> WrapText(std::string_view text, float maxWidth, bool wrap,
                               const std::function<float(char32_t)>& advance);

}  // namespace app
