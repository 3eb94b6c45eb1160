/*
 * Drives the game's pages through a headless runner with short text scripts, then checks the
 * game's managers directly. A test starts in SampleScene after two frames; its script clicks
 * buttons and compares scene names and visible text. Scripts and direct calls act on the same
 * managers, so a test can change state in C++ and expect the page to show it. The last suite
 * repeats one Escape walk over a table of pages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/headless/Runner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/running.h"
#include "game/evolution/EvolutionManager.h"
#include "game/passive/PassiveManager.h"
#include "game/personal/TitleManager.h"
#include "game/skill/SkillManager.h"
#include "support/StateFixture.h"

namespace {

// The pages opened from the home scene, driven headless the way a player drives them.
class PagesFlowTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // The fixed seed makes the runner's random draws repeat from one run to the next.
    runner = std::make_unique<app::HeadlessRunner>(app::HeadlessRunner::Options{.seed = 11});
    Run("scene SampleScene\nframes 2");
  }
  void TearDown() override {
    // The runner goes first, before the state it was driving is reset, in the reverse of the order
    // in SetUp.
    runner.reset();
    game::EvolutionManager::Reset();
    StateTest::TearDown();
  }
  // Runs script lines; a failing one fails the test with what the runner printed.
  void Run(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
      app::CommandResult result = runner->Execute(line);
      // An ASSERT in a helper leaves only the helper: the remaining script lines are skipped, but
      // the calling test goes on after Run.
      ASSERT_TRUE(result.ok) << line << "\n" << result.output;
    }
  }
  // Needs a run that already has a player, since neither pointer is checked here.
  static game::playerattributes& Player() { return *game::running::Existing()->player; }
  std::unique_ptr<app::HeadlessRunner> runner;
};

TEST_F(PagesFlowTest, SkillPageKeepsTheLastSkillCarriedAndUpgrades) {
  Run(R"(click SkillsButton
expect-scene Skills Page
frames 1
expect-text SkillPointsText 技能点：0
expect-text SkillName 撞击
expect-text SkillLevel Lv.1
click Skill
expect-text UpgradeInformation 升级消耗：1技能点（当前：0）
expect-text EquipToggleBtn 卸下
click EquipToggleBtn
expect-text SkillHint 至少要携带一个技能，最后一个技能无法卸下！)");
  // The only carried skill stays carried: a battle needs at least one.
  game::SkillManager* skills = game::SkillManager::Existing();
  // The size check also guards the EquippedSkills[0] access at the end of the test.
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  ASSERT_TRUE(skills->UnEquippedSkills.empty());

  // The page is still open while the points change from outside it, so its text has to follow the
  // manager: 0 + 3 gives 3, and the upgrade costs 1 and leaves 2.
  skills->AddSkillPoints(3);
  Run(R"(expect-text SkillPointsText 技能点：3
click Skill
click Upgradebutton
expect-text SkillLevel Lv.2
expect-text SkillPointsText 技能点：2
click BackButton
expect-scene SampleScene)");
  EXPECT_EQ(skills->EquippedSkills[0]->Level, 2);
}

// Skills and points change on every page, the skill page open or not: none of it is a warning.
TEST_F(PagesFlowTest, SkillGainsAwayFromTheSkillPageAndOpeningItWarnNothing) {
  // Capturing starts after SetUp, so messages logged while the home scene was opened are not
  // judged.
  engine::LogCapture log;
  Run("give-skill 风行");
  game::SkillManager::Existing()->AddSkillPoints(2);
  Run("click SkillsButton\nexpect-scene Skills Page\nframes 2\nexpect-text SkillPointsText 技能点：2\n"
      "click BackButton\nframes 1\nexpect-scene SampleScene");
  for (const auto& entry : log.entries())
    EXPECT_NE(entry.level, engine::LogLevel::Warning) << entry.message;
}

TEST_F(PagesFlowTest, PersonalPanelWearsATitle) {
  game::TitleManager::Existing()->UnlockTitle(2);
  std::string second = game::TitleManager::Existing()->GetTitleDataByID(2)->TitleName;
  // Title 1 is worn at the start, so its button reads as worn, while title 2 is offered. The first
  // Escape still leaves PersonalPanel active; only the second returns home, where the new title
  // must show too.
  Run("click PersonalButton\nexpect-scene PersonalPanel\nframes 1\nexpect-text title 称号：异界旅者\nclick "
      "TitleButton\nclick TitleBtn_1\n"
      "expect-text EquipTitleBtn 已佩戴\nclick TitleBtn_2\nexpect-text EquipTitleBtn 佩戴称号\nclick EquipTitleBtn\n"
      "expect-text title 称号：" +
      second + "\nkey Escape\nframes 1\nexpect-scene PersonalPanel\nkey Escape\nframes 1\nexpect-scene SampleScene\n" +
      "expect-text title 称号：" + second);
}

TEST_F(PagesFlowTest, PersonalPanelListsTalentsAndPassives) {
  game::PassiveManager* passives = game::PassiveManager::Instance();
  ASSERT_NE(passives, nullptr);
  ASSERT_FALSE(passives->GetAllPassiveConfigs().empty());
  passives->AddPlayerPassive(passives->GetAllPassiveConfigs().front().ID);
  // Stands for the passive just added, which relies on the player having had none before.
  const game::PlayerPassiveData& owned = passives->PlayerPassives.front();
  ASSERT_FALSE(Player().playerTalents.empty());
  const game::TalentData& talent = *Player().playerTalents.front();
  // The page is opened after the data is in place, and the expected texts come from that data, so
  // the test holds for whichever talent the player has.
  Run("scene PersonalPanel\nframes 2\nexpect-text TalentName " + talent.TalentName + "\nclick Talent\n" +
      "expect-text TalenteffectText " + talent.Talenteffect + "\nexpect-text passiveName " + owned.PassiveName +
      "\nexpect-text passiveLevel Lv.1\nclick passive\nexpect-text passiveeffectText " + owned.CurrentEffect);
}

TEST_F(PagesFlowTest, EvolvingAtLevelTenByAChosenBranch) {
  // Race and level are set before the page opens, because the evolution button depends on them.
  Player().playerrace = "史莱姆";
  Player().playerlevel = 10;
  Run(R"(scene PersonalPanel
frames 2
expect-text race 种族：史莱姆
click EvolutionEntryButton
expect-text OriginalRaceText 史莱姆
expect-text ConfirmButtonText 未选择分支
click Branch1Button
expect-text ConfirmButtonText 进化至 酸液史莱姆
click ConfirmButton
frames 1
expect-text race 种族：酸液史莱姆)");
  EXPECT_EQ(engine::SceneManager::Find("EvolutionEntryButton"), nullptr) << "the next evolution waits for level 20";
  Run(R"(click BackButton
expect-scene SampleScene
expect-text race 种族：酸液史莱姆)");
  EXPECT_EQ(Player().evolveCount, 1);
}

// Escape leaves every page opened from the home scene.
struct EscapeCase {
  // Becomes the end of the test's name, so it must be unique and free of spaces, unlike the page
  // names.
  const char* name;
  const char* button;
  const char* page;
};

// GoogleTest finds this by argument lookup and prints the case by name instead of dumping the
// bytes of its pointers.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeLeavesPageTest : public PagesFlowTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeLeavesPageTest, BackToTheHomeScene) {
  // For the Map case this clicks MapButton, expects Map Page, lets two frames pass, then sends
  // Escape and expects SampleScene.
  Run(std::string("click ") + GetParam().button + "\nexpect-scene " + GetParam().page +
      "\nframes 2\nkey Escape\nframes 2\nexpect-scene SampleScene");
}

INSTANTIATE_TEST_SUITE_P(Pages, EscapeLeavesPageTest,
                         ::testing::Values(EscapeCase{"Backpack", "BackpackButton", "Backpack Page"},
                                           EscapeCase{"Skills", "SkillsButton", "Skills Page"},
                                           EscapeCase{"Map", "MapButton", "Map Page"},
                                           EscapeCase{"Personal", "PersonalButton", "PersonalPanel"}),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

}  // namespace
