/*
 * Turns the tree of game objects into Dear ImGui draw commands and works out which part of the
 * picture changed since the last one. SetWindowSize sets the viewport and scale that canvas
 * coordinates pass through on their way to screen pixels, so it comes before drawing. Prepare lays
 * the texts out with the same metrics that DrawText later uses. Draw then walks the scene roots,
 * records what a widget or scroll bar adds to the list as a hashed piece, and compares the pieces
 * with those of the previous picture.
 */
#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/FontAtlas.h"
#include "app/headless/RichText.h"
#include "app/headless/TextWrap.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app {
namespace {

// Above this many screen pixels per em a text uses the large font.
constexpr float kLargeFromPixels = 34;

// Alpha is multiplied in before the clamp and the rounding. A channel of 0.5 becomes 127.5 and
// rounds to 128.
ImU32 ToColor(engine::Color c, float alpha) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

// A factor below 1 darkens towards black, one above 1 lightens towards white, so no channel
// between 0 and 1 leaves that range for factors up to 2: 0.5 gives 0.4 at 0.8 and 0.59 at 1.18.
// Alpha stays as it is.
engine::Color Shade(engine::Color c, float factor) {
  auto f = [factor](float v) { return factor >= 1 ? v + (1 - v) * (factor - 1) : v * factor; };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

// Covers the groups on this object alone; those of its ancestors reach it through the alpha that
// DrawObject hands down.
float GroupAlpha(const engine::GameObject* object) {
  float a = 1;
  for (auto& c : object->components())
    if (auto* g = dynamic_cast<const engine::CanvasGroup*>(c.get()); g && g->enabled()) a *= g->alpha;
  return a;
}

// FNV-1a over bytes.
uint64_t Mix(uint64_t hash, const void* data, size_t size) {
  // Takes the hash so far and returns the next, so calls chain and their order counts. It reads
  // raw bytes: pass plain fields without padding, or equal values could hash differently.
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
  return hash;
}

bool SameBox(const ImVec4& a, const ImVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

ImVec4 CurrentClip(ImDrawList* list) {
  ImVec2 lo = list->GetClipRectMin(), hi = list->GetClipRectMax();
  return {lo.x, lo.y, hi.x, hi.y};
}

}  // namespace

void Renderer::SetWindowSize(int width, int height) {
  // A window of zero size counts as one pixel here, which keeps the divisions by w and h below
  // defined.
  float w = static_cast<float>(std::max(width, 1));
  float h = static_cast<float>(std::max(height, 1));
  engine::Screen::SetSize(width, height);
  viewport_ = Letterbox(w, h);
  scale_ = viewport_.w / engine::kCanvasWidth;
  // The 16:9 picture follows the window as it is resized; the engine's screen tells the game.
  engine::Screen::SetViewport({viewport_.x / w, viewport_.y / h, viewport_.w / w, viewport_.h / h});
}

// The inverse of ToScreen; the two must change together, or the pointer no longer meets what is
// drawn.
engine::Vec2 Renderer::ToCanvas(float x, float y) const {
  return {(x - viewport_.x) / scale_, (y - viewport_.y) / scale_};
}

ImVec2 Renderer::ToScreen(float x, float y) const { return {viewport_.x + x * scale_, viewport_.y + y * scale_}; }

const TextMetrics& Renderer::metrics() {
  unsigned version = fonts_.generation() + 1;  // never the headless measures' version
  // The cache holds until another atlas is adopted, since advances measured in the old font no
  // longer apply.
  if (metrics_.advance && metrics_.version == version) return metrics_;
  // Per em of font size: the font's advance, and its line height (its pixel size per em).
  float perEm = fonts_.emRatio() / fonts_.base()->FontSize;
  // Advances are in em: the character that emRatio was measured from comes out as 1, so
  // multiplying by a text's font size gives canvas units.
  metrics_.advance = [this, perEm](char32_t c) { return fonts_.baseAdvance(c) * perEm; };
  metrics_.lineHeight = fonts_.emRatio();
  metrics_.version = version;
  return metrics_;
}

void Renderer::Prepare() { LayoutPass(metrics()); }

void Renderer::Draw(ImDrawList* list, const engine::GameObject* hovered, const engine::GameObject* pressed) {
  hovered_ = hovered;
  pressed_ = pressed;
  ImVec2 a = ToScreen(0, 0);
  ImVec2 b = ToScreen(engine::kCanvasWidth, engine::kCanvasHeight);
  ImVec4 clip{a.x, a.y, b.x, b.y};
  // False replaces the list's current clip instead of intersecting with it.
  list->PushClipRect(a, b, false);
  // The swap after the last comparison left an older picture's pieces in here; without the clear
  // the new ones would be appended to them.
  drawing_.clear();
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) DrawObject(list, root, 1, clip);
  list->PopClipRect();
  CompareWithLastDrawn();
}

// Call it right after a widget's own drawing and before anything else adds vertices, with the
// buffer sizes taken before that drawing. The clip is the one in force at that start.
void Renderer::EndPiece(ImDrawList* list, const engine::GameObject* object, int firstVertex, int firstIndex,
                        ImVec4 clip) {
  int end = list->VtxBuffer.Size;
  if (end == firstVertex) return;  // nothing drawn
  uint64_t hash = 0xcbf29ce484222325ULL;
  // Hashes the address, not the contents, so two objects that look alike remain different pieces.
  hash = Mix(hash, &object, sizeof object);
  hash = Mix(hash, &clip, sizeof clip);
  // Only the count is hashed: index values depend on how many vertices came before, and would
  // differ whenever an earlier widget grew.
  int indices = list->IdxBuffer.Size - firstIndex;
  hash = Mix(hash, &indices, sizeof indices);
  // Starts inside out, from the clip's far corner to its near one, so that the vertices pull it
  // into shape. Vertices from x 100 to 140 well inside the clip end as a box from 99 to 141.
  ImVec4 box{clip.z, clip.w, clip.x, clip.y};
  for (int i = firstVertex; i < end; ++i) {
    const ImDrawVert& v = list->VtxBuffer[i];
    hash = Mix(hash, &v.pos, sizeof v.pos);
    hash = Mix(hash, &v.uv, sizeof v.uv);
    hash = Mix(hash, &v.col, sizeof v.col);
    box = {std::min(box.x, v.pos.x), std::min(box.y, v.pos.y), std::max(box.z, v.pos.x), std::max(box.w, v.pos.y)};
  }
  // What lies outside the clip is not drawn; a pixel more on each side holds the edges' blending.
  box = {std::max(box.x, clip.x) - 1, std::max(box.y, clip.y) - 1, std::min(box.z, clip.z) + 1,
         std::min(box.w, clip.w) + 1};
  drawing_.push_back({hash, box});
}

void Renderer::CompareWithLastDrawn() {
  change_ = {};
  // A new atlas places its glyphs elsewhere in a new texture, so the whole picture has to be drawn
  // again.
  if (fonts_.generation() != drawnGeneration_) fullNext_ = true;
  drawnGeneration_ = fonts_.generation();
  // This way out leaves change_ at its default values; only the comparison below clears its flags
  // and grows a rectangle.
  if (fullNext_) {
    fullNext_ = false;
    drawn_.swap(drawing_);
    return;
  }
  change_.any = change_.full = false;
  auto join = [this](const ImVec4& box) {
    if (box.z <= box.x || box.w <= box.y) return;
    ImVec4& r = change_.rect;
    r = change_.any ? ImVec4{std::min(r.x, box.x), std::min(r.y, box.y), std::max(r.z, box.z), std::max(r.w, box.w)}
                    : box;
    change_.any = true;
  };
  // In drawing order: a widget drawn otherwise, or one more or less before the rest, changes
  // what lies where it was and where it is.
  size_t n = std::max(drawing_.size(), drawn_.size());
  // Pieces are paired by position, not by object. One inserted at the front shifts the rest, which
  // then mostly differ from their partners and join the changed area.
  for (size_t i = 0; i < n; ++i) {
    const Piece* now = i < drawing_.size() ? &drawing_[i] : nullptr;
    const Piece* before = i < drawn_.size() ? &drawn_[i] : nullptr;
    if (now && before && now->hash == before->hash && SameBox(now->box, before->box)) continue;
    // Both places are needed: a widget that moved from x 10–50 to 60–100 must be erased at the
    // first and drawn at the second, so the area spans 10–100.
    if (now) join(now->box);
    if (before) join(before->box);
  }
  drawn_.swap(drawing_);
}

// Parents draw before their children, which therefore lie on top. The clip passed along mirrors
// the one pushed on the list and serves to skip what is out of sight.
void Renderer::DrawObject(ImDrawList* list, const engine::GameObject* object, float alpha, ImVec4 clip) {
  if (object->IsDestroyed() || !object->activeSelf()) return;
  alpha *= GroupAlpha(object);
  // Returns before the children, so a faded-out group hides its whole subtree.
  if (alpha <= 0.001f) return;
  engine::Rect rect = engine::WorldRectOf(object);
  ImVec2 p0 = ToScreen(rect.x, rect.y);
  ImVec2 p1 = ToScreen(rect.x + rect.w, rect.y + rect.h);
  float reach = p1.y;  // a text may run below its rectangle (a log that grows with its lines)
  if (auto* text = object->GetComponent<engine::Text>())
    reach = std::max(reach, ToScreen(0, rect.y + text->preferredHeight).y);
  bool visible = p1.x > clip.x && reach > clip.y && p0.x < clip.z && p0.y < clip.w;

  // Skips only the object's own drawing; its children are still visited, since they may lie
  // outside its rectangle.
  if (visible) {
    int firstVertex = list->VtxBuffer.Size, firstIndex = list->IdxBuffer.Size;
    ImVec4 pieceClip = CurrentClip(list);
    auto* button = object->GetComponent<engine::Button>();
    if (auto* image = object->GetComponent<engine::Image>(); image && image->enabled()) {
      engine::Color color = image->color;
      // The disabled colour wins over pressed, and pressed over hovered.
      if (button && !button->CanClick())
        color = button->disabledColor;
      else if (button && object == pressed_)
        color = Shade(color, 0.8f);
      else if (button && object == hovered_)
        color = Shade(color, 1.18f);
      list->AddRectFilled(p0, p1, ToColor(color, alpha), image->cornerRadius * scale_);
    }
    if (auto* slider = object->GetComponent<engine::Slider>(); slider && slider->enabled()) {
      float r = std::min(6.0f, (p1.y - p0.y) / 2);
      list->AddRectFilled(p0, p1, ToColor(slider->backColor, alpha), r);
      float fill = slider->normalizedValue();
      if (fill > 0) list->AddRectFilled(p0, {p0.x + (p1.x - p0.x) * fill, p1.y}, ToColor(slider->fillColor, alpha), r);
    }
    if (auto* toggle = object->GetComponent<engine::Toggle>(); toggle && toggle->enabled()) {
      float side = p1.y - p0.y;
      ImVec2 b1{p0.x + side, p1.y};
      list->AddRectFilled(p0, b1, ToColor(engine::Color::Rgb(0x0F1115), alpha), 4 * scale_);
      list->AddRect(p0, b1, ToColor(engine::Color::Rgb(0x8A93A3), alpha), 4 * scale_, 0, std::max(1.0f, 2 * scale_));
      if (toggle->isOn()) {
        // A quarter off each side leaves a mark half as wide as the box: 8 and 16 pixels for a box
        // of 32.
        float inset = side * 0.25f;
        list->AddRectFilled({p0.x + inset, p0.y + inset}, {b1.x - inset, b1.y - inset},
                            ToColor(engine::Color::Rgb(0x6FCF97), alpha), 2 * scale_);
      }
    }
    if (auto* field = object->GetComponent<engine::InputField>(); field && field->enabled()) {
      bool empty = field->text().empty();
      TextStyle style{field->fontSize, empty ? engine::Color::Rgb(0x7A818C) : engine::Color::Rgb(0xF0EDE4),
                      engine::HAlign::Left, engine::VAlign::Middle, false};
      engine::Rect inner{rect.x + 12, rect.y, rect.w - 24, rect.h};
      list->PushClipRect(p0, p1, true);
      DrawText(list, empty ? field->placeholder : field->text(), style, inner, alpha, false);
      if (field->focused) {
        // The caret stands after the last character, found by summing the same advances the text
        // is drawn with. The placeholder adds no width, so an empty field has it at the start.
        const TextMetrics& m = metrics();
        float width = 0;
        if (!empty)
          for (size_t i = 0; i < field->text().size();)
            width += m.advance(DecodeUtf8(field->text(), i)) * field->fontSize;
        float x = inner.x + width + 2;
        float half = field->fontSize * 0.6f;
        list->AddLine(ToScreen(x, rect.y + rect.h / 2 - half), ToScreen(x, rect.y + rect.h / 2 + half),
                      ToColor(engine::Color::Rgb(0xF0EDE4), alpha), std::max(1.0f, 2 * scale_));
      }
      list->PopClipRect();
    }
    if (auto* text = object->GetComponent<engine::Text>(); text && text->enabled())
      DrawText(list, text->text(), {text->fontSize, text->color, text->halign, text->valign, text->wrap}, rect, alpha);
    EndPiece(list, object, firstVertex, firstIndex, pieceClip);
  }

  auto* scroll = object->GetComponent<engine::ScrollRect>();
  ImVec4 inner = clip;
  if (scroll) {
    inner = {std::max(clip.x, p0.x), std::max(clip.y, p0.y), std::min(clip.z, p1.x), std::min(clip.w, p1.y)};
    // Returns before the push, so each push below still meets its pop.
    if (inner.z <= inner.x || inner.w <= inner.y) return;
    list->PushClipRect({inner.x, inner.y}, {inner.z, inner.w}, true);
  }
  for (auto& child : object->children()) DrawObject(list, child.get(), alpha, inner);
  // Drawn after the children to lie over them, and recorded as a piece of its own because theirs
  // came in between.
  if (scroll) {
    float view = rect.h;
    int firstVertex = list->VtxBuffer.Size, firstIndex = list->IdxBuffer.Size;
    ImVec4 pieceClip = CurrentClip(list);
    if (scroll->contentHeight > view + 1) {
      float track = p1.y - p0.y;
      // The thumb's share of the track is the view's share of the content: a view of 200 in a
      // content of 800 gives a quarter. The minimum keeps it visible in long lists.
      float thumb = std::max(track * view / scroll->contentHeight, 24 * scale_);
      // Position 1 is the top of the content and puts the thumb at the top of the track; 0 puts
      // its lower end at the bottom.
      float top = p0.y + (track - thumb) * (1 - scroll->verticalNormalizedPosition());
      list->AddRectFilled({p1.x - 8 * scale_, top}, {p1.x - 2 * scale_, top + thumb},
                          ToColor(engine::Color::Rgb(0x8A93A3, 0.7f), alpha), 3 * scale_);
    }
    EndPiece(list, object, firstVertex, firstIndex, pieceClip);
    list->PopClipRect();
  }
}

void Renderer::DrawText(ImDrawList* list, const std::string& source, const TextStyle& text, engine::Rect rect,
                        float alpha, bool rich) {
  if (source.empty()) return;
  // Colour tags are taken out of what is shown and drawn as colours; typed text is shown as typed.
  RichText parsed = rich ? ParseRichText(source) : RichText{source, {}};
  const std::string& s = parsed.plain;
  // Laid out as the layout measured it: the same lines, the same line height.
  const TextMetrics& m = metrics();
  float size = text.fontSize * m.lineHeight;  // reference pixels per line
  // Lines, like the colour spans, are byte ranges into s, with widths in canvas units.
  auto lines = LayOutLines(s, text.fontSize, rect.w, text.wrap, m);
  float screenSize = size * scale_;
  // The quotient is the font size times the scale: size 40 uses the large font at scale 1, but at
  // 0.75 it is 30 and uses the base one. With the built-in font both are the same and large stays
  // false.
  bool large = screenSize / fonts_.emRatio() > kLargeFromPixels && fonts_.large() != fonts_.base();
  ImFont* font = large ? fonts_.large() : fonts_.base();
  // Every character on screen must be in the atlas: note the missing ones for a rebuild.
  bool missing = false;
  for (size_t i = 0; i < s.size();) {
    char32_t c = DecodeUtf8(s, i);
    if (c < 0x20 || c > 0xFFFF) continue;
    // The lookup without fallback is what reveals a gap; the ordinary one would return the
    // substitute glyph.
    if (!font->FindGlyphNoFallback(static_cast<ImWchar>(c))) {
      fonts_.NoteMissing(static_cast<ImWchar>(c), large);
      missing = true;
    }
  }
  if (missing && large) font = fonts_.base();  // until the rebuild, draw the small glyphs larger
  // Text taller than its rectangle is not shrunk: three lines of 40 centred in a height of 100
  // start 10 above it.
  float total = static_cast<float>(lines.size()) * size;
  float y = rect.y;
  if (text.valign == engine::VAlign::Middle)
    y += (rect.h - total) / 2;
  else if (text.valign == engine::VAlign::Bottom)
    y += rect.h - total;
  ImU32 color = ToColor(text.color, alpha);
  for (const TextLine& line : lines) {
    float x = rect.x;
    if (text.halign == engine::HAlign::Center)
      x += (rect.w - line.width) / 2;
    else if (text.halign == engine::HAlign::Right)
      x += rect.w - line.width;
    // Split the line where a colour span starts or ends; each piece is drawn in its own colour.
    size_t pos = line.begin;
    // With a line of bytes 0–10 and a span of 3–6 the pieces are 0–3, 3–6 and 6–10. Where spans
    // overlap, the later in the list gives the colour. Each end chosen lies beyond pos, so the
    // loop moves on.
    while (pos < line.end) {
      size_t next = line.end;
      ImU32 pieceColor = color;
      for (const ColorSpan& span : parsed.spans) {
        if (span.begin > pos && span.begin < next) next = span.begin;
        if (span.begin <= pos && pos < span.end) {
          pieceColor = ToColor(span.color, alpha);
          next = std::min(next, span.end);
        }
      }
      ImVec2 at = ToScreen(x, y);
      // Only the drawn position is rounded to whole pixels; x and y keep their fractions, so the
      // error does not add up over pieces and lines.
      list->AddText(font, screenSize, {std::round(at.x), std::round(at.y)}, pieceColor, s.data() + pos,
                    s.data() + next);
      // Moves on by the layout's metrics, whichever font was drawn, so the next piece starts where
      // the layout measured it.
      for (size_t i = pos; i < next;) x += m.advance(DecodeUtf8(s, i)) * text.fontSize;
      pos = next;
    }
    y += size;
  }
}

}  // namespace app
