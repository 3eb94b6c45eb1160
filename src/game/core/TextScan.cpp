/*
 * Reads UTF-8 one code point at a time and trims white space on whole characters. Trim advances by
 * the length DecodeAt reports, which is at least 1, so broken bytes cannot stall it.
 */
#include "game/core/TextScan.h"

namespace game::text {

// Precondition: pos lies inside the text, since the lead byte is read unchecked.
CodePoint DecodeAt(std::string_view text, size_t pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) return {0xFFFD, 1};
  if (length == 1) return {lead, 1};
  // The mask strips the length bits: E4 B8 AD starts as 4, grows to 0x138 and ends as 0x4E2D.
  char32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    value = (value << 6) | (next & 0x3F);
  }
  return {value, length};
}

namespace {

bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    CodePoint cp = DecodeAt(text, begin);
    if (!IsSpace(cp.value)) break;
    begin += cp.length;
  }
  size_t end = begin;  // one past the last non-space character
  for (size_t pos = begin; pos < text.size();) {
    CodePoint cp = DecodeAt(text, pos);
    pos += cp.length;
    if (!IsSpace(cp.value)) end = pos;
  }
  return std::string(text.substr(begin, end - begin));
}

}  // namespace game::text
