#pragma once

#include <imgui.h>

#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// The game's Chinese font in Dear ImGui atlases: a base size holding every character the
// resources and the code's texts use, and a large size for titles. Start-up builds a small atlas
// of the first screen's characters only, so the window shows at once; the full atlas is built on
// a worker thread and swapped in between frames. A character first met on screen (a typed name,
// a name from a save) is added by another such build, once. Lives as long as the window and
// outlives the ImGui context, which borrows the current atlas.
class FontAtlas {
 public:
  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  struct FontFile {
    std::string path;
    int face;  // the face in a font collection
  };
  // Noto Sans CJK SC where Debian puts it, else another Chinese font of a fallback list.
  static std::optional<FontFile> FindFont();
  // Every character the program may show from the start: the code's texts and the resources.
  static std::string KnownTexts();

  // The atlas to hand to ImGui::CreateContext.
  ImFontAtlas* atlas() const { return current_.get(); }
  // Adds the characters of a text the first screen shows (before Load).
  void AddFirstScreenText(const std::string& text, bool large);
  // Finds the font and builds the small atlas (the full one starts at the first Poll); false
  // (and the built-in font) when no font was found.
  bool Load();
  ImFont* base() const { return base_; }
  ImFont* large() const { return large_; }
  // Font pixel size per em, so a text's size can be given in em as a layout expects.
  float emRatio() const { return emRatio_; }
  float baseAdvance(char32_t c) const;
  // Counts the atlases adopted so far: measures taken from an earlier one are out of date.
  unsigned generation() const { return generation_; }
  // A character the screen needs and the atlas lacks; it goes into the next build.
  void NoteMissing(ImWchar c, bool large);
  // Between frames: swaps in a finished build and starts the next one when characters are
  // waiting. True when the atlas changed (the caller re-creates the font texture).
  bool Poll();
  // Whether every character noted so far is in the current atlas.
  bool Complete() const { return !building_.valid() && !pending_; }
  // Starts the waiting build if any and waits for it (screenshots).
  void Finish();
  const std::string& path() const { return path_; }

 private:
  struct FontData {
    const char* data;
    size_t size;
  };
  static std::shared_ptr<const FontData> MapFile(const std::string& path);
  // An atlas with the glyph ranges its fonts were built from.
  struct Atlas : ImFontAtlas {
    ImVector<ImWchar> baseRanges;
    ImVector<ImWchar> largeRanges;
  };
  struct Sets {
    std::set<ImWchar> base;
    std::set<ImWchar> large;
  };
  static std::unique_ptr<Atlas> Build(const std::string& path, int face, const Sets& sets, bool quick);
  void Adopt(std::unique_ptr<Atlas> built);
  void StartBuild();
  void CollectKnownTexts();

  std::string path_;
  int faceIndex_ = 0;
  Sets wanted_;             // every character asked for so far
  bool pending_ = false;    // wanted_ grew since the running (or last) build started
  bool collected_ = false;  // wanted_ holds the known texts
  std::future<std::unique_ptr<Atlas>> building_;
  std::unique_ptr<Atlas> current_;
  ImFont* base_ = nullptr;
  ImFont* large_ = nullptr;
  float emRatio_ = 1;
  unsigned generation_ = 0;
};

}  // namespace app
