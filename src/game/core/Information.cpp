#include "game/core/Information.h"

#include <vector>

#include "engine/Scene.h"

namespace game {

void Information::Awake() {
  single::Awake();
  if (!IsRegistered()) return;
  engine::SceneManager::sceneLoaded().Subscribe(this, [this](const std::string&) { BindLabel(); });
}

void Information::BindLabel() {
  engine::GameObject* object = engine::SceneManager::Find("ExploreInformation");
  InformationText = object ? object->GetComponent<engine::Text>() : nullptr;
  if (InformationText && !information.empty()) {
    information = TrimToLastLines(information, MAX_MESSAGES);
    Show();
  }
}

void Information::Show() {
  if (engine::Text* label = InformationText.get()) label->SetText(information);
}

std::string Information::TrimToLastLines(const std::string& text, int maxLines) {
  if (text.empty() || maxLines <= 0) return text;
  // Walk back from the end: the start of the maxLines-th line from the end follows the
  // maxLines-th line feed counted from the end.
  int feeds = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != '\n') continue;
    if (++feeds == maxLines) return text.substr(i + 1);
  }
  return text;
}

std::string Information::ShowInformation(const std::string& text) {
  information = information.empty() ? text : information + "\n" + text;
  information = TrimToLastLines(information, MAX_MESSAGES);
  Show();
  return information;
}

void Information::ClearMessages() {
  information.clear();
  if (engine::Text* label = InformationText.get()) label->SetText("");
}

void Information::RestoreMessages(const std::string& messages) {
  information = TrimToLastLines(messages, MAX_MESSAGES);
  Show();
}

}  // namespace game
