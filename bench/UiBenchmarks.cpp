// SPDX-License-Identifier: GPL-3.0-or-later
// One full frame of the demo scene at 1080 x 2340 with SDL's software
// renderer (offscreen video driver): input step, layout, drawing, showing.

#include "bench/GameRun.h"

#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/SdlWindow.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/ScrollView.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct DemoFrame {
    Platform::FakeClock clock;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Platform::Screen> screen;
    Platform::ScrollView* cards = nullptr;

    bool Start(benchmark::State& state)
    {
        engine = std::make_unique<Platform::Engine>(&clock);
        std::string error;
        window = Bench::OpenPhoneWindow(error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return false;
        }
        screen = std::make_unique<Platform::Screen>(*engine, window->Width(), window->Height());
        screen->SetBackend(&window->Drawing());
        Platform::Resources::InstallTemplateResolver();
        auto scene = Platform::Resources::LoadTemplate("Scenes/Demo");
        if (!scene) {
            state.SkipWithError("no demo scene");
            return false;
        }
        Platform::SceneObject* root = Platform::Instantiate(*scene, nullptr, false);
        cards = root->Find("Cards")->GetComponent<Platform::ScrollView>();
        Step(120);
        return true;
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            engine->Step();
        }
    }
    ~DemoFrame()
    {
        screen.reset();
        window.reset();
        engine.reset();
    }
};

// A frame that has to draw everything again (the window was exposed).
void BM_DemoFrameRedraw(benchmark::State& state)
{
    DemoFrame demo;
    if (!demo.Start(state)) {
        return;
    }
    for (auto _ : state) {
        demo.screen->Invalidate();
        demo.Step();
    }
}
BENCHMARK(BM_DemoFrameRedraw)->Unit(benchmark::kMillisecond);

// A frame of a scrolling card grid: the content moves every frame.
void BM_DemoFrameScrolling(benchmark::State& state)
{
    DemoFrame demo;
    if (!demo.Start(state)) {
        return;
    }
    float direction = 1.0f;
    for (auto _ : state) {
        auto* content = demo.cards->Content();
        Platform::Vec2 at = content->AnchoredPosition();
        if (at.y > 1500.0f || at.y < 0.0f) {
            direction = -direction;
        }
        content->SetAnchoredPosition({at.x, at.y + 7.0f * direction});
        demo.Step();
    }
}
BENCHMARK(BM_DemoFrameScrolling)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed: laid out, compared, not drawn.
void BM_DemoFrameIdle(benchmark::State& state)
{
    DemoFrame demo;
    if (!demo.Start(state)) {
        return;
    }
    for (auto _ : state) {
        demo.engine->RequestFrame();
        demo.Step();
    }
}
BENCHMARK(BM_DemoFrameIdle)->Unit(benchmark::kMicrosecond);

// The natural size of a picture as a widget that keeps proportions asks
// for it, uncached: a 16000 x 16000 SVG, which decoding would rasterise whole.
void BM_PictureSizeOfHugeSvg(benchmark::State& state)
{
    DemoFrame demo;
    if (!demo.Start(state)) {
        return;
    }
    auto file = std::filesystem::temp_directory_path() / fmt::format("story-stars-bench-huge-{}.svg", getpid());
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16000" height="16000" viewBox="0 0 16000 16000">)"
                        << R"(<rect width="16000" height="16000" fill="#3080ff"/></svg>)";
    int made = 0;
    for (auto _ : state) {
        // A new name each time: the size is cached per file.
        auto copy = file;
        copy += std::to_string(made++) + ".svg";
        std::filesystem::copy_file(file, copy);
        benchmark::DoNotOptimize(demo.window->Drawing().PictureSize(copy.string()));
        std::filesystem::remove(copy);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_PictureSizeOfHugeSvg)->Unit(benchmark::kMillisecond);

}  // namespace
