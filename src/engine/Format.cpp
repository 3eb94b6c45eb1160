/*
 * Turns numbers into text by working on decimal digits rather than on binary values. FormatFixed
 * prints spare digits and rounds the characters itself; FloatToString takes the shortest
 * round-trip digits from std::to_chars and then only decides where the point goes.
 */
#include "engine/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  // The exact decimal expansion, then rounding half away from zero on its digits.
  char buf[512];
  // The largest double has 309 integer digits; with the point and at most 45 decimals that still
  // fits the buffer.
  std::snprintf(buf, sizeof buf, "%.*f", decimals + 30, magnitude);
  std::string digits(buf);
  size_t dot = digits.find('.');
  std::string intPart = digits.substr(0, dot);
  std::string frac = digits.substr(dot + 1);
  std::string kept = intPart + frac.substr(0, decimals);
  // The first dropped digit alone decides: 2.5 with no decimals keeps "2", sees '5' and becomes
  // "3".
  bool roundUp = frac[decimals] >= '5';
  if (roundUp) {
    // The carry runs leftwards through nines and may add a digit: 9.96 with one decimal keeps
    // "99", turns it into "00", then "100", which is split into "10.0".
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0) {
      if (kept[i] == '9') {
        kept[i] = '0';
        --i;
      } else {
        ++kept[i];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  std::string out = kept.substr(0, kept.size() - decimals);
  if (decimals > 0) {
    out += '.';
    out.append(kept, kept.size() - decimals, std::string::npos);
  }
  // A negative value that rounds to zero loses its sign: -0.4 with no decimals gives "0".
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (negative && !allZero) out.insert(out.begin(), '-');
  return out;
}

std::string FormatSigned(double value) {
  std::string text = FormatFixed(value, 0);
  // The sign is read from the rounded text, so -0.4 becomes "+0".
  if (text[0] == '-') return text;
  return "+" + text;
}

std::string FloatToString(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  size_t e = sci.find('e');
  std::string mantissa = sci.substr(0, e);
  int exponent = std::atoi(sci.c_str() + e + 1);
  bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  // As .NET writes a float: plain digits while the decimal point sits within max(digits, 7) places
  // of the first digit and the value is at least 1E-04; scientific notation otherwise.
  std::string out;
  // Counts the digits before the point. 1E+07 has one digit and position 8, above 7, so it stays
  // scientific, while 12345678 has eight digits and is written plainly. 0.0001 has position -3 and
  // just stays plain.
  int pointPosition = exponent + 1;
  if (pointPosition > std::max(static_cast<int>(digits.size()), 7) || pointPosition < -3) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    char expText[16];
    std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += expText;
  } else if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<int>(digits.size()) <= exponent + 1) {
    // Zeros fill the places up to the point: digits "15" with exponent 2 give "150".
    out = digits + std::string(static_cast<size_t>(exponent + 1 - static_cast<int>(digits.size())), '0');
  } else {
    out = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return negative ? "-" + out : out;
}

}  // namespace engine
