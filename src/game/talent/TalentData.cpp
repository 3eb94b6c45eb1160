/*
 * Fills a talent row from a JSON object; any other JSON value is refused and leaves the row as it
 * was.
 */
#include "game/talent/TalentData.h"

namespace game {

bool ReadGeneral(const engine::json::Json& json, TalentData& out) {
  if (!json.is_object()) return false;
  engine::json::GetCI(json, "id", out.id);
  engine::json::GetCI(json, "Race", out.Race);
  engine::json::GetCI(json, "TalentName", out.TalentName);
  engine::json::GetCI(json, "Talenteffect", out.Talenteffect);
  engine::json::GetCI(json, "TalentLevel", out.TalentLevel);
  return true;
}

}  // namespace game
