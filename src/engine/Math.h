#pragma once

namespace engine {

// Rounds to the nearest integer in single precision, ties to even; NaN reads 0 and values past the
// int range saturate.
int RoundToInt(float value);
// numerator / denominator, or 0 when the denominator is 0 (a maximum that can be 0).
float SafeRatio(float numerator, float denominator);
// numerator / denominator clamped to [0, 1], 0 when the denominator is 0 or less (bars, fractions).
float SafeFraction(float numerator, float denominator);

}  // namespace engine
