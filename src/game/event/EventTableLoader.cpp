/*
 * Reads the event table on demand and hands out random events by environment. Each row is stored
 * once and shared by the full list and by its environment's list, so both views point at the same
 * object. A lookup first makes sure the table was read, then picks from the matching list, and
 * falls back to a freshly built default event when the environment is unknown.
 */
#include "game/event/EventTableLoader.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/json/JsonHelper2.h"

namespace game {

void EventTableLoader::LoadEventTable() {
  if (isLoaded) return;
  auto text = engine::Resources::LoadText("EventTable");
  if (!text) {
    engine::Log::Error("找不到 Resources/EventTable.json 文件！");
    return;
  }
  std::string_view json = engine::json::StripBom(*text);
  engine::json::TableScope scope("EventTable.json", false);  // a refused text: the line below
  auto rows = JsonHelper2::FromJson<EventData>(json);
  if (rows && !rows->empty()) {
    // The old lists are dropped only once new rows are known to be usable.
    allEvents.clear();
    eventsByEnvironment.clear();
    environmentOrder.clear();
    for (auto& row : *rows) {
      // The row is moved into a shared constant object, so its fields must be read through the
      // pointer from here on.
      auto shared = std::make_shared<const EventData>(std::move(row));
      allEvents.push_back(shared);
      auto& list = eventsByEnvironment[shared->Environment];
      // Asking for the list creates it empty, so an empty list marks the environment's first row.
      // The test must come before the push, or no environment would ever be recorded.
      if (list.empty()) environmentOrder.push_back(shared->Environment);
      list.push_back(shared);
    }
    engine::Log::Info("事件表加载完成，共 " + std::to_string(allEvents.size()) + " 个事件，分布在 " +
                      std::to_string(eventsByEnvironment.size()) + " 种环境中");
    for (const auto& environment : environmentOrder)
      engine::Log::Info("  环境 [" + environment + "] : " + std::to_string(eventsByEnvironment[environment].size()) +
                        " 个事件");
  } else {
    engine::Log::Error("解析EventTable.json失败！");
  }
  // Set after a refused or empty table too, so the text is parsed only once; lookups then answer
  // with the default event.
  isLoaded = true;
}

std::shared_ptr<const EventData> EventTableLoader::GetRandomEventByEnvironment(const std::string& environment) {
  LoadEventTable();
  auto found = eventsByEnvironment.find(environment);
  if (found == eventsByEnvironment.end()) {
    engine::Log::Warning("未找到环境 [" + environment + "] 的事件，使用默认事件");
    return GetDefaultEvent();
  }
  const auto& list = found->second;
  if (list.empty()) {
    engine::Log::Warning("环境 [" + environment + "] 没有可用事件，使用默认事件");
    return GetDefaultEvent();
  }
  // The upper bound is the last index: with 3 events the draw lies within 0 and 2.
  int index = engine::Random::Range(0, static_cast<int>(list.size()) - 1);
  const auto& picked = list[static_cast<size_t>(index)];
  engine::Log::Info("随机选中事件: " + std::to_string(picked->EventNumber) + " - " + picked->Event +
                    " (环境:" + environment + ")");
  return picked;
}

std::shared_ptr<EventData> EventTableLoader::GetDefaultEvent() {
  auto event = std::make_shared<EventData>();
  event->Environment = "默认";
  event->EventNumber = 0;
  event->Event = "你发现了一些有趣的痕迹...";
  event->Option1 = "调查";
  event->Option1Result1 = "你获得了一些物品";
  event->Option2 = "离开";
  event->Option2Result1 = "你决定继续前进";
  return event;
}

}  // namespace game
