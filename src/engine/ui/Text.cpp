/*
 * Stores a label's text and finds labels by path; each real change raises the revision, so an
 * older measurement shows as stale.
 */
#include "engine/ui/Text.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
  Engine::MarkDirty();
}

Text* TextAt(GameObject* root, std::string_view path) {
  GameObject* object = root ? root->FindChild(path) : nullptr;
  return object ? object->GetComponent<Text>() : nullptr;
}

}  // namespace engine
