/*
 * Keeps one flag per key, which Press sets, GetKeyDown reads and EndFrame clears, and turns key
 * names into Key values.
 */
#include "engine/Input.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {
std::array<bool, static_cast<size_t>(Key::Count)>& Down() {
  static std::array<bool, static_cast<size_t>(Key::Count)> down{};
  return down;
}
}  // namespace

namespace {
// Keeps None and Count out of the table; Count as an index would be one past its end.
bool Valid(Key key) { return key > Key::None && key < Key::Count; }
}  // namespace

bool Input::GetKeyDown(Key key) { return Valid(key) && Down()[static_cast<size_t>(key)]; }
void Input::Press(Key key) {
  if (Valid(key)) Down()[static_cast<size_t>(key)] = true;
}
void Input::EndFrame() { Down().fill(false); }

std::optional<Key> Input::Parse(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "escape" || lower == "esc") return Key::Escape;
  if (lower == "return" || lower == "enter") return Key::Return;
  if (lower == "backspace") return Key::Backspace;
  if (lower == "space") return Key::Space;
  if (lower == "tab") return Key::Tab;
  // The letters are consecutive in Key, so "c" gives A + 2, which is C.
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
    return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
  return std::nullopt;
}

}  // namespace engine
