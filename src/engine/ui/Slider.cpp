/*
 * Keeps the slider's value inside its bounds and marks the engine dirty only on a real change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Math.h"

namespace engine {

void Slider::SetValue(float v) {
  // A NaN would pass the clamp and never equal value_, so it becomes minValue.
  if (std::isnan(v)) v = minValue;
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (v == value_) return;
  value_ = v;
  Engine::MarkDirty();
}

float Slider::normalizedValue() const { return SafeFraction(value_ - minValue, maxValue - minValue); }

std::string Slider::DumpText() const { return FloatToString(value_) + "/" + FloatToString(maxValue); }

}  // namespace engine
