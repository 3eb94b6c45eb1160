/*
 * Fills a TitleData from one JSON object and returns false for other JSON values, leaving the
 * record as it was.
 */
#include "game/personal/TitleData.h"

namespace game {

bool ReadGeneral(const engine::json::Json& json, TitleData& out) {
  if (!json.is_object()) return false;
  engine::json::GetCI(json, "ID", out.ID);
  engine::json::GetCI(json, "TitleName", out.TitleName);
  engine::json::GetCI(json, "TitleIntroduction", out.TitleIntroduction);
  engine::json::GetCI(json, "TitleAttributes", out.TitleAttributes);
  return true;
}

}  // namespace game
