/*
 * Keeps the account in a local file and answers store calls immediately, so the returned call
 * objects are already finished. Initialize has to come first: before it, account calls fail and a
 * compliance request is dropped. Logging in writes a new identifier, which GetCurrentAccount later
 * reads back, or keeps it in memory when the write fails.
 */
#include "game/shell/OfflineStoreService.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace game {
namespace {

// A fresh account identifier. It comes from the system's entropy, not from the game's random
// source, so that logging in never shifts the game's draws.
std::string NewUnionId() {
  std::random_device device;
  std::string id = "offline-";
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the terminator: 0x2a becomes "0000002a". Four rounds after "offline-"
    // give an identifier of 40 characters.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    id += part;
  }
  return id;
}

}  // namespace

void OfflineStoreService::Initialize(const StoreOptions&) { initialized_ = true; }

StoreCallPtr OfflineStoreService::GetCurrentAccount() {
  auto call = std::make_shared<StoreCall>();
  if (!initialized_) {
    call->Fail("store not initialised");
    return call;
  }
  // Memory is asked before the file, since a login kept here never reached the file.
  if (runOnlyAccount_) {
    call->Succeed(runOnlyAccount_);
    return call;
  }
  std::string readError;
  auto text = engine::Storage::Read(kAccountFile, &readError);
  // A missing file is a success without an account, meaning nobody is logged in; a read error
  // below is a failure.
  if (!text && readError.empty()) {
    call->Succeed(std::nullopt);
    return call;
  }
  if (!text) {
    call->Fail(readError);
    return call;
  }
  auto json = engine::json::Parse(*text);
  StoreAccount account;
  if (!json || !json->is_object() || !engine::json::Get(*json, "unionId", account.unionId) || account.unionId.empty()) {
    call->Fail("本机的登录信息已损坏");
    return call;
  }
  call->Succeed(std::move(account));
  return call;
}

StoreCallPtr OfflineStoreService::LoginWithScopes(const std::vector<std::string>& scopes) {
  auto call = std::make_shared<StoreCall>();
  if (!initialized_) {
    call->Fail("store not initialised");
    return call;
  }
  if (std::find(scopes.begin(), scopes.end(), "public_profile") == scopes.end()) {
    call->Fail("the scope public_profile was not asked for");
    return call;
  }
  StoreAccount account{NewUnionId()};
  engine::json::Json file = {{"unionId", account.unionId}};
  std::string error;
  if (!engine::Storage::WriteAtomic(kAccountFile, file.dump(2), &error)) {
    engine::Log::Warning("登录信息无法保存在本机: " + error);
    // Copied before the account is moved into the call, so later GetCurrentAccount calls can still
    // find it.
    runOnlyAccount_ = account;
    call->Succeed(std::move(account));
    call->notice = "登录信息无法保存在本机（" + error + "），本次运行内保持登录。";
    return call;
  }
  call->Succeed(std::move(account));
  return call;
}

void OfflineStoreService::Logout() {
  // Both places are cleared, otherwise the next GetCurrentAccount could still return the account.
  runOnlyAccount_.reset();
  engine::Storage::Remove(kAccountFile);
}

void OfflineStoreService::StartCompliance(const std::string&) {
  // Without a registered handler the request ends silently.
  if (!initialized_ || !handler_) return;
  // Copied first: the handler may replace itself while it runs.
  ComplianceHandler handler = handler_;
  handler(complianceCode_, complianceCode_ == kPassed ? "passed" : "offline check");
}

}  // namespace game
