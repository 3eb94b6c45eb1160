#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace game {

// Writing and checked reading of the save file's records. Each record lists its members once,
// in file order, through a Visit(visitor) member; the writer turns that list into ordered JSON,
// the reader takes each member that is present and not null and reports the first one of the
// wrong type (by its path, e.g. "playerData.playerhp"). Members it does not know are ignored;
// missing ones keep their defaults and are listed as holes for the load to mend.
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

  // Reader side: stops taking members after the first error. A member that is absent or null
  // keeps its default and, when a list of holes is given, has its path added to it.
  class Reader {
   public:
    // The record's path is its name, and "name[index]" for an entry of an array (index >= 0).
    Reader(const engine::json::Json& object, std::string_view record, long index, std::string& error,
           std::vector<std::string>* holes = nullptr)
        : object_(object), record_(record), index_(index), error_(error), holes_(holes) {}
    template <class T>
    void operator()(const char* key, T& value) {
      if (!error_.empty()) return;
      const engine::json::Json* member = engine::json::Field(object_, key);
      if (!member || member->is_null()) {
        if (holes_) holes_->push_back(PathOf(key));
        return;
      }
      T read{};
      if (!engine::json::Read(member, read)) {
        error_ = PathOf(key);
        return;
      }
      value = std::move(read);
    }
    // "record.key", "record[index].key"; made only for a hole or an error.
    std::string PathOf(std::string_view key) const;

   private:
    const engine::json::Json& object_;
    std::string_view record_;
    long index_;
    std::string& error_;
    std::vector<std::string>* holes_;
  };

  static double FloatValue(float value);
};

}  // namespace game
