#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// A clipped view onto a taller content child. The content's height comes from its layout group,
// or from the text it holds as measured by the renderer.
class ScrollRect : public Component {
 public:
  GameObject* content = nullptr;  // a child of this object, set by the scene builder
  float scrollOffset = 0;         // pixels scrolled down from the top
  float contentHeight = 0;        // filled in by layout or the renderer
  bool stickToBottom = false;     // keep showing the newest line at the bottom

  // Scrolls to the bottom now and after the next layout.
  void ScrollToBottom();
  // Unity-style position: 1 at the top, 0 at the bottom.
  float verticalNormalizedPosition() const;
  void ScrollBy(float pixels);
  // Clamps the offset to the content and applies a pending scroll to the bottom.
  void ApplyLayout(float viewHeight);
  std::string_view KindName() const override { return "ScrollRect"; }

 private:
  float viewHeight_ = 0;
  bool pendingBottom_ = false;
};

}  // namespace engine
