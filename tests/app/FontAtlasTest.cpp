// The window's atlas holds the characters of the code and the resources, not a whole Chinese set:
// a character no text of the game holds (a typed name, a name from a save) is added when the
// screen first shows it, by one rebuild.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <set>
#include <string>

#include "app/FontAtlas.h"
#include "app/Renderer.h"
#include "app/headless/Runner.h"
#include "app/headless/TextWrap.h"

namespace {

std::set<char32_t> Characters(const std::string& text) {
  std::set<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    char32_t c = app::DecodeUtf8(text, i);
    if (c >= 0x20 && c <= 0xFFFF) out.insert(c);
  }
  return out;
}

std::string Utf8(char32_t c) {
  std::string s;
  s += static_cast<char>(0xE0 | (c >> 12));
  s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

// The first screen's small atlas, then the full one, as the window has them a moment after start.
class FontAtlasGrowth : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app::FontAtlas::FindFont()) << "no Chinese font: install fonts-noto-cjk";
    fonts.AddFirstScreenText("异界求生", true);
    ASSERT_TRUE(fonts.Load());
    fonts.Finish();
    ASSERT_TRUE(fonts.Poll());
    ASSERT_TRUE(fonts.Complete());
    known = Characters(app::FontAtlas::KnownTexts());
    // A common Chinese character, as a player may type, that no text of the game holds.
    for (const ImWchar* r = fonts.atlas()->GetGlyphRangesChineseSimplifiedCommon(); r[0] && !rare; r += 2)
      for (char32_t c = r[0]; c <= r[1] && !rare; ++c)
        if (c >= 0x4E00 && c <= 0x9FFF && !known.count(c)) rare = c;
  }
  bool InBase(char32_t c) const { return fonts.base()->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr; }

  app::FontAtlas fonts;
  std::set<char32_t> known;
  char32_t rare = 0;
};

TEST_F(FontAtlasGrowth, HoldsEveryCharacterOfTheCodeAndTheResourcesAndNoOther) {
  std::string missing;
  for (char32_t c : known)
    if (!InBase(c)) missing += Utf8(c) + " ";
  EXPECT_EQ(missing, "");
  ASSERT_NE(rare, 0u);
  EXPECT_FALSE(InBase(rare)) << "the atlas holds characters no text of the game shows";
  std::set<char32_t> asked = known;
  for (char32_t c = 0x20; c < 0x7F; ++c) asked.insert(c);
  asked.insert(U'\t');  // Dear ImGui makes the tab from the space
  EXPECT_LE(static_cast<size_t>(fonts.base()->Glyphs.Size), asked.size());
}

TEST_F(FontAtlasGrowth, ATypedCharacterNoTextHoldsIsDrawnAfterOneRebuild) {
  ASSERT_NE(rare, 0u);
  app::HeadlessRunner runner;
  ASSERT_TRUE(runner.Execute("scene Character formation").ok);
  ASSERT_TRUE(runner.Execute("type NameInput 林" + Utf8(rare)).ok);
  ImGui::CreateContext(fonts.atlas());
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().DisplaySize = {1280, 720};
  app::Renderer renderer(fonts);
  renderer.SetWindowSize(1280, 720);
  auto drawFrame = [&] {
    renderer.Prepare();
    ImGui::NewFrame();
    renderer.Draw(ImGui::GetBackgroundDrawList(), nullptr, nullptr);
    ImGui::Render();
  };
  drawFrame();
  EXPECT_FALSE(fonts.Complete()) << "the typed character was not noted for the atlas";
  fonts.Finish();
  EXPECT_TRUE(fonts.Poll());
  EXPECT_TRUE(InBase(rare));
  EXPECT_TRUE(InBase(U'异'));  // the rebuild keeps what the atlas held
  drawFrame();
  EXPECT_TRUE(fonts.Complete()) << "a second rebuild for a character already in";
  // Noted again (another screen shows it), it is not built again.
  fonts.NoteMissing(static_cast<ImWchar>(rare), false);
  EXPECT_TRUE(fonts.Complete());
  ImGui::DestroyContext();
}

TEST_F(FontAtlasGrowth, ALargeTextGetsItsCharactersAtTheLargeSize) {
  ImFont* large = fonts.large();
  ASSERT_NE(large, fonts.base());
  EXPECT_EQ(large->FindGlyphNoFallback(static_cast<ImWchar>(rare)), nullptr);
  fonts.NoteMissing(static_cast<ImWchar>(rare), true);
  fonts.Finish();
  ASSERT_TRUE(fonts.Poll());
  EXPECT_NE(fonts.large()->FindGlyphNoFallback(static_cast<ImWchar>(rare)), nullptr);
  EXPECT_NE(fonts.large()->FindGlyphNoFallback(static_cast<ImWchar>(U'异')), nullptr);
}

}  // namespace

#endif
