/*
 * Maps the rows of the event table to EventData and hands out each option's results as a list
 * without the empty ones, so a caller gets at most two for the first option and three for the
 * second.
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

std::vector<std::string> EventData::GetOption2Results() const {
  std::vector<std::string> results;
  AppendIfPresent(results, Option2Result1);
  AppendIfPresent(results, Option2Result2);
  AppendIfPresent(results, Option2Result3);
  return results;
}

const TableShape<EventData>& EventTableShape() {
  // Built once, on the first call, and shared. Each pair ties a JSON key to the member it fills,
  // so a renamed key has to be changed here.
  static const TableShape<EventData> shape{
      "EventTable.json",
      false,
      {
          {"Environment", &EventData::Environment},
          {"EventNumber", &EventData::EventNumber},
          {"Event", &EventData::Event},
          {"Option1", &EventData::Option1},
          {"Option1Result1", &EventData::Option1Result1},
          {"Option1Result2", &EventData::Option1Result2},
          {"Option2", &EventData::Option2},
          {"Option2Result1", &EventData::Option2Result1},
          {"Option2Result2", &EventData::Option2Result2},
          {"Option2Result3", &EventData::Option2Result3},
      },
      {},
  };
  return shape;
}

bool ReadSimple(const engine::json::Json& json, EventData& out) {
  using engine::json::Get;
  // Goes through the table's own shape, so the keys are listed in one place.
  EventTableShape().Read(json, out);
  return true;
}

}  // namespace game
