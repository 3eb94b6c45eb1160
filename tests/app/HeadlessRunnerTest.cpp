/*
 * Drives a HeadlessRunner with text commands and checks the result and output of each, then tests
 * command line parsing by itself. The fixture registers a small scene, loads it through the
 * runner's own "scene" command and lets the scene's listeners record what happened in static
 * members. A test then clicks, types or dumps by object name and compares those records, or the
 * message a command returns. Refused commands are checked as closely as accepted ones, since a
 * script relies on the message to tell what went wrong.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/Runner.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"

namespace {

using app::CommandResult;
using app::HeadlessRunner;

// A runner on a small test scene: a button that counts taps, a disabled one, a hidden one, a
// field and a label.
class RunnerOnTestScene : public ::testing::Test {
 protected:
  // Static, so that the captureless listeners of the scene can write to it; it therefore outlives
  // each fixture and SetUp has to reset it.
  static inline int taps = 0;
  static inline std::string ended;
  void SetUp() override {
    taps = 0;
    ended.clear();
    // Registering only stores the builder under a name, so it must come before the "scene
    // RunnerTest" command that loads it.
    engine::SceneManager::Register("RunnerTest", [] {
      using namespace engine;
      GameObject* root = ui::Background("Root");
      ui::MakeButton(root, "Tap", {0, 0, 100, 50}, "点我")->AddListener([] { ++taps; });
      ui::MakeButton(root, "Off", {0, 60, 100, 50}, "关")->SetInteractable(false);
      ui::MakeButton(root, "Hidden", {0, 120, 100, 50}, "藏")->gameObject()->SetActive(false);
      ui::Input(root, "Name", {0, 180, 300, 50}, "名字")->onEndEdit.Subscribe([](const std::string& t) { ended = t; });
      ui::Label(root, "Label", {0, 240, 300, 50}, "你好");
      ui::MakeButton(root, "Leave", {0, 300, 100, 50}, "走")->AddListener([] {
        SceneManager::LoadScene("Start interface");
      });
      // A list whose entries carry children of the same names, as the skill page's list does.
      GameObject* list = ui::Node(root, "List", {0, 360, 300, 200});
      for (int entry = 1; entry <= 2; ++entry) {
        GameObject* row = ui::Node(list, "Entry_" + std::to_string(entry), {0, 60.0f * entry, 300, 50});
        // The entry is captured by value because the loop variable is gone by the time of a tap.
        // Adding 10 or 20, where Tap adds 1, lets the total tell which button was hit.
        ui::MakeButton(row, "Skill", {0, 0, 100, 50}, "技能" + std::to_string(entry))->AddListener([entry] {
          taps += 10 * entry;
        });
      }
      // The slash is part of this object's own name, not a path to a child "b".
      ui::Label(root, "a/b", {0, 600, 100, 50}, "斜线");
    });
    runner = std::make_unique<HeadlessRunner>();
    ASSERT_TRUE(runner->Execute("scene RunnerTest").ok);
  }
  void TearDown() override {
    runner.reset();
    // The registry is static and would otherwise carry this scene into later tests.
    engine::SceneManager::ClearRegistry();
  }
  std::unique_ptr<HeadlessRunner> runner;
};

TEST_F(RunnerOnTestScene, ClickTapsOnlyActiveInteractableButtons) {
  EXPECT_TRUE(runner->Execute("click Tap").ok);
  EXPECT_EQ(taps, 1);
  // Each case also names the words expected in the message, so a click refused for a different
  // reason does not pass.
  struct Case {
    const char* command;
    const char* says;
  } cases[] = {
      {"click Off", "not interactable"},
      {"click Hidden", "Hidden (inactive)"},
      {"click Label", "no button"},
      {"click Nobody", "no object of that name"},
  };
  for (const Case& c : cases) {
    CommandResult result = runner->Execute(c.command);
    EXPECT_FALSE(result.ok) << c.command;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << c.command << ": " << result.output;
  }
  EXPECT_EQ(taps, 1);
}

TEST_F(RunnerOnTestScene, APathOfNamesReachesTheEntryOfAList) {
  // The first name of a path may be any object, or a scene root after a leading slash; each
  // further name is a child of the one before.
  EXPECT_TRUE(runner->Execute("click Entry_2/Skill").ok);
  // Entry_2 adds 10 * 2; had the path found the first Skill in the scene, the total would be 10.
  EXPECT_EQ(taps, 20);
  EXPECT_TRUE(runner->Execute("click /Root/List/Entry_1/Skill").ok);
  EXPECT_EQ(taps, 30);
  EXPECT_TRUE(runner->Execute("expect-text List/Entry_2/Skill 技能2").ok);
  // A whole name with a slash is still found by that name.
  EXPECT_TRUE(runner->Execute("expect-text a/b 斜线").ok);
  // In order: no such child, List is not a scene root, the path skips the List level, an empty
  // name in the middle, an empty name at the end.
  for (const char* miss : {"click Entry_2/Nothing", "click /List/Entry_1/Skill", "click Root/Entry_1/Skill",
                           "click Entry_2//Skill", "click Entry_2/"}) {
    CommandResult result = runner->Execute(miss);
    EXPECT_FALSE(result.ok) << miss;
    EXPECT_NE(result.output.find("no object of that name"), std::string::npos) << miss << ": " << result.output;
  }
  EXPECT_EQ(taps, 30);
}

TEST_F(RunnerOnTestScene, AClickThatLoadsASceneTakesEffectAtTheFrameEnd) {
  ASSERT_TRUE(runner->Execute("click Leave").ok);
  EXPECT_TRUE(runner->Execute("expect-scene Start interface").ok);
  // The failed expectation has to name the scene that is really active.
  CommandResult wrong = runner->Execute("expect-scene RunnerTest");
  EXPECT_FALSE(wrong.ok);
  EXPECT_NE(wrong.output.find("Start interface"), std::string::npos);
}

TEST_F(RunnerOnTestScene, TypeAppendsAndEndsTheEdit) {
  ASSERT_TRUE(runner->Execute("type Name 张三").ok);
  // The listener on onEndEdit filled this, so the one command both enters the text and closes the
  // edit.
  EXPECT_EQ(ended, "张三");
  EXPECT_TRUE(runner->Execute("expect-text Name 张三").ok);
  EXPECT_FALSE(runner->Execute("type Label x").ok);
}

TEST_F(RunnerOnTestScene, ExpectTextReadsTheOwnOrFirstChildText) {
  EXPECT_TRUE(runner->Execute("expect-text Label 你好").ok);
  EXPECT_TRUE(runner->Execute("expect-text Tap 点我").ok);
  CommandResult miss = runner->Execute("expect-text Label 再见");
  EXPECT_FALSE(miss.ok);
  EXPECT_NE(miss.output.find("\"你好\""), std::string::npos) << miss.output;
  // The text matches, but the object is inactive, so the command must fail.
  EXPECT_FALSE(runner->Execute("expect-text Hidden 藏").ok);
}

TEST_F(RunnerOnTestScene, DumpShowsSceneTreeKindsTextsAndInactiveFlags) {
  std::string dump = runner->Execute("dump").output;
  EXPECT_EQ(dump.rfind("scene: RunnerTest\n", 0), 0u) << dump;
  // The line breaks and indents are part of the check: Tap sits one level below Root, and its Text
  // child one level deeper.
  EXPECT_NE(dump.find("\n  Tap [Image Button] \"点我\"\n    Text [Text] \"点我\"\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Hidden [Image Button] \"藏\" (inactive)"), std::string::npos) << dump;
  // The disabled mark is inside the quotes with the text, while the inactive mark follows them.
  EXPECT_NE(dump.find("Off [Image Button] \"关 (disabled)\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("EventSystem"), std::string::npos) << dump;
}

TEST_F(RunnerOnTestScene, TryGoesOnAndBadArgumentsFail) {
  CommandResult tried = runner->Execute("try click Off");
  EXPECT_TRUE(tried.ok);
  EXPECT_NE(tried.output.find("(ignored)"), std::string::npos);
  for (const char* bad : {"wait soon", "wait -1", "frames x", "frames -3", "key F1", "scene Nowhere", "fly away"})
    EXPECT_FALSE(runner->Execute(bad).ok) << bad;
  EXPECT_TRUE(runner->Execute("# a comment").ok);
  EXPECT_TRUE(runner->Execute("   ").ok);
}

TEST_F(RunnerOnTestScene, ScriptStopsAtTheFirstFailure) {
  std::istringstream script("click Tap\nclick Off\nclick Tap\n");
  std::ostringstream out;
  EXPECT_EQ(runner->RunScript(script, out), 1);
  // Had the script gone on to its third line, the count would be 2.
  EXPECT_EQ(taps, 1);
  EXPECT_NE(out.str().find("line 2 failed: click Off"), std::string::npos) << out.str();
}

class KeyWatcher : public engine::Component {
 public:
  static inline int escapes = 0;

 protected:
  void Update() override {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) ++escapes;
  }
};

TEST(HeadlessRunner, KeyIsDownForOneFrameAndAddedCommandsRun) {
  HeadlessRunner runner;
  engine::GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
  KeyWatcher::escapes = 0;
  ASSERT_TRUE(runner.Execute("key escape").ok);
  // Three more frames give a key that stayed down the chance to be counted again.
  ASSERT_TRUE(runner.Execute("frames 3").ok);
  EXPECT_EQ(KeyWatcher::escapes, 1);

  // The handler receives the rest of the line as one string, with the space inside it kept.
  runner.AddCommand("echo", [](HeadlessRunner&, const std::string& args) { return CommandResult::Ok(args); });
  EXPECT_EQ(runner.Execute("echo 你好 世界").output, "你好 世界");
}

TEST(CommandLine, ReadsOptionsAndRefusesBadOnes) {
  app::CommandLine line = app::CommandLine::Parse({"--headless", "--seed", "42", "--script", "a.txt"});
  EXPECT_TRUE(line.error.empty());
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.seed, 42u);
  EXPECT_EQ(line.script, "a.txt");
  app::CommandLine shot = app::CommandLine::Parse({"--screenshot", "x.png", "--after", "2.5"});
  EXPECT_EQ(shot.screenshot, "x.png");
  EXPECT_FLOAT_EQ(shot.after, 2.5f);
  // A missing value, a negative seed, digits with a letter after them, a delay that is no number,
  // and an unknown option.
  for (auto bad : std::vector<std::vector<std::string>>{
           {"--seed"}, {"--seed", "-1"}, {"--seed", "4x"}, {"--after", "soon"}, {"--bogus"}})
    EXPECT_FALSE(app::CommandLine::Parse(bad).error.empty()) << bad[0];
}

}  // namespace
