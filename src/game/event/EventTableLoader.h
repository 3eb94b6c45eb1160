#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/single.h"
#include "game/event/EventData.h"

namespace game {

// Holds the random events of "EventTable", grouped by sub-area. Created on first use, read once,
// kept across scene loads for the rest of the run; the save game's teardown removes it and the
// next use reads the table again.
class EventTableLoader : public single<EventTableLoader> {
 public:
  // Reads the table once; a missing resource is tried again on the next call.
  void LoadEventTable();
  // A random event of that sub-area (one of the table's own rows), or the default event.
  std::shared_ptr<const EventData> GetRandomEventByEnvironment(const std::string& environment);
  // A new default event on every call.
  static std::shared_ptr<EventData> GetDefaultEvent();
  bool IsLoaded() const { return isLoaded; }

  const std::vector<std::shared_ptr<const EventData>>& AllEvents() const { return allEvents; }
  const std::map<std::string, std::vector<std::shared_ptr<const EventData>>>& EventsByEnvironment() const {
    return eventsByEnvironment;
  }

 private:
  std::vector<std::shared_ptr<const EventData>> allEvents;
  std::map<std::string, std::vector<std::shared_ptr<const EventData>>> eventsByEnvironment;
  std::vector<std::string> environmentOrder;  // sub-areas in order of their first row
  bool isLoaded = false;
};

}  // namespace game
