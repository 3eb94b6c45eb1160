/*
 * Drives the skill page by taps, as a player would, and compares what it shows with the lists and
 * points held by SkillManager. Own() prepares the skills first, then OpenFromHome() opens the
 * page, which builds one panel per skill under the carried or the uncarried list. A tap on a panel
 * selects its skill, and the toggle or upgrade button then acts on the manager and refreshes the
 * page. Tests run a frame after a successful move or upgrade before they look at the rebuilt
 * panels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/skill/SkillManager.h"
#include "game/skill/SkillUIManager.h"
#include "support/PageFixture.h"

namespace {

using game::SkillManager;
using game::SkillUIManager;

// Skills of the small test table go from level 1 to 3 for 2 and then 5 points.
std::string Table(int count) {
  std::string text = "[";
  for (int id = 1; id <= count; ++id) {
    std::string name = id == 1 ? "撞击" : "技能" + std::to_string(id);
    // The comma goes before every row but the first, so a count of 0 still gives a valid empty
    // array.
    if (id > 1) text += ",";
    text += "{\"ID\": " + std::to_string(id) + ", \"SkillName\": \"" + name +
            "\", \"Level\": 1, \"LevelMax\": 3, \"Upgradeskillpoints\": [2, 5, 0], \"SkillDamage\": [1, 1.1, 1.2]}";
  }
  return text + "]";
}

class SkillPageTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; the small table then goes in before Own() or the page asks
    // for the manager.
    PageTest::SetUp();
    engine::Resources::SetOverride("SkillTable", Table(8));
  }
  // Owns 撞击 and skills 2 to `count`: the first five carried, the others not.
  static SkillManager* Own(int count) {
    SkillManager* skills = SkillManager::Instance();
    // With a count of 1 the loop does nothing and only the starter is owned.
    for (int id = 2; id <= count; ++id) skills->GainNewSkill(id);
    return skills;
  }
  // Looked up on each call, so a test does not hold on to a page from an earlier scene.
  static SkillUIManager* Page() { return engine::SceneManager::FindObjectOfType<SkillUIManager>(); }
  static std::string PanelName(int id) {
    // Has to match the name the page gives a panel, made of id and skill name, such as
    // Skill_6_技能6.
    return "Skill_" + std::to_string(id) + "_" + (id == 1 ? "撞击" : "技能" + std::to_string(id));
  }
  // Panels share the names of their inner parts, so a part is searched for below its own panel.
  static engine::GameObject* PanelPart(int id, const std::string& path) { return FindUnder(PanelName(id), path); }
  static bool TapSkill(int id) { return Tap(PanelPart(id, "Skill")); }
  static bool TapUpgrade(int id) { return Tap(PanelPart(id, "SkillInformation/SkillUpgrade/Upgradebutton")); }
  static engine::Button* Toggle() { return Find("EquipToggleBtn")->GetComponent<engine::Button>(); }
};

TEST_F(SkillPageTest, ListsCarriedAndOtherSkillsWithLevelsAndCosts) {
  Own(6);
  OpenFromHome("Skills Page");
  EXPECT_EQ(LiveChildren("EquippedSkillContent"), 5u);
  EXPECT_EQ(LiveChildren("UnEquippedSkillContent"), 1u);
  // The parent's name tells which of the two lists a panel was put in.
  EXPECT_EQ(Find(PanelName(6))->parent()->name, "UnEquippedSkillContent");
  EXPECT_EQ(Label(PanelPart(1, "Skill/SkillName")), "撞击");
  EXPECT_EQ(Label(PanelPart(1, "Skill/SkillLevel")), "Lv.1");
  EXPECT_EQ(Label(PanelPart(1, "SkillInformation/SkillUpgrade/UpgradeInformation")), "升级消耗：2技能点（当前：0）");
  EXPECT_FALSE(PanelPart(1, "SkillInformation")->activeSelf()) << "information panels start closed";
  EXPECT_EQ(Label("SkillPointsText"), "技能点：0");
  EXPECT_FALSE(Toggle()->interactable()) << "nothing is selected yet";
}

TEST_F(SkillPageTest, TappingAPanelSelectsItAndLabelsTheToggle) {
  Own(6);
  OpenFromHome("Skills Page");
  ASSERT_TRUE(TapSkill(1));
  EXPECT_TRUE(PanelPart(1, "SkillInformation")->activeSelf());
  EXPECT_TRUE(Toggle()->interactable());
  // The label follows the list the selected skill is in: 卸下 for a carried skill, 携带 for an
  // uncarried one.
  EXPECT_EQ(Label("EquipToggleBtnText"), "卸下");

  // Opening the information and selecting are separate: this tap toggles the first and leaves the
  // second alone.
  ASSERT_TRUE(TapSkill(1));
  EXPECT_FALSE(PanelPart(1, "SkillInformation")->activeSelf()) << "a second tap closes the information";
  ASSERT_NE(Page()->selectedSkill(), nullptr) << "but keeps the selection";
  EXPECT_EQ(Page()->selectedSkill()->SkillName, "撞击");
  EXPECT_EQ(Label("EquipToggleBtnText"), "卸下");

  ASSERT_TRUE(TapSkill(6));
  EXPECT_EQ(Label("EquipToggleBtnText"), "携带");
}

TEST_F(SkillPageTest, ToggleMovesTheSelectedSkillAndRefusesASixthCarried) {
  SkillManager* skills = Own(6);
  OpenFromHome("Skills Page");

  ASSERT_TRUE(TapSkill(6));
  {
    engine::LogCapture log;
    ASSERT_TRUE(Tap("EquipToggleBtn"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "携带技能失败（已达上限5个）！"));
  }
  EXPECT_EQ(skills->EquippedSkills.size(), 5u);
  EXPECT_EQ(skills->UnEquippedSkills.size(), 1u);
  EXPECT_NE(Page()->selectedSkill(), nullptr) << "a refused move keeps the selection";

  // Carried goes from 5 to 4 and uncarried from 1 to 2, with 撞击 behind skill 6.
  ASSERT_TRUE(TapSkill(1));
  ASSERT_TRUE(Tap("EquipToggleBtn"));
  Frames(1);
  EXPECT_EQ(skills->EquippedSkills.size(), 4u);
  EXPECT_EQ(skills->UnEquippedSkills.back()->SkillName, "撞击");
  // A successful move clears the selection, unlike the refused one above, so the next toggle needs
  // a new tap on a panel first.
  EXPECT_EQ(Page()->selectedSkill(), nullptr);
  EXPECT_FALSE(Toggle()->interactable());
  EXPECT_EQ(LiveChildren("EquippedSkillContent"), 4u) << "rebuilt lists hold one panel per skill";
  EXPECT_EQ(LiveChildren("UnEquippedSkillContent"), 2u);
  EXPECT_EQ(Find(PanelName(1))->parent()->name, "UnEquippedSkillContent");

  ASSERT_TRUE(TapSkill(6));
  EXPECT_EQ(Label("EquipToggleBtnText"), "携带");
  ASSERT_TRUE(Tap("EquipToggleBtn"));
  Frames(1);
  EXPECT_EQ(skills->EquippedSkills.back()->SkillName, "技能6");
  EXPECT_EQ(LiveChildren("EquippedSkillContent"), 5u);
  EXPECT_EQ(LiveChildren("UnEquippedSkillContent"), 1u);
}

TEST_F(SkillPageTest, TheLastCarriedSkillStaysCarriedAndThePageSaysWhy) {
  SkillManager* skills = Own(2);
  // Leaves the starter carried and skill 2 uncarried before the page is built.
  ASSERT_TRUE(skills->UnEquipSkill(skills->EquippedSkills.back().get()));
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  OpenFromHome("Skills Page");
  // The usual hint is kept because a later successful move has to bring it back in place of the
  // refusal message.
  const std::string hint = Label("SkillHint");

  ASSERT_TRUE(TapSkill(1));
  // The toggle still offers to put the last skill away; the refusal comes when it is tapped.
  EXPECT_EQ(Label("EquipToggleBtnText"), "卸下");
  ASSERT_TRUE(Tap("EquipToggleBtn"));
  Frames(1);
  EXPECT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_EQ(skills->EquippedSkills.front()->SkillName, "撞击");
  EXPECT_EQ(Find(PanelName(1))->parent()->name, "EquippedSkillContent");
  EXPECT_EQ(Label("SkillHint"), SkillUIManager::kLastSkillMessage);

  // Carrying another skill is still possible, and with two the first can go.
  ASSERT_TRUE(TapSkill(2));
  ASSERT_TRUE(Tap("EquipToggleBtn"));
  Frames(1);
  EXPECT_EQ(Label("SkillHint"), hint);
  ASSERT_TRUE(TapSkill(1));
  ASSERT_TRUE(Tap("EquipToggleBtn"));
  Frames(1);
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_EQ(skills->EquippedSkills.front()->SkillName, "技能2");
}

TEST_F(SkillPageTest, UpgradeSpendsPointsUntilTheHighestLevel) {
  SkillManager* skills = Own(1);
  OpenFromHome("Skills Page");
  skills->AddSkillPoints(6);
  EXPECT_EQ(Label("SkillPointsText"), "技能点：6") << "added points reach the open page";

  // The upgrade button sits inside the information part, which starts closed, so the panel is
  // tapped before each upgrade.
  ASSERT_TRUE(TapSkill(1));
  ASSERT_TRUE(TapUpgrade(1));
  Frames(1);
  EXPECT_EQ(skills->EquippedSkills[0]->Level, 2);
  // 6 - 2 = 4, and the label below now quotes the next price of 5 against the 4 in hand.
  EXPECT_EQ(skills->SkillPoints, 4);
  EXPECT_EQ(Label("SkillPointsText"), "技能点：4");
  EXPECT_EQ(Label(PanelPart(1, "Skill/SkillLevel")), "Lv.2");
  EXPECT_EQ(Label(PanelPart(1, "SkillInformation/SkillUpgrade/UpgradeInformation")), "升级消耗：5技能点（当前：4）");

  ASSERT_TRUE(TapSkill(1));
  {
    engine::LogCapture log;
    ASSERT_TRUE(TapUpgrade(1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "技能点不足，无法升级！"));
  }
  EXPECT_EQ(skills->EquippedSkills[0]->Level, 2);
  EXPECT_EQ(skills->SkillPoints, 4);

  // 4 + 1 = 5 pays exactly for level 3 and leaves 0.
  skills->AddSkillPoints(1);
  Frames(1);
  ASSERT_TRUE(TapSkill(1));
  ASSERT_TRUE(TapUpgrade(1));
  Frames(1);
  EXPECT_EQ(skills->EquippedSkills[0]->Level, 3);
  EXPECT_EQ(skills->SkillPoints, 0);
  EXPECT_EQ(Label(PanelPart(1, "Skill/SkillLevel")), "Max");
  EXPECT_FALSE(PanelPart(1, "SkillInformation/SkillUpgrade")->activeSelf()) << "no upgrade at the highest level";
  EXPECT_EQ(Label(PanelPart(1, "SkillInformation/SkillUpgrade/UpgradeInformation")), "已达满级");

  // A direct call at the highest level says so and spends nothing.
  engine::LogCapture log;
  // The page hides the button at this level, so the handler is called directly, with empty values
  // for its last four arguments.
  Page()->OnUpgradeBtnClick(skills->EquippedSkills[0], {}, {}, {}, {});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "技能已达满级，无法升级！"));
  EXPECT_EQ(skills->SkillPoints, 0);
}

TEST_F(SkillPageTest, WithoutAnySkillThePagePutsInThePlaceholder) {
  SkillManager* skills = SkillManager::Instance();
  // A new manager has no uncarried skills, so clearing the carried list leaves it without any
  // skill.
  skills->EquippedSkills.clear();
  engine::LogCapture log;
  OpenFromHome("Skills Page");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SkillUIManager] 无技能数据，创建测试技能！"));
  // The placeholder is added to the manager's own carried list, not just drawn on the page.
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_EQ(skills->EquippedSkills[0]->ID, 999);
  EXPECT_EQ(skills->EquippedSkills[0]->LevelMax, 3);
  EXPECT_EQ(Label(FindUnder("Skill_999_测试技能", "Skill/SkillLevel")), "Lv.1");
}

TEST_F(SkillPageTest, MissingPartsAreReportedAndSkipped) {
  // The scene holds the page component alone, without list parents or texts.
  engine::SceneManager::Register("Bare", [] { engine::GameObject::Create("Page")->AddComponent<SkillUIManager>(); });
  // The starter skill exists before the scene loads, so the errors below come from the missing
  // parts, not from missing skills.
  SkillManager::Instance();
  engine::LogCapture log;
  engine::SceneManager::LoadScene("Bare");
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未设置技能Content父物体！"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SkillUIManager] 未设置技能点文本！"));
  Page()->CreateSkillUI(nullptr, nullptr, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "技能数据为空，无法创建UI！"));
  Page()->OnEquipToggleBtnClick();  // nothing selected: nothing happens
  EXPECT_EQ(SkillManager::Existing()->EquippedSkills.size(), 1u);
}

}  // namespace
