#pragma once

#include "engine/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

// A horizontal bar showing value between minValue and maxValue (health, stamina, ...).
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  Color fillColor = Color::Rgb(0xC0392B);
  Color backColor = Color::Rgb(0x1B1E24);
  float value() const { return value_; }
  void SetValue(float v);
  // Where value sits between min and max, in [0, 1]; 0 when the range is empty.
  float normalizedValue() const;
  std::string_view KindName() const override { return "Slider"; }
  std::string DumpText() const override;

 private:
  float value_ = 0;
};

}  // namespace engine
