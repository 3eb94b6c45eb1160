/*
 * Turns a passive's effect template into display text and raises its level as proficiency comes
 * in. CalculateEffectText collects the placeholders, RenderPlaceholder splits each into column,
 * scale and format, and ReplaceAll puts the results in. AddProficiency pays for levels out of
 * CurrentProficiency and, at each level gained, takes the next requirement and recalculates
 * CurrentEffect, so that the stored text follows the level.
 */
#include "game/passive/PlayerPassiveData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Format.h"

namespace game {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A plain decimal number ("100", "0.5", "-2", "1e2"); nothing for anything else, infinities and
// NaN included.
std::optional<float> ParseScale(std::string_view text) {
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed by hand.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be used up: "10%" stops at the percent sign and gives nothing.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The fixed-point formats "F0" to "F9" (either letter case); nothing for any other text.
std::optional<int> ParseFixedFormat(std::string_view format) {
  format = Trim(format);
  if (format.size() != 2 || (format[0] != 'F' && format[0] != 'f')) return std::nullopt;
  if (format[1] < '0' || format[1] > '9') return std::nullopt;
  return format[1] - '0';
}

// The text of one placeholder (without its braces) for a level, or nothing when it stays as written.
std::optional<std::string> RenderPlaceholder(const PassiveConfigData& config, std::string_view inner, int level) {
  // Round brackets are dropped, so "(Atk[n])*100:F1" is read as "Atk[n]*100:F1": column "Atk",
  // scale 100, one decimal. An entry of 0.125 then becomes "12.5". The views below point into this
  // string, which therefore has to live until the end.
  std::string cleaned;
  for (char c : Trim(inner))
    if (c != '(' && c != ')') cleaned += c;
  std::string_view body = cleaned;

  float scale = 1.0f;
  int decimals = 0;
  std::string_view fieldPart = body;
  size_t star = body.find('*');
  if (star != std::string_view::npos) {
    fieldPart = Trim(body.substr(0, star));
    std::string_view rest = Trim(body.substr(star + 1));
    size_t colon = rest.find(':');
    std::string_view scaleText = rest.substr(0, colon);
    // An unreadable scale counts as 1, whereas an unreadable format below leaves the placeholder
    // as written.
    if (auto parsed = ParseScale(scaleText)) scale = *parsed;
    if (colon != std::string_view::npos) {
      std::string_view formatText = rest.substr(colon + 1);
      size_t nextColon = formatText.find(':');
      // Text after a second colon is ignored: "F1:x" is read as "F1".
      if (nextColon != std::string_view::npos) formatText = formatText.substr(0, nextColon);
      auto fixed = ParseFixedFormat(formatText);
      if (!fixed) return std::nullopt;
      decimals = *fixed;
    }
  }

  size_t bracket = fieldPart.find('[');
  if (bracket == std::string_view::npos) return std::nullopt;
  std::string_view column = Trim(fieldPart.substr(0, bracket));
  // Whatever stands between the brackets, the value is the one of the asked level.
  auto entry = config.ColumnEntry(column, level - 1);
  // Levels count from 1 and entries from 0, so level 3 reads entry 2.
  if (!entry) return std::nullopt;
  float value = scale * *entry;
  return engine::FormatFixed(static_cast<double>(value), decimals);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search text would match at every step and the loop would never end.
  if (from.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // Continues behind the inserted text, so a replacement is not searched again.
    pos += to.size();
  }
}

}  // namespace

std::string PlayerPassiveData::CalculateEffectText(const PassiveConfigData* config, int level) {
  if (!config || config->Passiveeffect.empty()) return "无效果";
  const std::string& tmpl = config->Passiveeffect;

  // Every "{...}" with at least one character and no closing brace inside, left to right. A closing
  // brace byte never occurs inside a multi-byte UTF-8 character, so a byte scan is exact.
  std::vector<std::string> placeholders;
  size_t pos = 0;
  while (pos < tmpl.size()) {
    size_t open = tmpl.find('{', pos);
    if (open == std::string::npos) break;
    size_t close = tmpl.find('}', open + 1);
    if (close == std::string::npos) break;
    // "{}" is no placeholder; the search goes on right after its opening brace.
    if (close == open + 1) {
      pos = open + 1;
      continue;
    }
    placeholders.push_back(tmpl.substr(open, close - open + 1));
    pos = close + 1;
  }

  // Replacement goes by text, since positions in the template no longer fit once a length has
  // changed. A placeholder written twice is replaced in both places at its first turn, and its
  // second turn finds nothing.
  std::string text = tmpl;
  for (const std::string& placeholder : placeholders) {
    std::string_view inner(placeholder);
    inner = inner.substr(1, inner.size() - 2);
    if (auto rendered = RenderPlaceholder(*config, inner, level)) ReplaceAll(text, placeholder, *rendered);
  }
  return text;
}

bool PlayerPassiveData::AddProficiency(int addValue, const PassiveConfigData& config) {
  if (CurrentLevel >= config.LevelMax) return false;
  // Summed in 64 bits and then clamped, so a large addition cannot overflow int.
  long long sum = static_cast<long long>(CurrentProficiency) + addValue;
  CurrentProficiency = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  if (CurrentProficiency < MaxProficiency) return false;
  // With 250 gathered, a requirement of 100 and ProficiencyMax entries 1 and 2 of 120 and 150,
  // level 1 becomes 2 with 150 left, then 3 with 30 left, and stops below 150.
  do {
    int previous = CurrentLevel;
    CurrentLevel = previous + 1;
    CurrentProficiency -= MaxProficiency;
    // The old level is the zero-based index of the new level's requirement. Past the end of the
    // list the last requirement stays in force.
    if (previous >= 0 && static_cast<size_t>(previous) < config.ProficiencyMax.size())
      MaxProficiency = config.ProficiencyMax[static_cast<size_t>(previous)];
    CurrentEffect = CalculateEffectText(&config, CurrentLevel);
  } while (CurrentProficiency >= MaxProficiency && CurrentLevel < config.LevelMax);
  return true;
}

std::string PlayerPassiveData::GetLevelDisplayText() const {
  return CurrentLevel < 10 ? std::to_string(CurrentLevel) : "Max";
}

}  // namespace game
