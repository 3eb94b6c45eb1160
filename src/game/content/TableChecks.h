#pragma once

#include <string>
#include <vector>

namespace game {

// The checks the data tables get in every run, at start-up: each reference from one table to
// another (an id, a name, a place) that leads nowhere, each talent of the table without a
// handler, each special skill effect without its row and each value the game cannot use, is one
// warning naming the file, the row and the value. The loaders themselves tell about a table
// that does not read and about rows that are not objects; a table that does not read is left out
// of the checks that lean on it, so one damage is not told a hundred times.
class TableChecks {
 public:
  TableChecks() = delete;

  // Runs every check and logs each slip as a warning; returns the warnings in order.
  static std::vector<std::string> Run();
  // Runs the checks on the first call in the process only (the game's start-up calls it).
  static void RunOnce();
};

}  // namespace game
