/*
 * Splits UTF-8 text into lines in one greedy pass. WrapText decodes a character at a time,
 * remembers the latest place where a break is allowed and, on overflow, cuts there and rewinds to
 * measure the rest again. The lines hold byte offsets, so they mean something only together with
 * the text they were made from.
 */
#include "app/headless/TextWrap.h"

#include <algorithm>

namespace app {
namespace {

bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kClosing[] = {U'，', U'。', U'！', U'？', U'、', U'；', U'：', U'”', U'’', U'）',
                                          U'》', U'」', U'』', U'】', U'〕', U'…', U'～', U'·', U'%', U',',
                                          U'.', U'!', U'?', U';', U':', U')', U']', U'}', U'\'', U'"'};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool NoBreakAfter(char32_t c) {
  static constexpr char32_t kOpening[] = {U'“', U'‘', U'（', U'《', U'「', U'『', U'【', U'〔', U'(', U'[', U'{'};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// The space tests come first: a run of spaces stays with the word before it, and the break falls
// after its last space even when closing punctuation follows.
bool CanBreakBetween(char32_t before, char32_t after) {
  if (after == U' ') return false;
  if (before == U' ') return true;
  if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
  return IsCjk(before) || IsCjk(after);
}

}  // namespace

// Needs i inside the text. A broken sequence consumes one byte, so the next byte is tried as a
// fresh start: E4 41 42 reads as U+FFFD, 'A', 'B'.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > text.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next >> 6) != 0x2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += len;
  return cp;
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::vector<TextLine> WrapText(std::string_view text, float maxWidth, bool wrap,
                               const std::function<float(char32_t)>& advance) {
  std::vector<TextLine> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  float width = 0;    // of the line so far
  float trimmed = 0;  // the same without trailing spaces
  size_t breakAt = std::string_view::npos;
  float breakWidth = 0;
  char32_t prev = 0;
  bool afterSoftBreak = false;
  size_t i = 0;
  while (i < text.size()) {
    size_t at = i;
    char32_t c = DecodeUtf8(text, i);
    if (c == U'\n') {
      lines.push_back({start, at, trimmed});
      start = i;
      width = trimmed = 0;
      breakAt = std::string_view::npos;
      prev = 0;
      afterSoftBreak = false;
      continue;
    }
    if (afterSoftBreak && at == start && c == U' ') {  // a wrapped line starts at its first word
      start = i;
      continue;
    }
    afterSoftBreak = false;
    if (prev && at > start && CanBreakBetween(prev, c)) {
      breakAt = at;
      breakWidth = trimmed;
    }
    float a = advance(c);
    // Needing at > start gives every line at least one character, however narrow maxWidth is;
    // without it the rewind would repeat forever. With unit widths and maxWidth 4, "ab cd"
    // overflows at 'd', cuts at byte 3 and yields "ab" with width 2.
    if (wrap && at > start && c != U' ' && width + a > maxWidth) {
      size_t cut = breakAt != std::string_view::npos && breakAt > start ? breakAt : at;
      size_t end = cut;
      while (end > start && text[end - 1] == ' ') --end;  // trailing spaces stay off the line
      lines.push_back({start, end, cut == breakAt ? breakWidth : trimmed});
      i = start = cut;
      width = trimmed = 0;
      breakAt = std::string_view::npos;
      prev = 0;
      afterSoftBreak = true;
      continue;
    }
    width += a;
    if (c != U' ') trimmed = width;
    prev = c;
  }
  // Text ending in a newline gets a last, empty line: "a\n" gives the ranges 0-1 and 2-2.
  lines.push_back({start, text.size(), trimmed});
  return lines;
}

}  // namespace app
