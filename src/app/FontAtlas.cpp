#include "app/FontAtlas.h"

#include <filesystem>

#include <imgui_freetype.h>

#include "app/headless/TextWrap.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace app {

extern const char kCodeGlyphs[];

namespace {

constexpr float kBasePixels = 36;
constexpr float kLargePixels = 96;

struct FontFile {
  const char* path;
  int face;
};
// Noto Sans CJK SC first (face 2 of the collection), then other Chinese fonts.
constexpr FontFile kFonts[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc", 2},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
};

void AddUtf8(const std::string& text, std::set<ImWchar>& out) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = DecodeUtf8(text, i);
    if (c >= 0x20 && c <= 0xFFFF) out.insert(static_cast<ImWchar>(c));
  }
}

void AddRanges(const ImWchar* ranges, std::set<ImWchar>& out) {
  for (; ranges[0]; ranges += 2)
    for (unsigned c = ranges[0]; c <= ranges[1]; ++c) out.insert(static_cast<ImWchar>(c));
}

void ToRanges(const std::set<ImWchar>& chars, ImVector<ImWchar>& ranges) {
  ImFontGlyphRangesBuilder builder;
  for (ImWchar c : chars) builder.AddChar(c);
  ranges.clear();
  builder.BuildRanges(&ranges);
}

}  // namespace

bool FontAtlas::Load() {
  for (const FontFile& f : kFonts) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(f.path, ec)) {
      path_ = f.path;
      faceIndex_ = f.face;
      break;
    }
  }
  ImGuiIO& io = ImGui::GetIO();
  if (path_.empty()) {
    engine::Log::Error("no Chinese font found (install fonts-noto-cjk); Chinese text will not show");
    base_ = large_ = io.Fonts->AddFontDefault();
    return false;
  }
  static const ImWchar kExtra[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x2460, 0x24FF, 0x25A0, 0x26FF,
                                   0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};
  AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon(), baseChars_);
  AddRanges(kExtra, baseChars_);
  AddUtf8(kCodeGlyphs, baseChars_);
  for (const std::string& name : engine::Resources::List())
    if (auto text = engine::Resources::LoadText(name)) AddUtf8(*text, baseChars_);
  for (unsigned c = 0x20; c < 0x7F; ++c) largeChars_.insert(static_cast<ImWchar>(c));
  return Build();
}

void FontAtlas::AddLargeText(const std::string& text) { AddUtf8(text, largeChars_); }

bool FontAtlas::Build() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  ToRanges(baseChars_, baseRanges_);
  ToRanges(largeChars_, largeRanges_);
  ImFontConfig config;
  config.FontNo = faceIndex_;
  config.OversampleH = config.OversampleV = 1;
  config.PixelSnapH = true;
  base_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), kBasePixels, &config, baseRanges_.Data);
  large_ = io.Fonts->AddFontFromFileTTF(path_.c_str(), kLargePixels, &config, largeRanges_.Data);
  if (!base_ || !large_ || !io.Fonts->Build()) {
    engine::Log::Error("cannot build the font atlas from " + path_);
    io.Fonts->Clear();
    base_ = large_ = io.Fonts->AddFontDefault();
    io.Fonts->Build();
    return false;
  }
  float em = base_->GetCharAdvance(static_cast<ImWchar>(U'中'));
  emRatio_ = em > 0 ? base_->FontSize / em : 1;
  return true;
}

float FontAtlas::baseAdvance(char32_t c) const {
  return base_->GetCharAdvance(c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD));
}

void FontAtlas::NoteMissing(ImWchar c, bool large) {
  if (path_.empty() || c < 0x20) return;
  std::set<ImWchar>& chars = large ? largeChars_ : baseChars_;
  if (chars.count(c)) return;  // asked for already: the font has no such glyph
  chars.insert(c);
  pending_ = true;
}

bool FontAtlas::RebuildIfNeeded() {
  if (!pending_) return false;
  pending_ = false;
  Build();
  return true;
}

}  // namespace app
