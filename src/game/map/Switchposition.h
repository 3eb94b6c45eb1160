#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/map/WorldMap.h"

namespace game {

class playerattributes;

// Travel on the map page: remembers the region and sub-area the player picked, asks for
// confirmation, checks the links between regions and the player's hunger and sanity, lets the
// game time pass and moves the character. A sub-area of the same region takes one game hour, a
// neighbouring region twelve. Lives as long as one visit of "Map Page".
class Switchposition : public engine::Component {
 public:
  static constexpr int kSameRegionThreshold = 15;
  static constexpr int kOtherRegionThreshold = 70;
  static constexpr int kSameRegionMinutes = 60;
  static constexpr int kOtherRegionMinutes = 720;

  // What a move asks of hunger and sanity before it sets off: the move's threshold, or the
  // character's maximum where that is lower, so that every character can meet it.
  struct Need {
    int hunger = 0;
    int sanity = 0;
  };
  static Need NeedOf(bool isSameLocation, const playerattributes* player);

  engine::Ref<engine::GameObject> ConfirmationWindow;
  engine::Ref<engine::GameObject> restrictionTipPanel;
  engine::Ref<engine::CanvasGroup> tipFadeGroup;
  engine::Ref<engine::GameObject> resourceWarningPanel;
  engine::Ref<engine::CanvasGroup> resourceFadeGroup;
  engine::Ref<engine::Text> LocationinformationText;
  // Under the question: what the move costs on the way and what it needs to set off.
  engine::Ref<engine::Text> travelCostText;
  // Labels of the last region and sub-area buttons pressed.
  std::string currentRegionName;
  std::string CurrentEnvironmentName;
  std::vector<engine::Ref<engine::Button>> mapButtons;
  std::vector<engine::Ref<engine::Button>> environmentButtons;
  // Which sub-areas lie in which region; read from the world table when the page starts unless
  // set before.
  std::vector<WorldMap::Region> world;

  void OnMapButtonClicked(engine::Button* clickedButton);
  void OnEnvironmentButtonClicked(engine::Button* clickedButton);
  // The two buttons of the confirmation window.
  void Confirmtogo();
  void Canceldeparture();
  bool IsConfirmationOpen() const;
  // "路程12小时，途中饥饿值减少48~72、精神值减少24~72" and the threshold with the meters held now.
  std::string TravelCostText() const;
  // Whether hunger and sanity both reach the move's need; shows the warning tip if not.
  bool CheckPlayerResources(bool isSameLocation);
  void ShowRestrictionTip();
  void ShowResourceWarningTip();
  // Holds the tip for half a second, then fades it out over half a second and hides it.
  engine::Routine FadeOutPanel(engine::Ref<engine::GameObject> panel, engine::Ref<engine::CanvasGroup> group);

  // The regions a character may travel between, each with its neighbours (the links go both ways).
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& RegionLinks();
  static bool IsKnownRegion(const std::string& region);
  // Whether a move from one region to another is allowed: within a region, along a link, or from
  // a region outside the table to any known region. Never to an empty or unknown region.
  static bool CanTravel(const std::string& from, const std::string& to);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool IsSubAreaOf(const std::string& region, const std::string& subArea) const;
  void SetConfirmationShown(bool shown);
  void ShowTip(engine::Ref<engine::GameObject>& panel, engine::Ref<engine::CanvasGroup>& group,
               engine::RoutineHandle& fade, const char* missingWarning);
  void EndRunOnTheWay();
  engine::RoutineHandle tipFade;
  engine::RoutineHandle resourceFade;
};

}  // namespace game
