#pragma once

#include <string>

#include "game/passive/PassiveConfigData.h"

namespace game {

// One passive the player owns: which row it is, its level and the proficiency gathered toward the
// next level, and the effect text of its level. Owned by the passive manager's list and copied
// field by field into the save file.
class PlayerPassiveData {
 public:
  PlayerPassiveData() = default;

  int PassiveID = 0;
  std::string PassiveName;
  int CurrentLevel = 1;
  int CurrentProficiency = 0;
  int MaxProficiency = 0;
  std::string CurrentEffect;
  int MercyRemaining = -1;  // mercy saves left (50022 only); -1 until the battle first counts them

  // The effect text of a row at a level: each {Column[...]*scale:Fn} placeholder becomes the
  // column's entry for that level times the scale, written with n decimals. A placeholder that
  // names no list column, has no entry at the level or asks for another number format stays as
  // written. "无效果" for a missing row or an empty template.
  static std::string CalculateEffectText(const PassiveConfigData* config, int level);

  // Adds proficiency and levels up as far as it reaches; true when at least one level was gained.
  // Nothing is added at the highest level.
  bool AddProficiency(int addValue, const PassiveConfigData& config);

  // The level as digits below 10, "Max" from 10 on.
  std::string GetLevelDisplayText() const;
};

}  // namespace game
