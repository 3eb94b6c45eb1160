#include "app/headless/Runner.h"

namespace app {

// Game-specific commands are added here, each defined beside the area it drives, e.g.
// `AddEnemyCommand(runner);`.
void AddEnemyCommand(HeadlessRunner& runner);
void AddContentCommands(HeadlessRunner& runner);

void AddGameCommands(HeadlessRunner& runner) {
  AddEnemyCommand(runner);
  AddContentCommands(runner);
}

}  // namespace app
