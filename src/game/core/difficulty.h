#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/core/single.h"

namespace game {

// The difficulty choice of "DifficultySelection": life (1) opens character formation, the
// civilization (2) and chaos (3) eras are not open yet and only show a tip that fades out. The
// level itself is a static value that outlives the object; only the life button and the exit to
// the start menu set it back to 1. A persistent singleton until the save game's teardown.
class difficulty : public single<difficulty> {
 public:
  // 1 life (生命纪元), 2 civilization (文明纪元), 3 chaos (混乱纪元); 0 until the first one exists.
  static inline int Difficulty = 0;

  engine::Ref<engine::GameObject> tipPanel;
  float displayTime = 0.5f;
  float fadeDuration = 0.5f;

  void life();
  void civilization();
  void chaos();
  // The exit to the start menu.
  static void ResetDifficulty() { Difficulty = 1; }
  // The back key of the era choice: the title screen.
  static void BackToTitle();

  bool IsFading() const { return IsRunning(fadeRoutine); }

 protected:
  void Awake() override;

 private:
  void ShowTip();
  engine::Routine FadeTip();
  engine::RoutineHandle fadeRoutine;
};

}  // namespace game
