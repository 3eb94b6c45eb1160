/*
 * Builds the three non-empty event forms; each factory starts from an empty event and sets only
 * the fields of its form.
 */
#include "game/talent/TalentEvent.h"

#include <utility>

namespace game {

TalentEvent TalentEvent::Text(std::string_view text) {
  TalentEvent event;
  event.form_ = Form::Text;
  event.text_ = std::string(text);
  return event;
}

TalentEvent TalentEvent::Boxed(int value) {
  TalentEvent event;
  event.form_ = Form::Boxed;
  event.amount_ = value;
  return event;
}

TalentEvent TalentEvent::Tagged(int amount, std::string_view tag) {
  TalentEvent event;
  event.form_ = Form::Tagged;
  event.amount_ = amount;
  // The tag shares the text field; `form_` keeps IsText from matching it.
  event.text_ = std::string(tag);
  return event;
}

}  // namespace game
