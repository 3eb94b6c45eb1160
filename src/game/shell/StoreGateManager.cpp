/*
 * Runs the login gate as coroutines that start a store call, wait for its answer and then act on
 * it. The start sequence sets up the store and checks an account already present; the login button
 * makes a new one and leads into the same check. Failures become notices in the manager, which
 * Update copies to the hint text.
 */
#include "game/shell/StoreGateManager.h"

#include "engine/Log.h"
#include "game/shell/GameSDKManager.h"

namespace game {
namespace {

// Waits until the store has answered the call.
engine::WaitUntil Answered(const StoreCallPtr& call) {
  // A null call counts as answered, so the routine cannot wait forever; callers test for null
  // afterwards. The captured pointer keeps the call alive meanwhile.
  return engine::WaitUntil{[call] { return !call || call->done; }};
}

}  // namespace

void StoreGateManager::Start() { StartRoutine(StartSequence()); }

void StoreGateManager::Update() {
  engine::Text* hint = hintText.get();
  if (!hint) return;
  const GameSDKManager& sdk = GameSDKManager::Instance();
  // The login notice shows only while no other notice is set, and it is read without being taken,
  // so it remains for later.
  const std::string& notice = sdk.Notice().empty() ? sdk.LoginNotice() : sdk.Notice();
  if (!notice.empty() && hint->text() != notice) hint->SetText(notice);
}

void StoreGateManager::OnTapLoginButtonClick() { StartRoutine(LoginSequence()); }

void StoreGateManager::StartCheckCompliance() { StartRoutine(CheckSequence()); }

engine::Routine StoreGateManager::StartSequence() {
  GameSDKManager& sdk = GameSDKManager::Instance();
  sdk.InitSDK();
  StoreCallPtr call = sdk.Store().GetCurrentAccount();
  co_await Answered(call);
  // A successful answer without an account starts no check and sets no notice; the gate then waits
  // for the login button.
  bool hasAccount = call && call->ok && call->account.has_value();
  if (!call || !call->ok) {
    engine::Log::Info("本地无有效用户信息");
    if (call) sdk.SetNotice("无法读取登录信息（" + call->error + "），请重新登录。");
  }
  if (hasAccount && !GameSDKManager::Instance().hasCheckedCompliance()) StartCheckCompliance();
}

engine::Routine StoreGateManager::LoginSequence() {
  StoreCallPtr call = GameSDKManager::Instance().Store().LoginWithScopes({"public_profile"});
  co_await Answered(call);
  if (!call || !call->ok || !call->account) {
    engine::Log::Info("用户登录取消或错误");
    GameSDKManager::Instance().SetNotice(
        "登录失败或已取消" + (call && !call->error.empty() ? "（" + call->error + "）" : std::string()) + "，请重试。");
    co_return;
  }
  // Stored before the check starts, because a passed check loads the next scene.
  if (!call->notice.empty()) GameSDKManager::Instance().SetLoginNotice(call->notice);
  StartCheckCompliance();
}

engine::Routine StoreGateManager::CheckSequence() {
  StoreCallPtr call = GameSDKManager::Instance().Store().GetCurrentAccount();
  co_await Answered(call);
  if (!call || !call->ok) engine::Log::Info("获取用户信息出现异常：" + (call ? call->error : std::string()));
  if (call && call->ok && call->account) {
    GameSDKManager::Instance().StartCheckCompliance(call->account->unionId);
  } else {
    // A successful answer without an account also ends here, unlike in StartSequence.
    GameSDKManager::Instance().Store().Logout();
    GameSDKManager::Instance().SetNotice("获取登录信息失败" +
                                         (call && !call->error.empty() ? "（" + call->error + "）" : std::string()) +
                                         "，已退出登录，请重新登录。");
  }
}

}  // namespace game
