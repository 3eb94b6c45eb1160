#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  None, Escape, Return, Backspace, Space, Tab,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

// Key polling: a key pressed during a frame reads as down until that frame ends.
class Input {
 public:
  static bool GetKeyDown(Key key);
  static void Press(Key key);
  static void EndFrame();
  // "Escape", "Return", "Space", or a single letter; case-insensitive.
  static std::optional<Key> Parse(std::string_view name);
};

}  // namespace engine
