#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {

void Random::Seed(uint64_t seed) { engine_.seed(seed); }

bool Random::PopScripted(double& out) {
  if (script_.empty()) return false;
  out = script_.front();
  script_.pop_front();
  return true;
}

int Random::Range(int min, int max) {
  if (min > max) {
    // An empty range (an exclusive upper end passed as count - 1 with count 0, say): nothing is
    // drawn, and the lower end comes back so a caller's index stays in its usual place.
    Log::Warning("Random.Range: empty range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    return min;
  }
  double scripted;
  if (PopScripted(scripted)) {
    if (std::isnan(scripted)) return min;
    return static_cast<int>(std::clamp<double>(std::round(scripted), min, max));
  }
  std::uniform_int_distribution<int> dist(min, max);
  return dist(engine_);
}

float Random::Range(float min, float max) {
  if (min > max) std::swap(min, max);
  double scripted;
  if (PopScripted(scripted))
    return std::isnan(scripted) ? min : static_cast<float>(std::clamp<double>(scripted, min, max));
  if (min == max) return min;
  std::uniform_real_distribution<double> dist(min, max);
  return std::min(static_cast<float>(dist(engine_)), max);
}

float Random::Value() {
  double scripted;
  constexpr float kBelowOne = 0.99999994f;  // the largest float below 1
  if (PopScripted(scripted))
    return std::isnan(scripted) ? 0.0f : std::clamp(static_cast<float>(scripted), 0.0f, kBelowOne);
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  float v = dist(engine_);
  return v >= 1.0f ? kBelowOne : v;
}

void Random::Script(std::initializer_list<double> draws) {
  script_.clear();
  script_.insert(script_.end(), draws.begin(), draws.end());
}
void Random::PushDraw(double draw) { script_.push_back(draw); }
void Random::ClearScript() { script_.clear(); }
size_t Random::ScriptedLeft() { return script_.size(); }

}  // namespace engine
