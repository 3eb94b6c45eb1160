/*
 * Edits the text of an input field while keeping it valid UTF-8 without control characters. Append
 * and Backspace build a new string and hand it to SetText, which cleans it, cuts it to the limit
 * and notifies listeners only if the result differs.
 */
#include "engine/ui/InputField.h"

#include "engine/Engine.h"

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing past U+10FFFF), or 0 when it is not one; code is the decoded character.
size_t DecodeUtf8(const std::string& text, size_t i, char32_t& code) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  unsigned char c = byte(0);
  size_t len;
  char32_t min;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, code = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, code = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, code = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed, and the loop below must not read past
  // it.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E4 BD A0 gives 4, then 0x13D, then 0x4F60.
    code = (code << 6) | (byte(k) & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string SanitizeUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    size_t len = DecodeUtf8(text, i, code);
    if (len == 0) {
      // Skipping one byte only lets a valid character right after it survive.
      ++i;  // a stray or malformed byte
      continue;
    }
    // This includes tabs and line breaks, which keeps the entry on one line.
    bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    if (!control) out.append(text, i, len);
    i += len;
  }
  return out;
}

size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c >> 6) != 0x2) ++n;
  return n;
}

std::string Utf8Prefix(const std::string& text, size_t count) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) >> 6) != 0x2) {
      // The cut falls on the lead byte of character count + 1, never inside a character.
      if (n == count) return text.substr(0, i);
      ++n;
    }
  }
  return text;
}

void InputField::SetText(const std::string& text) {
  std::string clean = SanitizeUtf8(text);
  if (characterLimit > 0) clean = Utf8Prefix(clean, static_cast<size_t>(characterLimit));
  // Typing into a full field ends here, without an event.
  if (clean == text_) return;
  text_ = std::move(clean);
  Engine::MarkDirty();
  onValueChanged.Invoke(text_);
}

void InputField::Append(const std::string& typed) {
  if (!interactable) return;
  SetText(text_ + typed);
}

void InputField::Backspace() {
  if (!interactable || text_.empty()) return;
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) >> 6) == 0x2) --i;
  SetText(text_.substr(0, i));
}

}  // namespace engine
