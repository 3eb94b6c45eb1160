#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace engine {

// The one random source of the game. Seedable; tests can script exact draws: a scripted value is
// returned as the next draw's result (rounded for integers, clamped into the asked range; Value()
// clamps into [0, 1)).
class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [min, max], both ends included. An empty range (min > max) draws nothing, logs a
  // warning and returns min.
  static int Range(int min, int max);
  // Float in [min, max]; min > max swaps them.
  static float Range(float min, float max);
  // Uniform draw in [0, 1).
  static float Value();

  static void Script(std::initializer_list<double> draws);
  static void PushDraw(double draw);
  static void ClearScript();
  static size_t ScriptedLeft();

 private:
  static bool PopScripted(double& out);
  static inline std::mt19937_64 engine_{20240601u};
  static inline std::deque<double> script_;
};

}  // namespace engine
