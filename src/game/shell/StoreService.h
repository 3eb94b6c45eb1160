#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A game store account as the gate needs it: the identifier the compliance check takes.
struct StoreAccount {
  std::string unionId;
};

// The answer to one asynchronous store call. The caller keeps the shared record and waits (a
// routine on the game thread) until done turns true; ok then says whether it worked.
struct StoreCall {
  bool done = false;
  bool ok = false;
  std::optional<StoreAccount> account;
  std::string error;
  // Set when the call worked but the player should know something about it (a login that could
  // not be kept on this device).
  std::string notice;

  void Succeed(std::optional<StoreAccount> result) {
    done = true;
    ok = true;
    account = std::move(result);
  }
  void Fail(std::string reason) {
    done = true;
    ok = false;
    error = std::move(reason);
  }
};
using StoreCallPtr = std::shared_ptr<StoreCall>;

// What the store is set up with: the game's identity at the store and the compliance options.
struct StoreOptions {
  std::string clientId;
  std::string clientToken;
  bool accountSwitching = false;
  bool useAgeRange = true;
};

// The game store's login and age-compliance service as the game calls it. Every answer comes
// back on the game thread: account calls through their StoreCall, compliance results through the
// registered callback (a code and a message).
class StoreService {
 public:
  using ComplianceHandler = std::function<void(int code, const std::string& message)>;

  virtual ~StoreService() = default;
  virtual void Initialize(const StoreOptions& options) = 0;
  virtual void RegisterComplianceCallback(ComplianceHandler handler) = 0;
  // The account logged in on this device, none when nobody is; may fail.
  virtual StoreCallPtr GetCurrentAccount() = 0;
  virtual StoreCallPtr LoginWithScopes(const std::vector<std::string>& scopes) = 0;
  virtual void Logout() = 0;
  virtual void StartCompliance(const std::string& unionId) = 0;
};

}  // namespace game
