#pragma once

#include <array>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/TimeSaveData.h"
#include "game/core/single.h"

namespace game {

// The game clock and the player's place in the world: minutes, hours, days of a 32-day season,
// seasons and years, the day's weather and the hour's sun or moon, the region and sub-area.
// Every 30 game minutes it drains the player's hunger and sanity. It runs in every scene while it
// exists (one game minute per TimeSpeed seconds of scaled time) and writes the home screen's nine
// clock texts. Lives across scene loads until the save game's teardown.
class sceneont : public single<sceneont> {
 public:
  static constexpr int kDaysPerSeason = 32;
  // The last year the calendar counts (and a save holds): the clock stays in it.
  static constexpr int kMaxYear = 1000000;

  int Year = 730;
  int SeasonDay = 10;
  std::string Season = "夏";
  int Hour = 9;
  int Min = 0;
  std::string Weather = "微风";
  std::string SunMoon = "晴";
  int Visibility = 100;
  std::string Location = "维瑟瑞亚中部";
  std::string Environment = "溪谷密林";

  engine::Ref<engine::Text> EraText, YMDText, SeasonText, DtimeText, WeatherText, SunMoonText, VisibilityText,
      LocationText, EnvironmentText;

  float TimeSpeed = 1.0f;
  float timeAcc = 0;
  static constexpr std::array<const char*, 4> Seasons = {"春", "夏", "秋", "冬"};

  // Advances exactly one game minute.
  void TimeChange();
  void UpdateUI();
  // The date as the clock shows it ("生命纪元730年 夏 第10天") and the time of day ("09:00").
  std::string DateText() const;
  std::string ClockText() const;
  // Load game: takes the saved clock, holding a broken day, hour, minute or season to the
  // calendar so that it keeps running.
  void RestoreTimeData(const TimeSaveData& data);
  TimeSaveData GetTimeData() const;
  std::string GetEraName() const;
  std::string GetSunMoon(int hour, int day) const;
  std::string GetWeather(int day = 0) const;
  void ReduceHungerAndSanity();
  void AddMinutes(int minutes);
  engine::Routine DelayedUpdateUI();
  int SeasonIndex() const { return seasonIndex; }
  // Game minutes since the run was last saved or loaded; a run never saved nor loaded has no mark.
  void MarkSaved() {
    hasSaveMark = true;
    minutesSinceSave = 0;
  }
  bool HasSaveMark() const { return hasSaveMark; }
  int MinutesSinceSave() const { return minutesSinceSave; }
  // How many hunger and sanity drains the next `minutes` game minutes bring.
  int DrainsWithin(int minutes) const { return (minutesSinceLastDecay + minutes) / kMinutesPerDrain; }
  // What one drain takes, both ends included.
  static constexpr int kDrainHungerMin = 2, kDrainHungerMax = 3;
  static constexpr int kDrainSanityMin = 1, kDrainSanityMax = 3;
  static constexpr int kMinutesPerDrain = 30;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BindLabels();
  int minutesSinceLastDecay = 0;
  int seasonIndex = 1;
  bool hasSaveMark = false;
  int minutesSinceSave = 0;
};

}  // namespace game
