#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace game {

// The parts of a talent memory record that talent families define beside their handlers: each
// family declares a struct of its own tables and reaches it with Part<ItsStruct>(). A part is
// made, empty, the first time it is asked for in a record, and ends with the record, so a family
// adding a table to its part has nothing more to reset.
class TalentMemoryParts {
 public:
  TalentMemoryParts() = default;
  TalentMemoryParts(const TalentMemoryParts&) = delete;
  TalentMemoryParts& operator=(const TalentMemoryParts&) = delete;

  // The record's part of that type, made empty when first asked for. Stays valid as long as the
  // record.
  template <class T>
  T& Part() {
    const size_t id = IdOf<T>();
    if (parts_.size() <= id) parts_.resize(id + 1);
    if (!parts_[id]) parts_[id] = std::make_unique<Held<T>>();
    return static_cast<Held<T>&>(*parts_[id]).part;
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Held : Holder {
    T part;
  };

  static size_t NextId() {
    static size_t next = 0;
    return next++;
  }
  template <class T>
  static size_t IdOf() {
    static const size_t id = NextId();
    return id;
  }

  std::vector<std::unique_ptr<Holder>> parts_;
};

}  // namespace game
