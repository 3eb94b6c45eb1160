#include "game/map/Switchposition.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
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

}  // namespace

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

bool Switchposition::IsKnownRegion(const std::string& region) {
  const auto& links = RegionLinks();
  return std::any_of(links.begin(), links.end(), [&](const auto& link) { return link.first == region; });
}

bool Switchposition::CanTravel(const std::string& from, const std::string& to) {
  if (!IsKnownRegion(to)) return false;
  if (from == to) return true;
  for (const auto& [region, neighbours] : RegionLinks())
    if (region == from) return std::find(neighbours.begin(), neighbours.end(), to) != neighbours.end();
  // A character somewhere outside the table (an old or edited save) may go to any region.
  return true;
}

void Switchposition::Start() {
  if (engine::GameObject* window = ConfirmationWindow.get()) window->SetActive(false);
  auto prepareTip = [](engine::Ref<engine::GameObject>& panelRef, engine::Ref<engine::CanvasGroup>& group) {
    engine::GameObject* panel = panelRef.get();
    if (!panel) return;
    panel->SetActive(false);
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
    button->AddListener([this, ref] { OnMapButtonClicked(ref.get()); }, this);
  }
  for (const auto& ref : environmentButtons) {
    engine::Button* button = ref.get();
    if (!button) continue;
    button->AddListener([this, ref] { OnEnvironmentButtonClicked(ref.get()); }, this);
  }
  if (world.empty())
    if (auto regions = WorldMap::Load()) world = std::move(*regions);
}

void Switchposition::Update() {
  if (engine::Text* text = LocationinformationText.get())
    text->SetText("是否确定前往" + currentRegionName + "的" + CurrentEnvironmentName + "？");
}

void Switchposition::OnMapButtonClicked(engine::Button* clickedButton) {
  const engine::Text* label = LabelOf(clickedButton);
  if (!label) {
    engine::Log::Error("按钮 " + (clickedButton ? clickedButton->name() : std::string("(无)")) + " 没有文字标签！");
    return;
  }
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
  if (engine::GameObject* window = ConfirmationWindow.get()) window->SetActive(true);
}

void Switchposition::Canceldeparture() {
  if (engine::GameObject* window = ConfirmationWindow.get()) window->SetActive(false);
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
  const bool sameRegion = clock->Location == currentRegionName;
  if (!sameRegion && !CanTravel(clock->Location, currentRegionName)) {
    ShowRestrictionTip();
    return;
  }
  if (!CheckPlayerResources(sameRegion)) return;

  // Every minute of the way drains hunger and sanity as the clock does.
  const int minutes = sameRegion ? kSameRegionMinutes : kOtherRegionMinutes;
  for (int minute = 0; minute < minutes; ++minute) clock->TimeChange();
  Show(sameRegion ? "前往" + CurrentEnvironmentName + "环境，消耗1小时" : "前往" + currentRegionName + "，消耗12小时");

  if (running::HasFallen()) {
    EndRunOnTheWay();
    return;
  }
  clock->Location = currentRegionName;
  clock->Environment = CurrentEnvironmentName;
  engine::SceneManager::LoadScene("SampleScene");
}

void Switchposition::EndRunOnTheWay() {
  // Dying on the road ends the run as a lost battle does.
  if (engine::GameObject* window = ConfirmationWindow.get()) window->SetActive(false);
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
  const int threshold = isSameLocation ? kSameRegionThreshold : kOtherRegionThreshold;
  if (player->playerres >= threshold && player->playersan >= threshold) return true;
  ShowResourceWarningTip();
  return false;
}

void Switchposition::ShowRestrictionTip() {
  ShowTip(restrictionTipPanel, tipFadeGroup, tipFade, "限制提示面板或其淡出组件未就绪！");
}

void Switchposition::ShowResourceWarningTip() {
  ShowTip(resourceWarningPanel, resourceFadeGroup, resourceFade, "资源警告面板或其淡出组件未就绪！");
}

void Switchposition::ShowTip(engine::Ref<engine::GameObject>& panelRef, engine::Ref<engine::CanvasGroup>& group,
                             engine::RoutineHandle& fade, const char* missingWarning) {
  if (engine::GameObject* window = ConfirmationWindow.get()) window->SetActive(false);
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
    canvasGroup->SetAlpha(start * (1 - std::min(1.0f, elapsed / kFade)));
  }
  if ((canvasGroup = group.get())) canvasGroup->SetAlpha(0);
  if (engine::GameObject* object = panel.get()) object->SetActive(false);
}

}  // namespace game
