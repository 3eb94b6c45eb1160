/*
 * Holds the application's one store and turns its compliance codes into a scene change, a logout
 * or a notice. InitSDK reads the settings, makes a store if none is set, initialises it and
 * registers the callback; StartCheckCompliance then asks the store, whose answer comes back
 * through ComplianceCallback. InitSDK has to run before a check, because until then the store has
 * no callback to answer through.
 */
#include "game/shell/GameSDKManager.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "game/shell/OfflineStoreService.h"

namespace game {

std::unique_ptr<GameSDKManager>& GameSDKManager::lazy() {
  static std::unique_ptr<GameSDKManager> instance;
  return instance;
}

GameSDKManager& GameSDKManager::Instance() {
  auto& instance = lazy();
  if (!instance) instance.reset(new GameSDKManager());
  return *instance;
}

void GameSDKManager::UseStore(std::unique_ptr<StoreService> store) {
  // Dropping the old instance first also clears its notices and compliance flag, so the new store
  // starts with fresh state.
  Reset();
  Instance().store_ = std::move(store);
}

void GameSDKManager::Reset() { lazy().reset(); }

StoreService& GameSDKManager::Store() {
  if (!store_) store_ = std::make_unique<OfflineStoreService>();
  return *store_;
}

void GameSDKManager::ReadSettings(int& offlineCode) {
  std::string error;
  auto text = engine::Storage::Read(kSettingsFile, &error);
  if (!text) {
    // No text and no error means the file is absent. Both early returns leave offlineCode at the
    // caller's default.
    if (error.empty())
      engine::Log::Info("未找到商店设置文件 " + std::string(kSettingsFile) + "，以空的客户端设置初始化");
    else
      engine::Log::Warning("商店设置文件 " + std::string(kSettingsFile) + " 无法读取（" + error +
                           "），以空的客户端设置初始化");
    return;
  }
  auto json = engine::json::Parse(engine::json::StripBom(*text));
  if (!json || !json->is_object()) {
    engine::Log::Warning("商店设置文件无法读取，以空的客户端设置初始化");
    return;
  }
  // The values themselves never reach the log.
  if (!engine::json::Get(*json, "clientId", clientId)) engine::Log::Warning("商店设置缺少 clientId");
  if (!engine::json::Get(*json, "clientToken", clientToken)) engine::Log::Warning("商店设置缺少 clientToken");
  engine::json::Get(*json, "offlineComplianceCode", offlineCode);
}

void GameSDKManager::InitSDK() {
  int offlineCode = OfflineStoreService::kPassed;
  clientId.clear();
  clientToken.clear();
  ReadSettings(offlineCode);
  // A store that is already in place is kept, so the code from the settings reaches only a store
  // made here.
  if (!store_) store_ = std::make_unique<OfflineStoreService>(offlineCode);
  StoreOptions options;
  options.clientId = clientId;
  options.clientToken = clientToken;
  options.accountSwitching = false;
  options.useAgeRange = true;
  store_->Initialize(options);
  store_->RegisterComplianceCallback(
      [this](int code, const std::string& message) { ComplianceCallback(code, message); });
}

void GameSDKManager::StartCheckCompliance(const std::string& userIdentifier) {
  // Cleared before the call because the offline store answers inside it; clearing afterwards would
  // wipe out a pass just recorded.
  hasCheckedCompliance_ = false;
  Store().StartCompliance(userIdentifier);
}

void GameSDKManager::SetNotice(std::string notice) {
  if (!notice.empty()) engine::Log::Info("登录提示: " + notice);
  notice_ = std::move(notice);
}

void GameSDKManager::ComplianceCallback(int code, const std::string&) {
  const std::string shown = std::to_string(code);
  switch (code) {
    case 500:
      hasCheckedCompliance_ = true;
      notice_.clear();
      engine::SceneManager::LoadScene("Start interface");
      break;
    case 1000:
    case 1001:
    case 9002:
      // These codes end the login, while 1100 and 1200 below keep the account.
      Store().Logout();
      SetNotice("未通过防沉迷检查（" + shown + "），已退出登录，请重新登录。");
      break;
    case 1100:
    case 1200:
      SetNotice("防沉迷检查暂未通过（" + shown + "），请稍后再试。");
      break;
    default:
      engine::Log::Info("其他可选回调");
      SetNotice("防沉迷检查返回了未知的结果（" + shown + "）。");
      break;
  }
}

}  // namespace game
