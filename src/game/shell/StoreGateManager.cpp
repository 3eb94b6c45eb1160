#include "game/shell/StoreGateManager.h"

#include "engine/Log.h"
#include "game/shell/GameSDKManager.h"

namespace game {
namespace {

// Waits until the store has answered the call.
engine::WaitUntil Answered(const StoreCallPtr& call) {
  return engine::WaitUntil{[call] { return !call || call->done; }};
}

}  // namespace

void StoreGateManager::Start() { StartRoutine(StartSequence()); }

void StoreGateManager::OnTapLoginButtonClick() { StartRoutine(LoginSequence()); }

void StoreGateManager::StartCheckCompliance() { StartRoutine(CheckSequence()); }

engine::Routine StoreGateManager::StartSequence() {
  GameSDKManager& sdk = GameSDKManager::Instance();
  sdk.InitSDK();
  StoreCallPtr call = sdk.Store().GetCurrentAccount();
  co_await Answered(call);
  bool hasAccount = call && call->ok && call->account.has_value();
  if (!call || !call->ok) engine::Log::Info("本地无有效用户信息");
  if (hasAccount && !GameSDKManager::Instance().hasCheckedCompliance()) StartCheckCompliance();
}

engine::Routine StoreGateManager::LoginSequence() {
  StoreCallPtr call = GameSDKManager::Instance().Store().LoginWithScopes({"public_profile"});
  co_await Answered(call);
  if (!call || !call->ok || !call->account) {
    engine::Log::Info("用户登录取消或错误");
    co_return;
  }
  StartCheckCompliance();
}

engine::Routine StoreGateManager::CheckSequence() {
  StoreCallPtr call = GameSDKManager::Instance().Store().GetCurrentAccount();
  co_await Answered(call);
  if (!call || !call->ok) engine::Log::Info("获取用户信息出现异常：" + (call ? call->error : std::string()));
  if (call && call->ok && call->account) {
    GameSDKManager::Instance().StartCheckCompliance(call->account->unionId);
  } else {
    GameSDKManager::Instance().Store().Logout();
  }
}

}  // namespace game
