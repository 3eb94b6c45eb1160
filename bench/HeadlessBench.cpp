#include <benchmark/benchmark.h>

#include <string>

#include "app/headless/Runner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"

namespace {

// A busy page: 200 widgets in panels of labels, buttons and bars, as a crowded game screen has.
void BuildCrowdedPage() {
  using namespace engine;
  GameObject* root = ui::Background("Root");
  int made = 1;
  for (int p = 0; made < 200; ++p) {
    GameObject* panel = ui::Panel(root, "Panel" + std::to_string(p), {20.0f + (p % 4) * 470, 20.0f + (p / 4) * 200, 460, 190});
    ++made;
    for (int i = 0; i < 4 && made < 200; ++i, made += 3) {
      float y = 10.0f + i * 44;
      ui::Label(panel, "Label" + std::to_string(i), {10, y, 200, 40}, "生命 100/100", 24);
      ui::MakeButton(panel, "Button" + std::to_string(i), {220, y, 120, 40}, "使用", 24);  // button + its text
      if (made + 3 < 200) {
        ui::Bar(panel, "Bar" + std::to_string(i), {350, y + 10, 100, 20}, Color::Rgb(0xC0392B))->SetValue(0.5f);
        ++made;
      }
    }
  }
}

void BM_HeadlessFrameOf200Widgets(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  app::HeadlessRunner::Options options;
  options.boot = false;
  app::HeadlessRunner runner(options);
  engine::SceneManager::Register("Crowded", BuildCrowdedPage);
  engine::SceneManager::LoadScene("Crowded");
  runner.Frames(2);
  for (auto _ : state) runner.Frames(1);
}
BENCHMARK(BM_HeadlessFrameOf200Widgets);

// From nothing to the title screen's first frame: the scene registry, the first scene passing
// on to the title, its build and first frames.
void BM_HeadlessStartUpToTitle(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  for (auto _ : state) {
    app::HeadlessRunner runner;
    benchmark::DoNotOptimize(runner.quitRequested());
  }
}
BENCHMARK(BM_HeadlessStartUpToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
