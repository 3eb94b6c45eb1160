#pragma once

#include <string>

namespace engine {

// Fixed-point text with the given decimals, rounding ties away from zero ("F0", "F1", "F2").
std::string FormatFixed(double value, int decimals);
inline std::string FormatF0(double value) { return FormatFixed(value, 0); }
inline std::string FormatF1(double value) { return FormatFixed(value, 1); }
// The "+0;-0" format: an explicit sign, "+0" for zero; fractions round ties away from zero.
std::string FormatSigned(double value);
// The shortest text that reads back as the same float, as .NET writes it ("0.1", "1", "0.0001",
// "1.5E-05", "1E+07", "-0", "NaN", "Infinity").
std::string FloatToString(float value);

}  // namespace engine
