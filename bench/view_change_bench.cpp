// One frame of a full-page change between two pages of 50 elements each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITemplate.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using namespace ZelkorGames::ViewSystem;

// One pass is one frame, not one whole change, so the library's time is the mean over light and
// heavy frames. The counters at the end tell of the heavy ones.
static void BM_FullPageChangeFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Time::Reset();
    engine::ui::Screen::SetResolution(1080, 1920);
    engine::World world;
    auto data = std::make_shared<ViewSystemSaveData>();
    data->globalSetting.ViewControllerObjectPath = "ViewController";
    auto library = std::make_shared<engine::ui::TemplateLibrary>(world, "");
    // The pages share no element (A0 to A49, B0 to B49), so a change takes 50 out and brings 50
    // in, with none carried over.
    for (const char* pageName : {"A", "B"}) {
        ViewPage& page = *data->viewPages.emplace_back().viewPage;
        page.name = pageName;
        for (int i = 0; i < 50; ++i) {
            std::string name = std::string(pageName) + std::to_string(i);
            engine::GameObject* t = world.CreateTemplate(name);
            engine::ui::EnsureRectTransform(*t);
            t->AddComponent<ViewElement>();
            t->AddComponent<engine::ui::Image>();
            // The page item finds its template by this name, so both must use the same one.
            library->Add(name, t);
            ViewPageItem& item = page.viewPageItems.emplace_back();
            item.viewElementObjectName = name;
            item.sortingOrder = i % 5;
        }
    }
    engine::GameObject* go = world.CreateGameObject("ViewController");
    // Kept inactive until the data and the templates are set, so that nothing the controller does
    // on activation runs without them.
    go->SetActive(false);
    auto* vc = go->AddComponent<ViewController>();
    vc->viewSystemSaveData = data;
    vc->templates = library;
    go->SetActive(true);
    auto frame = [&] {
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    };
    // Lets the controller get through its first frame before a change is asked for.
    frame();
    bool toB = true;
    // Warm the pools with one change each way.
    for (int i = 0; i < 2; ++i) {
        // One change to B and one back to A, with 30 frames each, half a second of the game's
        // clock. Afterwards toB is true again, so the timed part begins from A.
        vc->ChangePage(toB ? "B" : "A", {}, {}, {}, false, true);
        toB = !toB;
        for (int f = 0; f < 30; ++f) frame();
    }
    std::vector<double> times;
    // Room for 1,048,576 frames, so the vector does not grow, and copy itself, in the middle of
    // the measurement.
    times.reserve(1 << 20);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // A new change is asked for as soon as the last is over, and not before, so the timed
        // frames belong to changes rather than to a page at rest.
        if (!vc->IsPageTransition()) {
            vc->ChangePage(toB ? "B" : "A", {}, {}, {}, false, true);
            toB = !toB;
        }
        frame();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // The goal holds for the heaviest frame of a change (the request and the show), not only the average.
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        // With 1,000 frames this is index 990 of the sorted times. The index stays below the size
        // for any count above zero, hence the check for empty.
        state.counters["p99_frame_us"] = times[times.size() * 99 / 100];
        state.counters["max_frame_us"] = times.back();
    }
    state.SetLabel("frames of a change between two pages of 50 elements");
}
BENCHMARK(BM_FullPageChangeFrame)->Unit(benchmark::kMicrosecond);
