#pragma once

#include <string>

namespace game {

// The clock as the save file keeps it.
struct TimeSaveData {
  int Year = 0;
  int SeasonDay = 0;
  std::string Season;
  int Hour = 0;
  int Min = 0;
  std::string Weather;
  std::string SunMoon;
  int Visibility = 0;
  std::string Location;
  std::string Environment;
};

}  // namespace game
