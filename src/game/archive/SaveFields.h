#pragma once

#include <string>
#include <vector>

#include "engine/Json.h"

namespace game {

// Writing and checked reading of the save file's records. Each record lists its members once,
// in file order, through a Visit(visitor) member; the writer turns that list into ordered JSON,
// the reader takes each member that is present and not null and reports the first one of the
// wrong type (by its path, e.g. "playerData.playerhp"). Members it does not know are ignored and
// missing ones keep their defaults.
class SaveFields {
 public:
  using OrderedJson = nlohmann::ordered_json;

  // Writer side.
  class Writer {
   public:
    OrderedJson out = OrderedJson::object();
    void operator()(const char* key, const std::string& value) { out[key] = value; }
    void operator()(const char* key, int value) { out[key] = value; }
    void operator()(const char* key, bool value) { out[key] = value; }
    // Floats are written with their shortest text (0.05, not 0.05000000074505806).
    void operator()(const char* key, float value) { out[key] = FloatValue(value); }
    void operator()(const char* key, const std::vector<int>& value) { out[key] = value; }
  };

  // Reader side: stops taking members after the first error.
  class Reader {
   public:
    Reader(const engine::json::Json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}
    template <class T>
    void operator()(const char* key, T& value) {
      if (!error_.empty()) return;
      const engine::json::Json* member = engine::json::Field(object_, key);
      if (!member || member->is_null()) return;
      T read{};
      if (!engine::json::Read(member, read)) {
        error_ = path_ + "." + key;
        return;
      }
      value = std::move(read);
    }

   private:
    const engine::json::Json& object_;
    std::string path_;
    std::string& error_;
  };

  static double FloatValue(float value);
};

}  // namespace game
