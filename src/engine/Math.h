#pragma once

#include <cstdint>

namespace engine {

// Integer arithmetic that stops at the int range instead of overflowing: values from a damaged
// save or table can sit near the ends of the range.
int Saturate(int64_t value);
inline int SatAdd(int a, int b) { return Saturate(static_cast<int64_t>(a) + b); }
inline int SatSub(int a, int b) { return Saturate(static_cast<int64_t>(a) - b); }
inline int SatMul(int a, int b) { return Saturate(static_cast<int64_t>(a) * b); }
inline int SatNeg(int a) { return Saturate(-static_cast<int64_t>(a)); }

// Rounds to the nearest integer in single precision, ties to even; NaN reads 0 and values past the
// int range saturate.
int RoundToInt(float value);
// numerator / denominator, or 0 when the denominator is 0 (a maximum that can be 0).
float SafeRatio(float numerator, float denominator);
// numerator / denominator clamped to [0, 1], 0 when the denominator is 0 or less (bars, fractions).
float SafeFraction(float numerator, float denominator);

}  // namespace engine
