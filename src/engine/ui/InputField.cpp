#include "engine/ui/InputField.h"

#include "engine/Engine.h"

namespace engine {

std::string SanitizeUtf8(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
      ++i;
      continue;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) ok = false;
    if (ok && len == 1 && (c < 0x20 || c == 0x7F)) ok = false;
    if (ok) out.append(text, i, len);
    i += ok ? len : 1;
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
      if (n == count) return text.substr(0, i);
      ++n;
    }
  }
  return text;
}

void InputField::SetText(const std::string& text) {
  std::string clean = SanitizeUtf8(text);
  if (characterLimit > 0) clean = Utf8Prefix(clean, static_cast<size_t>(characterLimit));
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
