#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// A one-line text entry. The front end feeds it typed text (an input method's composed text
// included) while it has focus; characterLimit counts characters, not bytes (0: no limit).
class InputField : public Component {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  std::string placeholder;
  int characterLimit = 0;
  bool interactable = true;
  float fontSize = 32;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit, invalid UTF-8 dropped) and raises onValueChanged.
  void SetText(const std::string& text);
  void Append(const std::string& typed);
  void Backspace();
  void EndEdit() { onEndEdit.Invoke(text_); }

  bool focused = false;
  std::string_view KindName() const override { return "InputField"; }
  std::string DumpText() const override { return text_; }

 private:
  std::string text_;
};

// Drops malformed UTF-8 (stray bytes, overlong forms, surrogates) and control characters.
std::string SanitizeUtf8(const std::string& text);
// The number of characters (code points) in valid UTF-8 text.
size_t Utf8Length(const std::string& text);
// The first count characters of valid UTF-8 text.
std::string Utf8Prefix(const std::string& text, size_t count);

}  // namespace engine
