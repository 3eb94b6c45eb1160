#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Json.h"

namespace game {

// What a data table's column holds.
enum class ColumnKind { Int, Float, Text, IntList, FloatList, TextList };

// A column as the start-up checks see it: its key and what it holds.
struct ColumnInfo {
  std::string_view name;
  ColumnKind kind;
};

// The rules a row's own values keep beyond their kinds, told at start-up.
struct RowRules {
  // Columns no two rows may share (an id, a name).
  std::vector<std::string_view> unique = {};
  // A text column and the values it may take.
  std::vector<std::pair<std::string_view, std::vector<std::string_view>>> oneOf = {};
  // A column of lowest values and its column of highest values.
  std::vector<std::pair<std::string_view, std::string_view>> minMax = {};
  // A list column whose length is fixed by another value of the row: the list, what fixes it
  // (for the warning) and how many entries the row asks for (nothing when that cannot be told).
  struct Length {
    std::string_view list;
    std::string_view by;
    std::function<std::optional<size_t>(const engine::json::Json& row)> expected;
  };
  std::vector<Length> lengths = {};
  // A value of the wrong kind refuses the whole table (its loader reads it all or nothing).
  bool wrongKindRefusesTable = false;
};

// The shape of a data table, bound to the record its loader fills: one description of the
// columns that the loader reads with, the start-up checks check against and the tests build
// rows from. A row's keys must be the column names exactly, or in any letter case where the
// table is read by the general reader (anyCase).
template <class Row>
struct TableShape {
  using Member = std::variant<int Row::*, float Row::*, std::string Row::*, std::vector<int> Row::*,
                              std::vector<float> Row::*, std::vector<std::string> Row::*>;
  struct Column {
    std::string_view name;
    Member member;
  };

  std::string_view file;
  bool anyCase = false;
  std::vector<Column> columns;
  RowRules rules;

  // Fills each described member the row holds with a value of its kind; a member of the wrong
  // kind keeps its start value and is told by the open table scope.
  void Read(const engine::json::Json& row, Row& out) const {
    for (const Column& column : columns) {
      std::visit(
          [&](auto member) {
            if (anyCase)
              engine::json::GetCI(row, column.name, out.*member);
            else
              engine::json::Get(row, column.name, out.*member);
          },
          column.member);
    }
  }

  std::vector<ColumnInfo> Columns() const {
    std::vector<ColumnInfo> out;
    for (const Column& column : columns) out.push_back({column.name, static_cast<ColumnKind>(column.member.index())});
    return out;
  }
};

// A table's shape without its record, for the start-up checks: the resource the table is read
// from, its file name for the warnings, its columns and its rules.
struct TableShapeView {
  std::string_view resource;
  std::string_view file;
  bool anyCase = false;
  std::vector<ColumnInfo> columns;
  const RowRules* rules = nullptr;
};

template <class Row>
TableShapeView ViewOf(std::string_view resource, const TableShape<Row>& shape) {
  return {resource, shape.file, shape.anyCase, shape.Columns(), &shape.rules};
}

// How many entries a row's per-level lists hold: the row's LevelMax (nothing when it has none).
inline std::optional<size_t> LevelCount(const engine::json::Json& row) {
  int levels = 0;
  const engine::json::Json* value = engine::json::FieldCI(row, "LevelMax");
  if (!engine::json::Read(value, levels) || levels < 0) return std::nullopt;
  return static_cast<size_t>(levels);
}

}  // namespace game
