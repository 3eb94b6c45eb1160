/*
 * Turns scaled play time into a game calendar and shows it. Update gathers frame time and calls
 * TimeChange when a minute is full, which rolls hours, days, seasons and years over and at
 * intervals drains the player through running. AddMinutes takes the same path for time that is
 * spent at once. Labels are bound at the start and after each scene load, and UpdateUI refills
 * them every frame.
 */
#include "game/core/sceneont.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/DifficultyLevel.h"
#include "game/core/running.h"

namespace game {

namespace {

void SetIfBound(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

// A label that is still bound is kept and not looked up again.
void BindIfUnbound(engine::Ref<engine::Text>& label, const char* name) {
  if (label) return;
  engine::GameObject* object = engine::SceneManager::Find(name);
  label = object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void sceneont::Awake() {
  single::Awake();
  if (!IsRegistered()) return;
  engine::SceneManager::sceneLoaded().Subscribe(this, [this](const std::string&) {
    BindLabels();
    UpdateUI();
  });
}

void sceneont::Start() {
  BindLabels();
  UpdateUI();
}

void sceneont::BindLabels() {
  BindIfUnbound(YMDText, "ymd");
  BindIfUnbound(EraText, "era");
  BindIfUnbound(SeasonText, "season");
  BindIfUnbound(DtimeText, "daytime");
  BindIfUnbound(WeatherText, "weather");
  BindIfUnbound(SunMoonText, "sunmoon");
  BindIfUnbound(VisibilityText, "visibility");
  BindIfUnbound(LocationText, "location");
  BindIfUnbound(EnvironmentText, "environment");
}

void sceneont::Update() {
  timeAcc += engine::Time::deltaTime();
  if (timeAcc >= TimeSpeed) {
    timeAcc = 0;
    TimeChange();
  }
  engine::Engine::WakeAfter(TimeSpeed - timeAcc);  // the frame of the next minute
  UpdateUI();
}

void sceneont::TimeChange() {
  Min += 1;
  // Stops at the largest int, since signed overflow is undefined.
  if (minutesSinceSave < std::numeric_limits<int>::max()) ++minutesSinceSave;
  minutesSinceLastDecay += 1;
  if (minutesSinceLastDecay >= kMinutesPerDrain) {
    minutesSinceLastDecay = 0;
    ReduceHungerAndSanity();
  }
  if (Min < 60) return;
  Hour += 1;
  Min = 0;
  // Hour is not wrapped yet: at midnight it is 24, which lies past 18, so a moon of the ending day
  // is chosen.
  SunMoon = GetSunMoon(Hour, SeasonDay);
  if (Hour < 24) return;
  Hour = 0;
  int endedDay = SeasonDay;
  SeasonDay += 1;
  if (endedDay >= kDaysPerSeason) {
    // After day 32 of 冬 the index goes from 3 to 0, which starts 春 at day 1 and the next year.
    seasonIndex = (seasonIndex + 1) % 4;
    Season = Seasons[static_cast<size_t>(seasonIndex)];
    SeasonDay = 1;
    if (seasonIndex == 0 && Year < kMaxYear) Year += 1;
  }
  Weather = GetWeather(SeasonDay);
}

// Minute by minute, so that no hour change, midnight or drain is jumped over. Zero or less does
// nothing.
void sceneont::AddMinutes(int minutes) {
  for (int i = 0; i < minutes; ++i) TimeChange();
}

// Creates the run if there is none. A fall caused here is left to running::Update, which ends the
// run.
void sceneont::ReduceHungerAndSanity() {
  running* run = running::Instance();
  if (!run->player) return;
  int a = engine::Random::Range(kDrainHungerMin, kDrainHungerMax);
  int b = engine::Random::Range(kDrainSanityMin, kDrainSanityMax);
  run->player->ModifyRes(-a);
  run->player->ModifySan(-b);
  run->UpdateUI();
}

// Random by day, so TimeChange asks once an hour and keeps the result; asking each frame would
// make the sky flicker. The moon follows the day of the season, and the plain last name is for
// days outside 1 to 33.
std::string sceneont::GetSunMoon(int hour, int day) const {
  if (hour >= 6 && hour <= 18) return engine::Random::Range(0, 1) == 0 ? "晴" : "阴";
  if (day == 1) return "新月";
  if (day >= 2 && day <= 4) return "娥眉月";
  if (day >= 5 && day <= 7) return "上弦月";
  if (day >= 8 && day <= 14) return "盈凸月";
  if (day == 15) return "满月";
  if (day >= 16 && day <= 22) return "亏凸月";
  if (day >= 23 && day <= 25) return "下弦月";
  if (day >= 26 && day <= 33) return "残月";
  return "月";
}

std::string sceneont::GetWeather(int) const {
  static constexpr std::array<const char*, 10> kWeathers = {"微风", "大风", "小雨", "大雨", "雷暴雨",
                                                            "多云", "狂风", "暴雨", "暴风", "雾天"};
  return kWeathers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kWeathers.size()) - 1))];
}

// Levels other than 2 and 3 read as the life era.
std::string sceneont::GetEraName() const {
  switch (CurrentDifficultyLevel()) {
    case 3:
      return "混乱纪元";
    case 2:
      return "文明纪元";
    default:
      return "生命纪元";
  }
}

std::string sceneont::DateText() const {
  return GetEraName() + std::to_string(Year) + "年 " + Season + " 第" + std::to_string(SeasonDay) + "天";
}

std::string sceneont::ClockText() const {
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d", Hour, Min);
  return clock;
}

// The date label stands for the whole clock panel: without it nothing is written.
void sceneont::UpdateUI() {
  if (!YMDText) return;
  SetIfBound(EraText, GetEraName());
  SetIfBound(YMDText, DateText());
  SetIfBound(SeasonText, Season + "季");
  SetIfBound(DtimeText, ClockText());
  SetIfBound(WeatherText, Weather);
  SetIfBound(SunMoonText, SunMoon);
  SetIfBound(VisibilityText, "能见度：" + std::to_string(Visibility) + "%");
  SetIfBound(LocationText, "所在地：" + Location);
  SetIfBound(EnvironmentText, "环境：" + Environment);
}

void sceneont::RestoreTimeData(const TimeSaveData& data) {
  Year = data.Year;
  // Out-of-range values move to the nearest end: day 40 becomes 32, hour 24 becomes 23.
  SeasonDay = std::clamp(data.SeasonDay, 1, kDaysPerSeason);
  Hour = std::clamp(data.Hour, 0, 23);
  Min = std::clamp(data.Min, 0, 59);
  Weather = data.Weather;
  SunMoon = data.SunMoon;
  Visibility = data.Visibility;
  Location = data.Location;
  Environment = data.Environment;
  auto known = std::find(Seasons.begin(), Seasons.end(), data.Season);
  if (known != Seasons.end()) seasonIndex = static_cast<int>(known - Seasons.begin());
  // An unknown season keeps the current one, so the name and the calendar agree.
  Season = Seasons[static_cast<size_t>(seasonIndex)];
  // A loaded clock is where the save left it: nothing is unsaved yet.
  MarkSaved();
  UpdateUI();
}

TimeSaveData sceneont::GetTimeData() const {
  // Filled by position, so the order must match that of TimeSaveData.
  return {Year, SeasonDay, Season, Hour, Min, Weather, SunMoon, Visibility, Location, Environment};
}

engine::Routine sceneont::DelayedUpdateUI() {
  co_await engine::NextFrame{};
  UpdateUI();
}

}  // namespace game
