#pragma once

#include "game/shell/StoreService.h"

namespace game {

// The store as it works on this device without the store's own service: the account lives in a
// small file in the private folder, logging in makes one (with the scope "public_profile"),
// logging out removes it, and the compliance check answers at once with a fixed code, 500
// (passed) unless the store settings give another. When the folder cannot be written, a login
// is kept for this run only (the call's notice says so). One per application run, owned by the
// gate's manager.
class OfflineStoreService : public StoreService {
 public:
  static constexpr const char* kAccountFile = "store_account.json";
  static constexpr int kPassed = 500;

  explicit OfflineStoreService(int complianceCode = kPassed) : complianceCode_(complianceCode) {}

  void Initialize(const StoreOptions& options) override;
  void RegisterComplianceCallback(ComplianceHandler handler) override { handler_ = std::move(handler); }
  StoreCallPtr GetCurrentAccount() override;
  StoreCallPtr LoginWithScopes(const std::vector<std::string>& scopes) override;
  void Logout() override;
  void StartCompliance(const std::string& unionId) override;

 private:
  bool initialized_ = false;
  std::optional<StoreAccount> runOnlyAccount_;
  int complianceCode_;
  ComplianceHandler handler_;
};

}  // namespace game
