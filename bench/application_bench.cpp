// One frame of the application controller with 50 registered life cycles and 1000 live routines.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"

using namespace ZelkorGames::GameSystem;

namespace {

// One empty life cycle whose per-frame call only bumps a counter. N is unused in the body; it
// makes every Tick<N> a distinct component type, so indices 0 to 49 give 50 types.
template <int N>
class Tick : public SceneLifeCycle {
public:
    int calls = 0;
    void Init() override {}
    void OnApplicationUpdate() override { ++calls; }
};

template <int... I>
void AddLifeCycles(engine::World& world, std::integer_sequence<int, I...>) {
    (world.CreateGameObject("lc")->AddComponent<Tick<I>>(), ...);
}

// Endless routine that resumes once per frame; without the co_await the loop would never hand
// control back. The counter is held by reference, so it must stay alive while the routine can
// still be resumed.
engine::Routine Spin(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame{};
    }
}

void BM_ApplicationFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    // Google Benchmark may call this function several times while it settles the iteration count,
    // so static state is cleared first.
    engine::Time::Reset();
    ResolveTargetTable::Clear();
    engine::World world;
    AddLifeCycles(world, std::make_integer_sequence<int, 50>{});
    testing_support::FakeGamePlayData data;
    auto* go = world.CreateGameObject("app");
    // Kept inactive until gamePlayDatas is filled, so activation finds the list in place.
    go->SetActive(false);
    auto* app = go->AddComponent<ApplicationController>();
    app->gamePlayDatas = {&data};
    go->SetActive(true);
    int counter = 0;
    for (int i = 0; i < 1000; ++i) app->RegistApplicationExecuter(engine::MakeResumable(Spin(counter)));
    for (auto _ : state) {
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    benchmark::DoNotOptimize(counter);
    state.counters["lifeCycles"] = static_cast<double>(app->allApplicationLifeCycles().size());
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ApplicationFrame)->Unit(benchmark::kNanosecond);

}  // namespace
