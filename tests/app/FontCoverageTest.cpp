// Every character the game can show from its code and its tables must be in the font, or the
// window draws a box in its place.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <string>

#include "app/FontAtlas.h"
#include "app/headless/TextWrap.h"

namespace {

TEST(FontCoverage, TheFontHoldsEveryCharacterOfTheCodeAndTheResources) {
  auto font = app::FontAtlas::FindFont();
  ASSERT_TRUE(font) << "no Chinese font: install fonts-noto-cjk";
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, font->path.c_str(), font->face, &face), 0) << font->path;
  std::string texts = app::FontAtlas::KnownTexts();
  std::set<char32_t> seen;
  std::string missing;
  for (size_t i = 0; i < texts.size();) {
    size_t at = i;
    char32_t c = app::DecodeUtf8(texts, i);
    if (c < 0x20 || !seen.insert(c).second) continue;
    if (c > 0xFFFF || !FT_Get_Char_Index(face, c)) missing += texts.substr(at, i - at) + " ";
  }
  EXPECT_GT(seen.size(), 100u);
  EXPECT_EQ(missing, "") << "not drawable with " << font->path;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace

#endif
