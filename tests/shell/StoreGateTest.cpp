/*
 * Runs the login gate from program start to the title scene against a store whose answers the test
 * controls, and then against the offline store with real files. A boot loads the first scene; the
 * gate asks for an account, a login may supply one, and the compliance code decides between the
 * title, a logout or staying put. The test and the scripted store share one script object, so a
 * test can change answers after the boot and read back what the store was asked. Settings files
 * must be written before the manager is reset and booted. The teardown clears the engine, the
 * manager and both files, since all of them outlive a single test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/GameSDKManager.h"
#include "game/shell/OfflineStoreService.h"
#include "scenes/Scenes.h"

namespace {

// A store whose answers the test decides: the account on the device, whether a login works, the
// compliance code, and whether account answers come at once or only when the test releases them.
class ScriptedStore : public game::StoreService {
 public:
  // Held by shared pointer from both sides: the manager owns the store, yet the test can still
  // steer it and read its records. The defaults describe a device with no account, a login that
  // works and a passing code, so a test sets only what differs.
  struct Script {
    bool hasAccount = false;
    bool accountFails = false;
    bool loginWorks = true;
    bool deferAnswers = false;
    int complianceCode = 500;
    // Filled in by the store.
    std::vector<std::vector<std::string>> logins;
    std::vector<std::string> checks;
    int logouts = 0;
    bool initialized = false;
    game::StoreOptions options;
    std::vector<game::StoreCallPtr> pending;
  };
  explicit ScriptedStore(std::shared_ptr<Script> script) : s(std::move(script)) {}

  void Initialize(const game::StoreOptions& options) override {
    s->initialized = true;
    s->options = options;
  }
  // Has to be called before StartCompliance; without a handler the check is recorded but no code
  // is delivered.
  void RegisterComplianceCallback(ComplianceHandler handler) override { handler_ = std::move(handler); }
  game::StoreCallPtr GetCurrentAccount() override {
    auto call = std::make_shared<game::StoreCall>();
    // Captures the script rather than its present values, so a deferred answer reports the account
    // state at the time of its release, not at the time of the call. Failure is tested first and
    // hides an account that exists.
    auto answer = [script = s, call] {
      if (script->accountFails)
        call->Fail("no network");
      else if (script->hasAccount)
        call->Succeed(game::StoreAccount{"union-7"});
      else
        call->Succeed(std::nullopt);
    };
    Answer(call, answer);
    return call;
  }
  game::StoreCallPtr LoginWithScopes(const std::vector<std::string>& scopes) override {
    // Recorded before the outcome is known, so cancelled logins count as well.
    s->logins.push_back(scopes);
    auto call = std::make_shared<game::StoreCall>();
    Answer(call, [script = s, call] {
      if (!script->loginWorks) {
        call->Fail("cancelled");
        return;
      }
      // A later GetCurrentAccount must find the account that this login created, because the gate
      // reads the account again after a login.
      script->hasAccount = true;
      call->Succeed(game::StoreAccount{"union-7"});
    });
    return call;
  }
  void Logout() override {
    ++s->logouts;
    s->hasAccount = false;
  }
  // The handler runs inside this call, so the gate's reaction to the code has begun before
  // StartCompliance returns.
  void StartCompliance(const std::string& unionId) override {
    s->checks.push_back(unionId);
    if (handler_) handler_(s->complianceCode, "scripted");
  }

 private:
  // Completes the call before the caller has even received it, or queues the answer for
  // ReleaseAll. Both paths matter: the gate has to cope with a call that is already finished as
  // well as with one that finishes frames later.
  template <class F>
  void Answer(const game::StoreCallPtr& call, F answer) {
    if (!s->deferAnswers) {
      answer();
      return;
    }
    s->pending.push_back(call);
    answers_.push_back(answer);
  }

 public:
  // Releases every deferred answer.
  void ReleaseAll() {
    // The list is moved out first because an answer may lead to another store request, which would
    // append to the list during the loop. Such a new answer waits for the next ReleaseAll.
    auto answers = std::move(answers_);
    answers_.clear();
    for (auto& answer : answers) answer();
  }

 private:
  std::shared_ptr<Script> s;
  ComplianceHandler handler_;
  std::vector<std::function<void()>> answers_;
};

class StoreGateTest : public ::testing::Test {
 protected:
  // The engine goes down first, while the manager that scene objects may use still exists. The
  // files are removed last so that a saved login or setting cannot change the next test's start.
  void TearDown() override {
    engine::Engine::Shutdown();
    engine::SceneManager::ClearRegistry();
    game::GameSDKManager::Reset();
    engine::Storage::Remove(game::OfflineStoreService::kAccountFile);
    engine::Storage::Remove(game::GameSDKManager::kSettingsFile);
  }
  // Ownership passes to the manager; the returned pointer is borrowed and must not be used after
  // the manager lets go of the store. Only tests that release deferred answers need it.
  ScriptedStore* Boot() {
    auto store = std::make_unique<ScriptedStore>(script);
    ScriptedStore* raw = store.get();
    game::GameSDKManager::UseStore(std::move(store));
    BootWithCurrentStore();
    return raw;
  }
  // Leaves the choice of store to the manager, which is how the offline store gets tested. The
  // three frames give the gate time to ask for the account, run the check and change scene when
  // the answers come at once.
  void BootWithCurrentStore() {
    scenes::RegisterAll();
    engine::SceneManager::LoadScene(scenes::FirstScene());
    Frames(3);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Frame(1.0f / 60);
  }
  static void Click(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    Frames(2);
  }
  static std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
  // A missing object or text yields a marker such as "<no GateHint>", so a comparison fails with a
  // readable message instead of a null access.
  static std::string TextOf(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name);
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string("<no ") + name + ">";
  }

  std::shared_ptr<ScriptedStore::Script> script = std::make_shared<ScriptedStore::Script>();
};

TEST_F(StoreGateTest, AnAccountOnTheDevicePassesToTheTitleWithoutAClick) {
  script->hasAccount = true;
  Boot();
  EXPECT_TRUE(script->initialized);
  EXPECT_FALSE(script->options.accountSwitching);
  EXPECT_TRUE(script->options.useAgeRange);
  // Exactly one check, made with the id that the account answer carried.
  EXPECT_EQ(script->checks, std::vector<std::string>{"union-7"});
  EXPECT_EQ(Scene(), "Start interface");
  EXPECT_TRUE(game::GameSDKManager::Instance().hasCheckedCompliance());
}

TEST_F(StoreGateTest, WithoutAnAccountThePlayerLogsInWithThePublicProfileScope) {
  Boot();
  EXPECT_EQ(Scene(), "StoreGate");
  EXPECT_TRUE(script->checks.empty());
  Click("LoginButton");
  ASSERT_EQ(script->logins.size(), 1u);
  EXPECT_EQ(script->logins[0], std::vector<std::string>{"public_profile"});
  EXPECT_EQ(Scene(), "Start interface");
}

// What each compliance code does to a player who just logged in.
struct CodeCase {
  int code;
  bool loggedOut;
  const char* scene;
};

// Failures and the case list name the code, not the bytes of the case.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << "code " << c.code; }

// StoreGateTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ComplianceCodeTest : public StoreGateTest, public ::testing::WithParamInterface<CodeCase> {};

// Code 500 alone opens the title. 1000, 1001 and 9002 log the player out, while 1100 and 1200 keep
// the login but hold the player at the gate. Code 7 stands for codes without a rule of their own:
// it also stays at the gate and leaves an extra log entry.
TEST_P(ComplianceCodeTest, ActsOnTheCode) {
  const CodeCase& c = GetParam();
  script->complianceCode = c.code;
  Boot();
  // Capturing starts after the boot, so the entries examined below come from the click and the
  // check it triggers.
  engine::LogCapture log;
  Click("LoginButton");
  EXPECT_EQ(Scene(), c.scene);
  EXPECT_EQ(script->logouts, c.loggedOut ? 1 : 0);
  EXPECT_EQ(game::GameSDKManager::Instance().hasCheckedCompliance(), c.code == 500);
  bool known = c.code == 500 || c.code == 1000 || c.code == 1001 || c.code == 9002 || c.code == 1100 || c.code == 1200;
  EXPECT_EQ(log.Contains(engine::LogLevel::Info, "其他可选回调"), !known);
  if (c.code != 500) {
    // The player reads the answer on the gate.
    const std::string hint = TextOf("GateHint");
    EXPECT_NE(hint.find("防沉迷检查"), std::string::npos) << hint;
    EXPECT_NE(hint.find(std::to_string(c.code)), std::string::npos) << hint;
  }
  if (c.loggedOut) {
    // The gate stays usable: the player can log in again.
    script->complianceCode = 500;
    // The logout emptied the script's account, so this click goes through a complete login again,
    // now with a passing code.
    Click("LoginButton");
    EXPECT_EQ(Scene(), "Start interface");
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, ComplianceCodeTest,
                         ::testing::Values(CodeCase{500, false, "Start interface"}, CodeCase{1000, true, "StoreGate"},
                                           CodeCase{1001, true, "StoreGate"}, CodeCase{9002, true, "StoreGate"},
                                           CodeCase{1100, false, "StoreGate"}, CodeCase{1200, false, "StoreGate"},
                                           CodeCase{7, false, "StoreGate"}),
                         [](const ::testing::TestParamInfo<CodeCase>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

TEST_F(StoreGateTest, FailedAccountAndLoginAnswersLeaveThePlayerAtTheGate) {
  script->accountFails = true;
  engine::LogCapture log;
  Boot();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "本地无有效用户信息"));
  EXPECT_EQ(Scene(), "StoreGate");

  script->accountFails = false;
  // The account can be read again but the login is refused. The reason given to Fail, "cancelled",
  // must reach the hint on the gate, and no compliance check may start.
  script->loginWorks = false;
  Click("LoginButton");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "用户登录取消或错误"));
  EXPECT_EQ(TextOf("GateHint"), "登录失败或已取消（cancelled），请重试。");
  EXPECT_TRUE(script->checks.empty());
  EXPECT_EQ(Scene(), "StoreGate");

  // The login works but the account cannot be read afterwards: logged out again.
  script->loginWorks = true;
  script->accountFails = true;
  Click("LoginButton");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "获取用户信息出现异常：no network"));
  // The count covers the whole test, so 1 also shows that the refused login earlier caused no
  // logout.
  EXPECT_EQ(script->logouts, 1);
  EXPECT_EQ(Scene(), "StoreGate");
}

TEST_F(StoreGateTest, TheGateWaitsForLateAnswersWithoutHoldingFramesUp) {
  script->hasAccount = true;
  script->deferAnswers = true;
  ScriptedStore* store = Boot();
  // Half a second at 60 frames per second. That these frames return at all shows the gate does not
  // block on the open call.
  Frames(30);
  EXPECT_EQ(Scene(), "StoreGate");
  store->ReleaseAll();  // the account answer
  Frames(2);
  store->ReleaseAll();  // the check's account answer
  Frames(2);
  EXPECT_EQ(script->checks.size(), 1u);
  EXPECT_EQ(Scene(), "Start interface");
}

TEST_F(StoreGateTest, ASecondPassLoadsTheTitleAgain) {
  script->hasAccount = true;
  Boot();
  ASSERT_EQ(Scene(), "Start interface");
  engine::SceneManager::LoadScene("DifficultySelection");
  Frames(1);
  // Calls the handler directly from another scene. A pass has to load the title each time, not
  // just the first time in a run.
  game::GameSDKManager::Instance().ComplianceCallback(500, "again");
  Frames(1);
  EXPECT_EQ(Scene(), "Start interface");
}

TEST_F(StoreGateTest, TheOfflineStoreKeepsTheAccountOnTheDeviceAndHidesItsSettings) {
  ASSERT_TRUE(engine::Storage::WriteAtomic(game::GameSDKManager::kSettingsFile,
                                           R"({"clientId": "cid-secret-1", "clientToken": "tok-secret-2"})"));
  engine::LogCapture log;
  game::GameSDKManager::Reset();
  BootWithCurrentStore();
  EXPECT_EQ(Scene(), "StoreGate");
  Click("LoginButton");
  EXPECT_EQ(Scene(), "Start interface");
  EXPECT_TRUE(engine::Storage::Exists(game::OfflineStoreService::kAccountFile));
  // Both settings values contain the word "secret", so one search covers the id and the token in
  // everything logged during boot and login.
  for (const engine::LogEntry& entry : log.entries()) {
    EXPECT_EQ(entry.message.find("secret"), std::string::npos) << entry.message;
  }

  // The next start of the program finds the account and goes straight on.
  engine::Engine::Shutdown();
  // Shutdown and reset together imitate a restart: the objects in memory are gone and only the
  // account file is left to carry the login over.
  game::GameSDKManager::Reset();
  BootWithCurrentStore();
  EXPECT_EQ(Scene(), "Start interface");

  game::GameSDKManager::Instance().Store().Logout();
  EXPECT_FALSE(engine::Storage::Exists(game::OfflineStoreService::kAccountFile));
}

TEST_F(StoreGateTest, AnUnreadableSettingsFileIsNotReportedAsMissing) {
  // A folder in the settings file's place.
  std::filesystem::create_directories(engine::Storage::PathOf(game::GameSDKManager::kSettingsFile));
  engine::LogCapture log;
  game::GameSDKManager::Reset();
  BootWithCurrentStore();
  std::filesystem::remove_all(engine::Storage::PathOf(game::GameSDKManager::kSettingsFile));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "商店设置文件 store_settings.json 无法读取（那里是一个文件夹）"));
  EXPECT_FALSE(log.Contains("未找到商店设置文件"));
  EXPECT_EQ(Scene(), "StoreGate");
}

TEST_F(StoreGateTest, TheOfflineStoreAnswersWithTheCodeItsSettingsGive) {
  // The code comes from the settings file here, not from a script. 1000 leads to a logout, which
  // deletes the account file that the login had just written.
  ASSERT_TRUE(engine::Storage::WriteAtomic(game::GameSDKManager::kSettingsFile, R"({"offlineComplianceCode": 1000})"));
  game::GameSDKManager::Reset();
  BootWithCurrentStore();
  Click("LoginButton");
  EXPECT_EQ(Scene(), "StoreGate");
  EXPECT_FALSE(engine::Storage::Exists(game::OfflineStoreService::kAccountFile));  // logged out by code 1000
}

TEST_F(StoreGateTest, AnUnreadableAccountFileCountsAsNoAccount) {
  // Broken JSON must be treated like an absent file, and the login afterwards must still work with
  // the damaged file in place.
  ASSERT_TRUE(engine::Storage::WriteAtomic(game::OfflineStoreService::kAccountFile, "{broken"));
  engine::LogCapture log;
  BootWithCurrentStore();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "本地无有效用户信息"));
  EXPECT_EQ(Scene(), "StoreGate");
  Click("LoginButton");
  EXPECT_EQ(Scene(), "Start interface");
}

TEST_F(StoreGateTest, AnUnwritableFolderKeepsTheLoginForThisRunAndSaysSo) {
  // A private folder that cannot be made: its parent is a plain file.
  const std::string root = engine::Storage::Root();
  const std::string blocker = root + "/gate-blocker";
  std::ofstream(blocker) << "x";
  // The new root lies beneath a plain file, so no folder can be created there and each attempt to
  // save the account fails.
  engine::Storage::SetRoot(blocker + "/data");
  BootWithCurrentStore();
  EXPECT_EQ(Scene(), "StoreGate");
  Click("LoginButton");
  const std::string message = TextOf("MessageText");
  // Read while the root is still blocked, so the account can only come from memory. The offline
  // store has its answer ready at once, so no frame is needed in between.
  const bool kept = game::GameSDKManager::Instance().Store().GetCurrentAccount()->account.has_value();
  // The root and the blocker are put back before the checks, so that a failed one cannot leave
  // later tests with an unusable folder. The last check then looks in the normal folder and finds
  // that nothing was saved there either.
  engine::Storage::SetRoot(root);
  std::filesystem::remove(blocker);
  EXPECT_EQ(Scene(), "Start interface");  // the game starts all the same
  EXPECT_NE(message.find("登录信息无法保存在本机"), std::string::npos) << message;
  EXPECT_NE(message.find("本次运行内保持登录"), std::string::npos) << message;
  // The cause in the game's words; the path and the system's text are for the log alone.
  EXPECT_NE(message.find("（路径中有一项不是文件夹）"), std::string::npos) << message;
  EXPECT_EQ(message.find(blocker), std::string::npos) << message;
  EXPECT_EQ(message.find("cannot"), std::string::npos) << message;
  EXPECT_TRUE(kept) << "the login holds for the rest of the run";
  EXPECT_FALSE(engine::Storage::Exists(game::OfflineStoreService::kAccountFile));
}

}  // namespace
