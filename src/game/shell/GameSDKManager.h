#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/shell/StoreService.h"

namespace game {

// The game's side of the store: sets the store up with the game's client identifier and token
// (settings read from a file in the private folder, never shown or logged), receives the
// compliance results and acts on their codes. One per application run, made on first use.
class GameSDKManager {
 public:
  static constexpr const char* kSettingsFile = "store_settings.json";

  static GameSDKManager& Instance();
  // Puts another store layer in place of the offline one (tests) and starts the run's state
  // afresh; null gives the offline store again.
  static void UseStore(std::unique_ptr<StoreService> store);
  // Forgets the instance (tests): the next Instance() starts a new run's state.
  static void Reset();

  void InitSDK();
  // Starts the store's check for this account; its result arrives in ComplianceCallback.
  void StartCheckCompliance(const std::string& userIdentifier);
  void ComplianceCallback(int code, const std::string& message);

  bool hasCheckedCompliance() const { return hasCheckedCompliance_; }

  // What the gate tells the player now: a failed login or account answer, a compliance answer
  // that does not let the account play (also logged). Cleared by a passed check.
  const std::string& Notice() const { return notice_; }
  void SetNotice(std::string notice);
  // A login that could not be kept on this device: the gate shows it, and the title screen once
  // more after the gate has passed (TakeLoginNotice).
  const std::string& LoginNotice() const { return loginNotice_; }
  void SetLoginNotice(std::string notice) { loginNotice_ = std::move(notice); }
  std::string TakeLoginNotice() { return std::exchange(loginNotice_, std::string()); }
  StoreService& Store();

 private:
  GameSDKManager() = default;
  static std::unique_ptr<GameSDKManager>& lazy();
  void ReadSettings(int& offlineCode);

  std::string clientId;
  std::string clientToken;
  bool hasCheckedCompliance_ = false;
  std::string notice_;
  std::string loginNotice_;
  std::unique_ptr<StoreService> store_;
};

}  // namespace game
