#include "app/FontAtlas.h"

#include <fcntl.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "app/headless/TextWrap.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace app {

extern const char kCodeGlyphs[];

namespace {

constexpr float kBasePixels = 36;
constexpr float kLargePixels = 96;

struct KnownFont {
  const char* path;
  int face;
};
// Noto Sans CJK SC first (face 2 of the collection), then other Chinese fonts.
constexpr KnownFont kFonts[] = {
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

ImVector<ImWchar> ToRanges(const std::set<ImWchar>& chars) {
  ImFontGlyphRangesBuilder builder;
  for (ImWchar c : chars) builder.AddChar(c);
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  return ranges;
}

}  // namespace

std::shared_ptr<const FontAtlas::FontData> FontAtlas::MapFile(const std::string& path) {
  // Mapped, not read: the font collection is large and a build touches little of it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  void* data = MAP_FAILED;
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT32_MAX)
    data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (data == MAP_FAILED) return nullptr;
  size_t size = static_cast<size_t>(info.st_size);
  return std::shared_ptr<const FontData>(new FontData{static_cast<const char*>(data), size}, [](const FontData* f) {
    ::munmap(const_cast<char*>(f->data), f->size);
    delete f;
  });
}

FontAtlas::FontAtlas() : current_(std::make_unique<Atlas>()) {}

FontAtlas::~FontAtlas() {
  if (building_.valid()) building_.wait();
}

void FontAtlas::AddFirstScreenText(const std::string& text, bool large) {
  AddUtf8(text, large ? wanted_.large : wanted_.base);
}

std::string FontAtlas::KnownTexts() {
  std::string all = kCodeGlyphs;
  for (const std::string& name : engine::Resources::List())
    if (auto text = engine::Resources::LoadText(name)) all += *text;
  return all;
}

std::optional<FontAtlas::FontFile> FontAtlas::FindFont() {
  for (const KnownFont& f : kFonts) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(f.path, ec)) return FontFile{f.path, f.face};
  }
  return std::nullopt;
}

bool FontAtlas::Load() {
  if (auto found = FindFont()) {
    path_ = found->path;
    faceIndex_ = found->face;
  }
  if (!path_.empty() && !MapFile(path_)) path_.clear();  // there but unreadable
  if (path_.empty()) {
    engine::Log::Error("no Chinese font found (install fonts-noto-cjk); Chinese text will not show");
    current_->Clear();
    base_ = large_ = current_->AddFontDefault();
    current_->Build();
    return false;
  }
  for (ImWchar c = 0x20; c < 0x7F; ++c) {
    wanted_.base.insert(c);
    wanted_.large.insert(c);
  }
  // The first screen at once, from its own characters ...
  Adopt(Build(path_, faceIndex_, wanted_, true));
  pending_ = true;  // the rest starts at the first Poll, once the first picture is out
  return base_ != nullptr;
}

std::unique_ptr<FontAtlas::Atlas> FontAtlas::Build(const std::string& path, int face, const Sets& sets, bool quick) {
  // Mapped for this build only: the glyphs are drawn into the atlas, and the pages of the font
  // read on the way leave the process with the mapping.
  auto file = MapFile(path);
  if (!file) return nullptr;
  auto atlas = std::make_unique<Atlas>();
  // stb_truetype opens the font at no cost, FreeType draws finer glyphs but parses the whole
  // font first: the first screen's few characters take the quick way, the full atlas the fine one.
  atlas->FontBuilderIO = quick ? ImFontAtlasGetBuilderForStbTruetype() : ImGuiFreeType::GetBuilderForFreeType();
  atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  atlas->baseRanges = ToRanges(sets.base);
  atlas->largeRanges = ToRanges(sets.large);
  ImFontConfig config;
  config.FontNo = face;
  config.OversampleH = config.OversampleV = 1;
  config.PixelSnapH = true;
  // Handed over as the atlas's own, or Dear ImGui copies the whole collection for each size;
  // taken back below before the atlas could free it.
  config.FontDataOwnedByAtlas = true;
  void* data = const_cast<char*>(file->data);
  int size = static_cast<int>(file->size);
  ImFont* base = atlas->AddFontFromMemoryTTF(data, size, kBasePixels, &config, atlas->baseRanges.Data);
  ImFont* large = atlas->AddFontFromMemoryTTF(data, size, kLargePixels, &config, atlas->largeRanges.Data);
  bool built = base && large && atlas->Build();
  for (ImFontConfig& c : atlas->ConfigData) {
    c.FontData = nullptr;
    c.FontDataOwnedByAtlas = false;
  }
  if (!built) return nullptr;
  return atlas;
}

void FontAtlas::Adopt(std::unique_ptr<Atlas> built) {
  ++generation_;
  if (!built) {
    engine::Log::Error("cannot build the font atlas from " + path_);
    if (base_) return;  // keep what works
    current_->Clear();
    base_ = large_ = current_->AddFontDefault();
    current_->Build();
    return;
  }
  // The ImGui context borrows the atlas: point it at the new one before the old one goes.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts = built.get();
  current_ = std::move(built);
  base_ = current_->Fonts[0];
  large_ = current_->Fonts[1];
  float em = base_->GetCharAdvance(static_cast<ImWchar>(U'中'));
  emRatio_ = em > 0 ? base_->FontSize / em : 1;
}

void FontAtlas::CollectKnownTexts() {
  if (collected_ || path_.empty()) return;
  collected_ = true;
  // Every character of the resources and the code's texts; one met later (a typed name, a name
  // from a save) is noted on screen and added by a rebuild.
  AddUtf8(KnownTexts(), wanted_.base);
  pending_ = true;
}

void FontAtlas::StartBuild() {
  CollectKnownTexts();
  if (building_.valid() || !pending_ || path_.empty()) return;
  pending_ = false;
  building_ = std::async(std::launch::async, &FontAtlas::Build, path_, faceIndex_, wanted_, false);
}

float FontAtlas::baseAdvance(char32_t c) const {
  return base_->GetCharAdvance(c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD));
}

void FontAtlas::NoteMissing(ImWchar c, bool large) {
  if (path_.empty() || c < 0x20) return;
  std::set<ImWchar>& chars = large ? wanted_.large : wanted_.base;
  if (!chars.insert(c).second) return;  // asked for already: on its way, or not in the font
  pending_ = true;
}

bool FontAtlas::Poll() {
  bool changed = false;
  if (building_.valid() && building_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Adopt(building_.get());
    changed = true;
  }
  StartBuild();
  return changed;
}

void FontAtlas::Finish() {
  StartBuild();
  if (building_.valid()) building_.wait();
}

}  // namespace app
