#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
};

// A rectangle on the 1920 x 1080 reference canvas; origin top-left, y grows downwards.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color Rgb(uint32_t hex, float alpha = 1) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
  }
  bool operator==(const Color&) const = default;
};

constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;

}  // namespace engine
