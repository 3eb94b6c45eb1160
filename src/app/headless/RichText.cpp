/*
 * Strips colour and bold tags from a text and records each coloured run as byte offsets into the
 * stripped text. Open colour tags form a stack, so a closing tag ends the innermost one.
 */
#include "app/headless/RichText.h"

#include <cctype>
#include <optional>

namespace app {
namespace {

std::optional<engine::Color> NamedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {"red", 0xFF5A4F},    {"yellow", 0xFFD54F}, {"green", 0x66CC66},   {"blue", 0x5DA9FF},
      {"cyan", 0x4DD0E1},   {"orange", 0xFFA040}, {"white", 0xFFFFFF},   {"black", 0x000000},
      {"grey", 0x9AA0A6},   {"gray", 0x9AA0A6},   {"magenta", 0xE070E0}, {"purple", 0xB388FF},
  };
  if (name.size() == 7 && name[0] == '#') {
    uint32_t rgb = 0;
    for (char c : name.substr(1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      // Either case works: in "#0000FF" each F gives 15, and 15 * 16 + 15 = 255.
      rgb = rgb * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return engine::Color::Rgb(rgb);
  }
  for (const Named& n : kNames)
    if (n.name == name) return engine::Color::Rgb(n.rgb);
  return std::nullopt;
}

}  // namespace

RichText ParseRichText(std::string_view text) {
  RichText out;
  out.plain.reserve(text.size());
  std::vector<std::pair<size_t, engine::Color>> open;  // start offset and colour of each open tag
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.rfind("color=", 0) == 0) {
          // An unknown colour falls through, and its tag is shown as written.
          if (auto color = NamedColor(tag.substr(6))) {
            open.emplace_back(out.plain.size(), *color);
            i = close + 1;
            continue;
          }
        } else if (tag == "/color" && !open.empty()) {
          // "a<color=red>bc</color>d" gives the plain text "abcd" and a span from 1 to 3. Inner
          // spans are stored before the outer ones that hold them.
          out.spans.push_back({open.back().first, out.plain.size(), open.back().second});
          open.pop_back();
          i = close + 1;
          continue;
        } else if (tag == "b" || tag == "/b") {
          i = close + 1;
          continue;
        }
      }
    }
    out.plain += text[i++];
  }
  // Colours never closed run to the end of the text, innermost first as above.
  for (auto it = open.rbegin(); it != open.rend(); ++it) out.spans.push_back({it->first, out.plain.size(), it->second});
  return out;
}

}  // namespace app
