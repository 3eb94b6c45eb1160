/*
 * Narrows, rounds and divides numbers so that out-of-range values and zero denominators give a
 * defined result.
 */
#include "engine/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

int Saturate(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

int RoundToInt(float value) {
  if (std::isnan(value)) return 0;
  float r = std::nearbyintf(value);  // default rounding mode: to nearest, ties to even
  // The float nearest INT_MAX is 2147483648, so reaching it already means overflow.
  if (r >= 2147483648.0f) return INT_MAX;
  if (r < -2147483648.0f) return INT_MIN;
  return static_cast<int>(r);
}

float SafeRatio(float numerator, float denominator) {
  if (denominator == 0 || std::isnan(denominator)) return 0;
  return numerator / denominator;
}

float SafeFraction(float numerator, float denominator) {
  // Written as a negation so that NaN also gives 0.
  if (!(denominator > 0)) return 0;
  float f = numerator / denominator;
  if (std::isnan(f)) return 0;
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
