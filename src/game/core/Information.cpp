/*
 * Appends each message to one string joined by line feeds, trims it and writes it to a scene label
 * that may be absent. ShowInformation and RestoreMessages both bound line length and line count
 * before Show runs. The string outlives the label, so each scene load looks the label up again and
 * refills it. linesShown keeps growing while old lines are trimmed away, so a caller can note it
 * as a mark and later ask LinesSince for what followed.
 */
#include "game/core/Information.h"

#include <algorithm>
#include <vector>

#include "engine/Scene.h"

namespace game {

void Information::Awake() {
  single::Awake();
  // A copy the base rejected must not subscribe, or two objects would answer each scene load.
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
  // With "a\nb\nc" and maxLines 2, the second feed from the end is at index 1, so "b\nc" is
  // returned.
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != '\n') continue;
    if (++feeds == maxLines) return text.substr(i + 1);
  }
  return text;
}

std::string Information::BoundLineLength(const std::string& text, size_t maxCharacters) {
  if (text.size() <= maxCharacters || maxCharacters == 0) return text;  // no line can be longer
  std::string out;
  out.reserve(std::min(text.size(), maxCharacters * 4));
  size_t characters = 0;  // in the current line
  bool cut = false;       // the current line was cut: skip to its end
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      out += '\n';
      characters = 0;
      cut = false;
      continue;
    }
    if (cut) continue;
    const bool starts = (byte & 0xC0) != 0x80;  // the first byte of a character
    // With a limit of 4, "abcde" becomes "abc…", while a line "abcd" followed by a line feed keeps
    // its "d".
    if (starts && ++characters == maxCharacters) {
      // Keep the line's last character only when the line ends with it.
      size_t next = i + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      if (next < text.size() && text[next] != '\n') {
        out += "…";
        cut = true;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string Information::ShowInformation(const std::string& text) {
  const std::string line = BoundLineLength(text, MAX_LINE_CHARACTERS);
  linesShown += 1 + static_cast<uint64_t>(std::count(line.begin(), line.end(), '\n'));
  information = information.empty() ? line : information + "\n" + line;
  information = TrimToLastLines(information, MAX_MESSAGES);
  Show();
  return information;
}

std::vector<std::string> Information::LinesSince(uint64_t mark) const {
  std::vector<std::string> lines;
  if (mark >= linesShown || information.empty()) return lines;
  // A mark of 5 with 8 lines shown asks for 3, collected from the newest backwards and reversed on
  // return.
  uint64_t wanted = linesShown - mark;
  size_t end = information.size();
  while (wanted-- > 0) {
    size_t feed = information.rfind('\n', end == 0 ? 0 : end - 1);
    if (end == 0) break;
    size_t start = feed == std::string::npos ? 0 : feed + 1;
    lines.push_back(information.substr(start, end - start));
    if (feed == std::string::npos) break;
    end = feed;
  }
  return {lines.rbegin(), lines.rend()};
}

void Information::ClearMessages() {
  information.clear();
  if (engine::Text* label = InformationText.get()) label->SetText("");
}

void Information::RestoreMessages(const std::string& messages) {
  // Restored lines leave linesShown alone, so they do not count as newly shown.
  information = BoundLineLength(TrimToLastLines(messages, MAX_MESSAGES), MAX_LINE_CHARACTERS);
  Show();
}

}  // namespace game
