#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "app/headless/Runner.h"
#include "support/RunReset.h"
#include "support/StateFixture.h"

namespace testsupport {

// A headless runner with a fixed seed on a fresh run and shell, torn down after the test as a new
// game would; a parameterised suite gives its cases through Param.
template <class Param = void>
class RunnerTest : public std::conditional_t<std::is_void_v<Param>, ::testing::Test, ::testing::TestWithParam<Param>> {
 protected:
  void SetUp() override {
    ResetShellAndRun();
    app::HeadlessRunner::Options options;
    options.seed = Seed();
    runner = std::make_unique<app::HeadlessRunner>(options);
  }
  void TearDown() override {
    runner.reset();
    testing_state::TearDownRun();
    ResetShellAndRun();
  }
  // The random source's seed; a suite whose runs rest on other draws gives its own.
  virtual uint64_t Seed() const { return 19; }
  // Runs script lines, failing the test at the first one that fails.
  void Run(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
      app::CommandResult result = runner->Execute(line);
      ASSERT_TRUE(result.ok) << line << "\n" << result.output << "\n" << runner->Dump();
    }
  }

  std::unique_ptr<app::HeadlessRunner> runner;
};

}  // namespace testsupport
