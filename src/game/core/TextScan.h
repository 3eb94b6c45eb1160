#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Small UTF-8 helpers for the table texts and event results, which mix Chinese and ASCII. The
// standard regex works on bytes, so the scans that need a Chinese character in a class are done
// by hand on whole characters.
namespace game::text {

// The code point that starts at byte `pos` and its length in bytes; a broken sequence reads as
// one byte (0xFFFD).
struct CodePoint {
  char32_t value;
  size_t length;
};
CodePoint DecodeAt(std::string_view text, size_t pos);

// Drops leading and trailing white space, Unicode spaces included (U+3000, U+00A0, ...).
std::string Trim(std::string_view text);

}  // namespace game::text
