#pragma once

#include <set>
#include <string>

#include <imgui.h>

namespace app {

// The game's Chinese font in Dear ImGui's atlas: a base size holding every character the
// resources and the code's texts use plus the common simplified set, and a large size for titles
// holding the characters met in large texts. Characters first met on screen are added by a
// rebuild before the next frame. Lives as long as the window.
class FontAtlas {
 public:
  // Finds the font and builds the atlas; false (and the built-in font) when no font was found.
  bool Load();
  // Adds the characters of text to the large size (before the first build).
  void AddLargeText(const std::string& text);
  ImFont* base() const { return base_; }
  ImFont* large() const { return large_; }
  // Font pixel size per em, so a text's size can be given in em as a layout expects.
  float emRatio() const { return emRatio_; }
  float baseAdvance(char32_t c) const;
  void NoteMissing(ImWchar c, bool large);
  // Rebuilds when characters were found missing; the caller then re-creates the font texture.
  bool RebuildIfNeeded();
  const std::string& path() const { return path_; }

 private:
  bool Build();
  std::string path_;
  int faceIndex_ = 0;
  std::set<ImWchar> baseChars_;
  std::set<ImWchar> largeChars_;
  bool pending_ = false;
  ImVector<ImWchar> baseRanges_;
  ImVector<ImWchar> largeRanges_;
  ImFont* base_ = nullptr;
  ImFont* large_ = nullptr;
  float emRatio_ = 1;
};

}  // namespace app
