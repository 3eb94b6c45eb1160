#include "app/headless/Layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "app/headless/RichText.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

struct Found {
  std::vector<engine::LayoutGroup*> layouts;
  std::vector<engine::ScrollRect*> scrolls;
  std::vector<engine::Text*> texts;
  void Clear() {
    layouts.clear();
    scrolls.clear();
    texts.clear();
  }
};

// One walk over the active objects finds every kind (this runs every frame).
void Collect(const engine::GameObject* object, Found& found) {
  if (object->IsDestroyed() || !object->activeSelf()) return;
  for (auto& c : object->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    const std::type_info& type = typeid(*c);
    if (type == typeid(engine::LayoutGroup))
      found.layouts.push_back(static_cast<engine::LayoutGroup*>(c.get()));
    else if (type == typeid(engine::ScrollRect))
      found.scrolls.push_back(static_cast<engine::ScrollRect*>(c.get()));
    else if (type == typeid(engine::Text))
      found.texts.push_back(static_cast<engine::Text*>(c.get()));
  }
  for (auto& child : object->children()) Collect(child.get(), found);
}

void RunLayouts(const Found& found) {
  for (auto it = found.layouts.rbegin(); it != found.layouts.rend(); ++it) (*it)->Apply();
}

// The text's height at its width; measured again only when the text, its width, size or wrapping
// or the measures changed.
float Measure(engine::Text& text, float width, const TextMetrics& metrics) {
  engine::Text::Measured key{text.revision(), width, text.fontSize, text.wrap, metrics.version};
  engine::Text::Measured& m = text.measured;
  if (m.revision == key.revision && m.width == key.width && m.fontSize == key.fontSize && m.wrap == key.wrap &&
      m.metrics == key.metrics)
    return text.preferredHeight;
  m = key;
  std::string plain = ParseRichText(text.text()).plain;
  auto lines = LayOutLines(plain, text.fontSize, width, text.wrap, metrics);
  text.preferredHeight = static_cast<float>(lines.size()) * text.fontSize * metrics.lineHeight;
  return text.preferredHeight;
}

// A wrapped line of a vertical list grows to hold its text; true when one grew.
bool GrowListLine(engine::Text& text) {
  engine::GameObject* object = text.gameObject();
  engine::GameObject* parent = object->parent();
  auto* rt = object->GetComponent<engine::RectTransform>();
  if (!parent || !rt || !text.wrap || rt->anchorMin.y != rt->anchorMax.y) return false;
  auto* layout = parent->GetComponent<engine::LayoutGroup>();
  if (!layout || !layout->enabled() || layout->kind != engine::LayoutGroup::Kind::Vertical ||
      text.preferredHeight <= rt->height())
    return false;
  rt->SetHeight(text.preferredHeight);
  return true;
}

// A scroll view whose content holds text without a layout scrolls over that text: from the view's
// top to the text's last line, and the content's margin above once more below it.
void FitTextContent(engine::ScrollRect& scroll) {
  engine::GameObject* content = scroll.content;
  if (!content || content->IsDestroyed() || content->GetComponent<engine::LayoutGroup>()) return;
  engine::Rect view = engine::WorldRectOf(scroll.gameObject());
  engine::Rect box = engine::WorldRectOf(content);
  float margin = std::max(0.0f, box.y + scroll.scrollOffset - view.y);
  float height = box.h;
  for (engine::Text* text : content->GetComponentsInChildren<engine::Text>()) {
    engine::Rect r = engine::WorldRectOf(text->gameObject());
    height = std::max(height, r.y - box.y + text->preferredHeight);
  }
  scroll.contentHeight = margin + height + margin;
}

}  // namespace

const TextMetrics& HeadlessMetrics() {
  static const TextMetrics metrics{[](char32_t c) { return IsCjk(c) ? 1.0f : c < 0x20 ? 0.0f : 0.5f; }, 1.45f, 0};
  return metrics;
}

std::vector<TextLine> LayOutLines(std::string_view plain, float fontSize, float width, bool wrap,
                                  const TextMetrics& metrics) {
  return WrapText(plain, width, wrap, [&](char32_t c) { return metrics.advance(c) * fontSize; });
}

engine::Rect Letterbox(float windowWidth, float windowHeight) {
  float w = std::max(windowWidth, 1.0f);
  float h = std::max(windowHeight, 1.0f);
  float scale = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
  float vw = engine::kCanvasWidth * scale;
  float vh = engine::kCanvasHeight * scale;
  return {std::floor((w - vw) / 2), std::floor((h - vh) / 2), vw, vh};
}

void LayoutPass(const TextMetrics& metrics) {
  static Found found;
  found.Clear();
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) Collect(root, found);
  // Innermost first: a list's height is known before the list around it is laid out.
  RunLayouts(found);
  bool grew = false;
  for (engine::Text* text : found.texts) {
    Measure(*text, engine::WorldRectOf(text->gameObject()).w, metrics);
    grew = GrowListLine(*text) || grew;
  }
  if (grew) RunLayouts(found);
  for (engine::ScrollRect* scroll : found.scrolls) {
    FitTextContent(*scroll);
    scroll->ApplyLayout(engine::WorldRectOf(scroll->gameObject()).h);
  }
}

}  // namespace app
