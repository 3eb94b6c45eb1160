/*
 * Takes the player from one place on the map to another: a tapped region and sub-area are
 * remembered, a window asks for confirmation, and a confirmed trip runs the clock and loads
 * "SampleScene". The region button stores only a name; the sub-area button stores the second name
 * and opens the window. On confirmation the trip must pass the place, link and resource checks
 * before any time runs, and the new location is written only if the player survives the way. A
 * refused trip closes the window and fades out one of two tips. The cost text and the departure
 * check share one calculation of the needed hunger and sanity, so both give the same numbers.
 */
#include "game/map/Switchposition.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/Changes.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {

void Show(const std::string& message) { single<Information>::Instance()->ShowInformation(message); }

// The text of the label among the button's children, or nothing.
const engine::Text* LabelOf(const engine::Button* button) {
  return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// "饥饿值不低于65、精神值不低于70", or `both` + "都不低于70" when the two needs are the same.
std::string NeedWords(const Switchposition::Need& need, const std::string& both) {
  if (need.hunger == need.sanity) return both + "都不低于" + std::to_string(need.hunger);
  return "饥饿值不低于" + std::to_string(need.hunger) + "、精神值不低于" + std::to_string(need.sanity);
}

}  // namespace

// The threshold is capped at the player's own maximum, so a full meter is enough even when that
// maximum lies below it. With a threshold of 70, a maximum hunger of 65 and a maximum sanity of
// 100, the needs are 65 and 70. Without a player both needs are the plain threshold.
Switchposition::Need Switchposition::NeedOf(bool isSameLocation, const playerattributes* player) {
  const int threshold = isSameLocation ? kSameRegionThreshold : kOtherRegionThreshold;
  Need need{threshold, threshold};
  if (player) {
    need.hunger = std::clamp(player->playermaxres, 0, threshold);
    need.sanity = std::clamp(player->playermaxsan, 0, threshold);
  }
  return need;
}

// Each row is a region and the regions reachable from it in one trip. CanTravel reads only the row
// of the starting region, so a link that works both ways has to be entered in both rows.
const std::vector<std::pair<std::string, std::vector<std::string>>>& Switchposition::RegionLinks() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> links = {
      {"维瑟瑞亚中部", {"维瑟瑞亚北部"}},
      {"维瑟瑞亚北部", {"维瑟瑞亚中部", "维瑟瑞亚西北部", "维瑟瑞亚东部"}},
      {"维瑟瑞亚东部", {"维瑟瑞亚北部", "索拉瑞斯"}},
      {"索拉瑞斯", {"维瑟瑞亚东部"}},
      {"维瑟瑞亚西北部", {"维瑟瑞亚西部", "雪隐之地", "维瑟瑞亚北部"}},
      {"维瑟瑞亚西部", {"维瑟瑞亚西北部", "艾瑟伦", "维瑟瑞亚西南部"}},
      {"维瑟瑞亚西南部", {"维瑟瑞亚西部", "艾瑟伦"}},
      {"艾瑟伦", {"维瑟瑞亚西部", "维瑟瑞亚西南部"}},
      {"雪隐之地", {"维瑟瑞亚西北部"}},
  };
  return links;
}

// Only the first name of a row counts: a region listed merely as a neighbour would be unknown
// until it gets a row of its own.
bool Switchposition::IsKnownRegion(const std::string& region) {
  const auto& links = RegionLinks();
  return std::any_of(links.begin(), links.end(), [&](const auto& link) { return link.first == region; });
}

// An unknown destination is refused before anything else, even when it equals the start. From
// "维瑟瑞亚中部" to "维瑟瑞亚东部" the answer is false, since the middle's row holds only "维瑟瑞亚北部"; that way
// takes two trips.
bool Switchposition::CanTravel(const std::string& from, const std::string& to) {
  if (!IsKnownRegion(to)) return false;
  if (from == to) return true;
  for (const auto& [region, neighbours] : RegionLinks())
    if (region == from) return std::find(neighbours.begin(), neighbours.end(), to) != neighbours.end();
  // A character somewhere outside the table (an old or edited save) may go to any region.
  return true;
}

void Switchposition::Start() {
  SetConfirmationShown(false);
  auto prepareTip = [](engine::Ref<engine::GameObject>& panelRef, engine::Ref<engine::CanvasGroup>& group) {
    engine::GameObject* panel = panelRef.get();
    if (!panel) return;
    panel->SetActive(false);
    // ShowTip refuses to run without a group, so a panel that has none is given one here.
    if (!group) {
      group = panel->GetComponent<engine::CanvasGroup>();
      if (!group) group = panel->AddComponent<engine::CanvasGroup>();
    }
    group->SetAlpha(0);
  };
  prepareTip(restrictionTipPanel, tipFadeGroup);
  prepareTip(resourceWarningPanel, resourceFadeGroup);
  currentRegionName.clear();
  CurrentEnvironmentName.clear();
  for (const auto& ref : mapButtons) {
    engine::Button* button = ref.get();
    if (!button) continue;
    // The listener keeps its own copy of the reference and resolves it at the tap, so it does not
    // depend on the loop variable.
    button->AddListener([this, ref] { OnMapButtonClicked(ref.get()); }, this);
  }
  for (const auto& ref : environmentButtons) {
    engine::Button* button = ref.get();
    if (!button) continue;
    button->AddListener([this, ref] { OnEnvironmentButtonClicked(ref.get()); }, this);
  }
  // If the world cannot be loaded it stays empty; IsSubAreaOf then finds nothing and Confirmtogo
  // turns down every trip.
  if (world.empty())
    if (auto regions = WorldMap::Load()) world = std::move(*regions);
}

void Switchposition::Update() {
  if (engine::Text* text = LocationinformationText.get())
    text->SetText("是否确定前往" + currentRegionName + "的" + CurrentEnvironmentName + "？");
  if (engine::Text* text = travelCostText.get(); text && IsConfirmationOpen()) text->SetText(TravelCostText());
}

bool Switchposition::IsConfirmationOpen() const {
  const engine::GameObject* window = ConfirmationWindow.get();
  return window && window->activeSelf();
}

std::string Switchposition::TravelCostText() const {
  const sceneont* clock = single<sceneont>::Existing();
  // Without a clock the trip counts as one to another region.
  const bool sameRegion = clock && clock->Location == currentRegionName;
  const int minutes = sameRegion ? kSameRegionMinutes : kOtherRegionMinutes;
  const int drains = clock ? clock->DrainsWithin(minutes) : minutes / sceneont::kMinutesPerDrain;
  running* run = single<running>::Existing();
  const playerattributes* player = run ? run->player.get() : nullptr;
  // The total span of all drains on the way: 2 drains of 1 to 3 points each would read "2~6".
  auto range = [drains](int low, int high) {
    return std::to_string(drains * low) + "~" + std::to_string(drains * high);
  };
  std::string text = "路程" + std::to_string(minutes / 60) + "小时，途中";
  if (player && player->isHungerLocked)
    text += "饥饿值不减（饥饿锁定）";
  else
    text += "饥饿值减少" + range(sceneont::kDrainHungerMin, sceneont::kDrainHungerMax);
  text += "、精神值减少" + range(sceneont::kDrainSanityMin, sceneont::kDrainSanityMax);
  text += "\n出发需要" + NeedWords(NeedOf(sameRegion, player), "饥饿值和精神值");
  if (player)
    text += "（现有饥饿值" + std::to_string(player->playerres) + "、精神值" + std::to_string(player->playersan) + "）";
  return text;
}

void Switchposition::OnMapButtonClicked(engine::Button* clickedButton) {
  const engine::Text* label = LabelOf(clickedButton);
  if (!label) {
    engine::Log::Error("按钮 " + (clickedButton ? clickedButton->name() : std::string("(无)")) + " 没有文字标签！");
    return;
  }
  // The label's text is itself the key looked up in the region tables, so it must match their
  // spelling exactly. A sub-area chosen earlier stays selected; Confirmtogo checks that the two
  // belong together.
  currentRegionName = label->text();
  engine::Log::Info("当前选中区域：" + currentRegionName);
}

void Switchposition::OnEnvironmentButtonClicked(engine::Button* clickedButton) {
  const engine::Text* label = LabelOf(clickedButton);
  if (!label) {
    engine::Log::Error("按钮 " + (clickedButton ? clickedButton->name() : std::string("(无)")) + " 没有文字标签！");
    return;
  }
  CurrentEnvironmentName = label->text();
  engine::Log::Info("当前选中环境：" + CurrentEnvironmentName);
  SetConfirmationShown(true);
}

void Switchposition::Canceldeparture() { SetConfirmationShown(false); }

void Switchposition::SetConfirmationShown(bool shown) {
  engine::GameObject* window = ConfirmationWindow.get();
  // Without a window the map buttons are left as they are, since no question could be answered to
  // release them.
  if (!window) return;
  window->SetActive(shown);
  // The question stands over the map: the places under it take no taps until it is answered.
  for (const auto* list : {&mapButtons, &environmentButtons})
    for (const auto& ref : *list)
      if (engine::Button* button = ref.get()) button->SetInteractable(!shown);
}

bool Switchposition::IsSubAreaOf(const std::string& region, const std::string& subArea) const {
  for (const WorldMap::Region& row : world)
    if (row.Region == region) return std::find(row.SubAreas.begin(), row.SubAreas.end(), subArea) != row.SubAreas.end();
  return false;
}

void Switchposition::Confirmtogo() {
  // A region or sub-area the world does not have (none chosen yet, say) leads nowhere.
  if (!IsKnownRegion(currentRegionName) || !IsSubAreaOf(currentRegionName, CurrentEnvironmentName)) {
    engine::Log::Warning("无法前往未知的地点：" + currentRegionName + "的" + CurrentEnvironmentName);
    ShowRestrictionTip();
    return;
  }
  sceneont* clock = single<sceneont>::Instance();
  // Read before the clock runs and the location changes, because the resource check, the duration
  // and the arrival line all depend on it.
  const bool sameRegion = clock->Location == currentRegionName;
  if (!sameRegion && !CanTravel(clock->Location, currentRegionName)) {
    Show("无法从" + clock->Location + "直接前往" + currentRegionName + "！");
    ShowRestrictionTip();
    return;
  }
  // A refusal has already shown its message and tip, so nothing more is told here.
  if (!CheckPlayerResources(sameRegion)) return;

  // Every minute of the way drains hunger and sanity as the clock does; the arrival line names what
  // the whole way took.
  MeterWatch cost;
  if (running* run = single<running>::Existing(); run && run->player) {
    cost.Watch("饥饿值", run->player->playerres);
    cost.Watch("精神值", run->player->playersan);
    cost.Watch("生命值", run->player->playerhp);
  }
  const int minutes = sameRegion ? kSameRegionMinutes : kOtherRegionMinutes;
  for (int minute = 0; minute < minutes; ++minute) clock->TimeChange();
  // The hours are written out in these texts, not derived from the minutes, so they must be kept
  // in step with the two travel constants.
  std::string arrival =
      sameRegion ? "前往" + CurrentEnvironmentName + "，消耗1小时" : "前往" + currentRegionName + "，消耗12小时";
  if (const std::string losses = cost.Losses(); !losses.empty()) arrival += "，途中消耗了 " + losses;
  Show(arrival);

  if (running::HasFallen()) {
    EndRunOnTheWay();
    return;
  }
  // Place and sub-area are set before the scene loads and after the fall check, so a player who
  // falls on the way keeps the old location.
  clock->Location = currentRegionName;
  clock->Environment = CurrentEnvironmentName;
  engine::SceneManager::LoadScene("SampleScene");
}

void Switchposition::EndRunOnTheWay() {
  // Dying on the road ends the run as a lost battle does.
  SetConfirmationShown(false);
  running::EndRun("你在旅途中倒下了...游戏结束");
}

bool Switchposition::CheckPlayerResources(bool isSameLocation) {
  running* run = single<running>::Existing();
  playerattributes* player = run ? run->player.get() : nullptr;
  if (!player) {
    engine::Log::Error("玩家实例不存在！");
    ShowResourceWarningTip();
    return false;
  }
  const Need need = NeedOf(isSameLocation, player);
  // Meeting a need exactly is enough, but both meters must do so.
  if (player->playerres >= need.hunger && player->playersan >= need.sanity) return true;
  // The tip fades within a second; the log keeps the reason with what was missing.
  Show("饥饿值或精神值不足，无法出发！需要" + NeedWords(need, "两者") + "，现有饥饿值" +
       std::to_string(player->playerres) + "、精神值" + std::to_string(player->playersan) + "。");
  ShowResourceWarningTip();
  return false;
}

void Switchposition::ShowRestrictionTip() {
  ShowTip(restrictionTipPanel, tipFadeGroup, tipFade, "限制提示面板或其淡出组件未就绪！");
}

void Switchposition::ShowResourceWarningTip() {
  ShowTip(resourceWarningPanel, resourceFadeGroup, resourceFade, "资源警告面板或其淡出组件未就绪！");
}

// The window closes first, so the map's buttons respond again even when the tip itself cannot be
// shown. The handle belongs to one tip, so restarting that tip leaves the other's fade alone.
void Switchposition::ShowTip(engine::Ref<engine::GameObject>& panelRef, engine::Ref<engine::CanvasGroup>& group,
                             engine::RoutineHandle& fade, const char* missingWarning) {
  SetConfirmationShown(false);
  engine::GameObject* panel = panelRef.get();
  if (!panel || !group) {
    engine::Log::Warning(missingWarning);
    return;
  }
  // A second refusal while the tip fades starts it again at full strength.
  if (fade) StopRoutine(fade);
  panel->SetActive(true);
  group->SetAlpha(1);
  fade = StartRoutine(FadeOutPanel(panelRef, group));
}

// Both references are taken by value because the routine goes on after ShowTip has returned. They
// are resolved again after each wait, as the objects may be gone by then.
engine::Routine Switchposition::FadeOutPanel(engine::Ref<engine::GameObject> panel,
                                             engine::Ref<engine::CanvasGroup> group) {
  constexpr float kHold = 0.5f;
  constexpr float kFade = 0.5f;
  co_await engine::WaitForSeconds{kHold};
  engine::CanvasGroup* canvasGroup = group.get();
  if (!canvasGroup) co_return;
  const float start = canvasGroup->alpha;
  float elapsed = 0;
  while (elapsed < kFade) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    canvasGroup = group.get();
    if (!canvasGroup) co_return;
    // The alpha falls in a straight line from its starting value: 0.25 s into the fade it is half.
    // The cap at 1 keeps a long frame from pushing it below zero.
    canvasGroup->SetAlpha(start * (1 - std::min(1.0f, elapsed / kFade)));
  }
  if ((canvasGroup = group.get())) canvasGroup->SetAlpha(0);
  if (engine::GameObject* object = panel.get()) object->SetActive(false);
}

}  // namespace game
