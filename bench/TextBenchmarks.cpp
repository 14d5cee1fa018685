// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring one line of text as line breaking does, many times per layout:
// plain ASCII, Latin with accents (the Spanish and French stories), and a
// name in Arabic with an emoji, which takes fallback faces.

#include "bench/GameRun.h"

#include "Platform/Sdl/SdlDrawing.h"
#include "Platform/Sdl/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const char* const kLines[] = {
    "Noah built a big boat for all the animals",
    "El pequeño león salió de la cueva y miró el cielo azul",
    "سارة 🌟 Leo",
};

void BM_TextWidth(benchmark::State& state)
{
    std::string why;
    std::unique_ptr<Platform::SdlWindow> window = Bench::OpenPhoneWindow(why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    const Platform::TextStyle style{"Andika", 48, Platform::FontStyle::Normal};
    const std::string line = kLines[state.range(0)];
    auto& drawing = window->Drawing();
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawing.Width(style, line));
    }
}
BENCHMARK(BM_TextWidth)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
