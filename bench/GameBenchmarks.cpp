// SPDX-License-Identifier: GPL-3.0-or-later
// Whole screens of the real main scene, drawn offscreen with SDL's software
// renderer at 1080 x 2340: a level select tab switch, a level opening and
// the menu showing its reader cards, on the shipped content and on a copy
// with every chapter's levels repeated a hundred times; and frames in which
// nothing or almost nothing changes.

#include "bench/AllocationCounter.h"
#include "bench/GameRun.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/ScrollView.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/Level.h"
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/LevelSelectTabComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/UserCardComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::unique_ptr<Bench::ContentFixture> Content(benchmark::State& state)
{
    int times = static_cast<int>(state.range(0));
    return times > 1 ? std::make_unique<Bench::ContentFixture>("Bible", times) : nullptr;
}

// The menu's first reader card tapped: the level select of chapter 1.
LevelSelectPanelViewPresenter* OpenLevelSelect(Bench::GameRun& game, benchmark::State& state)
{
    if (!game.Failure().empty()) {
        state.SkipWithError(game.Failure().c_str());
        return nullptr;
    }
    auto cards = game.Find(std::string(Bench::CANVAS) + "MenuPanel")->GetComponentsInChildren<UserCardComponentViewPresenter>();
    if (cards.empty() || !game.Tap(cards.front()->Owner())) {
        state.SkipWithError("the menu shows no reader card");
        return nullptr;
    }
    game.Settle(30);
    auto* levelSelect = game.Find(std::string(Bench::CANVAS) + "LevelSelectPanel")->GetComponent<LevelSelectPanelViewPresenter>();
    if (!levelSelect || levelSelect->Tabs().size() < 2 || !game.Shown(std::string(Bench::CANVAS) + "LevelSelectPanel")) {
        state.SkipWithError("the level select did not open with two chapters");
        return nullptr;
    }
    return levelSelect;
}

// From the tap on the other chapter's tab to its grid drawn: the frame that
// handles the tap and the one that lays out and draws the new cards. The
// grid keeps cards only near its sight: a counter gives how many it shows.
void LevelSelectTabSwitch(benchmark::State& state)
{
    auto content = Content(state);
    Bench::GameRun game(content ? content->Root() : std::filesystem::path(), 1);
    auto* levelSelect = OpenLevelSelect(game, state);
    if (!levelSelect) {
        return;
    }
    // Warm-up: both chapters shown once, so their cards exist.
    for (int i = 0; i < 2; ++i) {
        game.Tap(levelSelect->Tabs()[static_cast<std::size_t>(1 - i)]->Owner());
        game.Settle(30);
    }
    long long objects = game.Engine().ObjectsMade();
    long long allocations = 0;
    std::size_t tab = 1;
    for (auto _ : state) {
        auto& owner = levelSelect->Tabs()[tab]->Owner();
        long long before = Bench::Allocations();
        auto started = Clock::now();
        game.Tap(owner);
        game.Step();
        state.SetIterationTime(Seconds(started));
        allocations += Bench::Allocations() - before;
        game.Settle(30);
        tab = 1 - tab;
    }
    state.counters["objects_made"] = static_cast<double>(game.Engine().ObjectsMade() - objects);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["cards"] = static_cast<double>(levelSelect->CurrentChapter()->Levels().size());
    state.counters["cards_shown"] = static_cast<double>(std::count_if(
        levelSelect->CurrentChapter()->Levels().begin(), levelSelect->CurrentChapter()->Levels().end(),
        [levelSelect](const std::shared_ptr<Level>& level) { return levelSelect->CardOf(*level) != nullptr; }));
}
BENCHMARK(LevelSelectTabSwitch)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// Chapter 1 flicked down again and again, as a child looking for a level
// does: a flick of FLICK_SPEED layout units a second whenever the last one
// has slowed below a tenth of that, and back to the top at the end. Each
// iteration is one frame. Counters give the median and the slowest frame of
// the run, the flicks and the levels scrolled past.
void LevelSelectFlick(benchmark::State& state)
{
    constexpr float FLICK_SPEED = 20000.0f;
    auto content = Content(state);
    Bench::GameRun game(content ? content->Root() : std::filesystem::path(), 1);
    auto* levelSelect = OpenLevelSelect(game, state);
    if (!levelSelect) {
        return;
    }
    auto* scroll = game.Find(std::string(Bench::CANVAS) + "LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
    const double levels = static_cast<double>(levelSelect->CurrentChapter()->Levels().size());
    std::vector<double> frameTimes;
    long long flicks = 0;
    double passed = 0.0;
    long long objects = game.Engine().ObjectsMade();
    for (auto _ : state) {
        if (scroll->VerticalNormalizedPosition() <= 0.001f) {
            state.PauseTiming();
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(1.0f);
            game.Settle(2);
            state.ResumeTiming();
        }
        if (std::abs(scroll->Velocity().y) < FLICK_SPEED * 0.1f) {
            scroll->SetVelocity({0.0f, FLICK_SPEED});
            ++flicks;
        }
        const float position = scroll->VerticalNormalizedPosition();
        auto started = Clock::now();
        game.Step();
        const double took = Seconds(started);
        state.SetIterationTime(took);
        frameTimes.push_back(took);
        passed += std::abs(static_cast<double>(position - scroll->VerticalNormalizedPosition())) * levels;
    }
    if (frameTimes.empty()) {
        return;
    }
    std::sort(frameTimes.begin(), frameTimes.end());
    state.counters["median_frame_ms"] = frameTimes[frameTimes.size() / 2] * 1000.0;
    state.counters["slowest_frame_ms"] = frameTimes.back() * 1000.0;
    state.counters["flicks"] = static_cast<double>(flicks);
    state.counters["levels_passed"] = passed;
    state.counters["objects_made"] = static_cast<double>(game.Engine().ObjectsMade() - objects);
}
BENCHMARK(LevelSelectFlick)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// A level card tapped until the level panel has settled: the mean frame
// time over the opening (counters: the frames and the slowest one).
void LevelOpen(benchmark::State& state)
{
    auto content = Content(state);
    Bench::GameRun game(content ? content->Root() : std::filesystem::path(), 1);
    auto* levelSelect = OpenLevelSelect(game, state);
    if (!levelSelect) {
        return;
    }
    auto* card = levelSelect->CardOf(*levelSelect->CurrentChapter()->Levels().front());
    if (!card) {
        state.SkipWithError("chapter 1 shows no card for its first level");
        return;
    }
    const std::string levelPanel = std::string(Bench::CANVAS) + "LevelPanel";
    const std::string back = levelPanel + "/Panel/Header/BackButton";
    double slowest = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        double total = 0.0;
        int opened = 0;
        auto started = Clock::now();
        game.Tap(card->Owner());
        total += Seconds(started);
        opened += 2;
        for (int i = 0; i < 600 && (i < 30 || game.Engine().NeedsFrame()); ++i) {
            auto frame = Clock::now();
            game.Step();
            double took = Seconds(frame);
            slowest = std::max(slowest, took);
            total += took;
            ++opened;
        }
        state.SetIterationTime(total / opened);
        frames += opened;
        if (!game.Shown(levelPanel) || !game.Tap(back)) {
            state.SkipWithError("the level panel did not open");
            return;
        }
        game.Settle(30);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["slowest_ms"] = slowest * 1000.0;
}
BENCHMARK(LevelOpen)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The level select's back button to the menu drawn with every reader's card.
void MenuShow(benchmark::State& state)
{
    Bench::GameRun game({}, static_cast<int>(state.range(0)));
    if (!OpenLevelSelect(game, state)) {
        return;
    }
    const std::string back = std::string(Bench::CANVAS) + "LevelSelectPanel/Panel/Header/BackButton";
    const std::string menu = std::string(Bench::CANVAS) + "MenuPanel";
    std::size_t shown = 0;
    for (auto _ : state) {
        auto started = Clock::now();
        game.Tap(back);
        game.Settle(0);
        state.SetIterationTime(Seconds(started));
        auto cards = game.Find(menu)->GetComponentsInChildren<UserCardComponentViewPresenter>();
        shown = cards.size();
        if (!game.Shown(menu) || cards.empty() || !game.Tap(cards.front()->Owner())) {
            state.SkipWithError("the menu did not come back");
            return;
        }
        game.Settle(30);
    }
    state.counters["cards"] = static_cast<double>(shown);
    if (shown != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the menu did not show every reader");
    }
}
// 50 is the most profiles a saved list gives the menu.
BENCHMARK(MenuShow)->Arg(1)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Objects the layout passes and the draw walks visited per iteration.
void CountVisits(benchmark::State& state, Bench::GameRun& game, long long laidOut, long long drawn)
{
    state.counters["laid_out"] =
        benchmark::Counter(static_cast<double>(game.Screen().ObjectsLaidOut() - laidOut), benchmark::Counter::kAvgIterations);
    state.counters["drawn"] =
        benchmark::Counter(static_cast<double>(game.Screen().ObjectsDrawn() - drawn), benchmark::Counter::kAvgIterations);
}

// A frame of the real main scene in which nothing changes: 0 the menu,
// 1 a level played over the level select and the menu.
void MainSceneIdleFrame(benchmark::State& state)
{
    Bench::GameRun game({}, 1);
    auto* levelSelect = OpenLevelSelect(game, state);
    if (!levelSelect) {
        return;
    }
    if (state.range(0) == 0) {
        game.Tap(std::string(Bench::CANVAS) + "LevelSelectPanel/Panel/Header/BackButton");
    } else {
        auto* card = levelSelect->CardOf(*levelSelect->CurrentChapter()->Levels().front());
        if (!card || !game.Tap(card->Owner())) {
            state.SkipWithError("chapter 1 shows no card for its first level");
            return;
        }
    }
    game.Settle(60);
    long long laidOut = game.Screen().ObjectsLaidOut();
    long long drawn = game.Screen().ObjectsDrawn();
    for (auto _ : state) {
        game.Engine().RequestFrame();
        game.Step();
    }
    CountVisits(state, game, laidOut, drawn);
}
BENCHMARK(MainSceneIdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of the menu in which one label's text changes.
void MainSceneLabelChangeFrame(benchmark::State& state)
{
    Bench::GameRun game({}, 1);
    if (!game.Failure().empty()) {
        state.SkipWithError(game.Failure().c_str());
        return;
    }
    game.Settle(30);
    Platform::TextLabel* label = nullptr;
    for (auto* found : game.Find(std::string(Bench::CANVAS) + "MenuPanel")->GetComponentsInChildren<Platform::TextLabel>()) {
        if (!found->Text().empty() && found->IsActiveAndEnabled()) {
            label = found;
            break;
        }
    }
    if (!label) {
        state.SkipWithError("the menu shows no text");
        return;
    }
    const std::string texts[2] = {label->Text(), label->Text() + "!"};
    long long laidOut = game.Screen().ObjectsLaidOut();
    long long drawn = game.Screen().ObjectsDrawn();
    int turn = 0;
    for (auto _ : state) {
        label->SetText(texts[++turn % 2]);
        game.Step();
    }
    CountVisits(state, game, laidOut, drawn);
}
BENCHMARK(MainSceneLabelChangeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
