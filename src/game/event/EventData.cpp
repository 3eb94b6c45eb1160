/*
 * Fills one event record from a JSON row and lists each choice's result texts without the blank
 * ones.
 */
#include "game/event/EventData.h"

namespace game {

namespace {
void AppendIfPresent(std::vector<std::string>& out, const std::string& text) {
  if (!text.empty()) out.push_back(text);
}
}  // namespace

std::vector<std::string> EventData::GetOption1Results() const {
  std::vector<std::string> results;
  AppendIfPresent(results, Option1Result1);
  AppendIfPresent(results, Option1Result2);
  return results;
}

// Positions close up over blanks: with only the first and third results set, the third is at index
// 1. With none set the list is empty.
std::vector<std::string> EventData::GetOption2Results() const {
  std::vector<std::string> results;
  AppendIfPresent(results, Option2Result1);
  AppendIfPresent(results, Option2Result2);
  AppendIfPresent(results, Option2Result3);
  return results;
}

// Returns true for every row, so one with missing keys is still accepted.
bool ReadSimple(const engine::json::Json& json, EventData& out) {
  using engine::json::Get;
  Get(json, "Environment", out.Environment);
  Get(json, "EventNumber", out.EventNumber);
  Get(json, "Event", out.Event);
  Get(json, "Option1", out.Option1);
  Get(json, "Option1Result1", out.Option1Result1);
  Get(json, "Option1Result2", out.Option1Result2);
  Get(json, "Option2", out.Option2);
  Get(json, "Option2Result1", out.Option2Result1);
  Get(json, "Option2Result2", out.Option2Result2);
  Get(json, "Option2Result3", out.Option2Result3);
  return true;
}

}  // namespace game
