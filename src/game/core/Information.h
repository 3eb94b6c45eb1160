#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/single.h"

namespace game {

// The player's message log outside battle: the last 250 lines as one text, shown in the scene's
// "ExploreInformation" label when there is one. Lives across scene loads until the save game's
// teardown; the next use then starts an empty log.
class Information : public single<Information> {
 public:
  static constexpr int MAX_MESSAGES = 250;
  // The longest line kept, in characters: a longer one is cut and ends in "…".
  static constexpr size_t MAX_LINE_CHARACTERS = 1000;

  // Appends the text as the newest line(s) and shows the log; returns the whole log.
  std::string ShowInformation(const std::string& text);
  void ClearMessages();
  // Replaces the log by saved messages (only their last 250 lines are kept) and shows it.
  void RestoreMessages(const std::string& messages);
  const std::string& GetAllMessages() const { return information; }
  // How many lines were shown since the log was made: a mark to read the newer ones back with.
  uint64_t LinesShown() const { return linesShown; }
  // The lines shown since the mark, oldest first, as far as the log still keeps them.
  std::vector<std::string> LinesSince(uint64_t mark) const;

  // The text cut to its last `maxLines` lines (every line feed starts a line, empty ones too).
  static std::string TrimToLastLines(const std::string& text, int maxLines);
  // The text with every line longer than maxCharacters (UTF-8 characters) cut to its first
  // maxCharacters - 1 and "…".
  static std::string BoundLineLength(const std::string& text, size_t maxCharacters);

  engine::Ref<engine::Text> InformationText;

 protected:
  void Awake() override;

 private:
  void BindLabel();
  void Show();
  std::string information;
  uint64_t linesShown = 0;
};

}  // namespace game
