#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// A clipped view onto a taller content child. The content's height comes from its layout group,
// or from the text it holds as measured by the layout.
class ScrollRect : public Component {
 public:
  GameObject* content = nullptr;  // a child of this object, set by the scene builder
  float scrollOffset = 0;         // pixels scrolled down from the top
  float contentHeight = 0;        // filled in by layout
  // A log: the view follows the newest line at the bottom, unless the player scrolled up; it
  // follows again once the player is back at the bottom.
  bool stickToBottom = false;

  // Scrolls to the bottom now and after the next layout; a log follows again.
  void ScrollToBottom();
  // Unity-style position: 1 at the top, 0 at the bottom.
  float verticalNormalizedPosition() const;
  // The player's scrolling (positive: down), stopped at the top and the bottom.
  void ScrollBy(float pixels);
  // Clamps the offset to the content and applies a pending scroll to the bottom.
  void ApplyLayout(float viewHeight);
  // Whether a log follows its newest line now.
  bool following() const { return stickToBottom && following_; }
  std::string_view KindName() const override { return "ScrollRect"; }

 private:
  float viewHeight_ = 0;
  bool pendingBottom_ = false;
  bool following_ = true;
};

}  // namespace engine
