#include "engine/ui/Text.h"

#include "engine/Engine.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Engine::MarkDirty();
}

}  // namespace engine
