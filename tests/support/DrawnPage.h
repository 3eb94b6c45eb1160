#pragma once

#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "app/FontAtlas.h"
#include "app/Renderer.h"
#include "support/RunnerFixture.h"

namespace testsupport {

// A headless run drawn as the window draws it: the window's font (the full atlas), a Dear ImGui
// context of its own on a 1280 x 720 display and the window's renderer, without a window.
class DrawnPageTest : public RunnerTest<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app::FontAtlas::FindFont()) << "no Chinese font: install fonts-noto-cjk";
    RunnerTest::SetUp();
    fonts = std::make_unique<app::FontAtlas>();
    ASSERT_TRUE(fonts->Load());
    fonts->Finish();
    fonts->Poll();
    ImGui::CreateContext(fonts->atlas());
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().DisplaySize = {1280, 720};
    renderer = std::make_unique<app::Renderer>(*fonts);
    renderer->SetWindowSize(1280, 720);
  }
  void TearDown() override {
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (runner) runner->SetAfterFrame({});
    renderer.reset();
    RunnerTest::TearDown();
    fonts.reset();
  }

  std::unique_ptr<app::FontAtlas> fonts;
  std::unique_ptr<app::Renderer> renderer;
};

}  // namespace testsupport

#endif
