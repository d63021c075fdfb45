/*
 * Checks the scene singletons and the frame-driven helpers built around them: coroutines,
 * main-thread posts and cached waits. The fixture clears global state and owns a world, and its
 * Frame method moves time and the world forward by one step. Tests set up objects or routines, run
 * a known number of frames, then compare what has happened with the time that has passed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/MainThreadDispatcher.h"
#include "framework/Utility/SceneSingleton.h"
#include "framework/Utility/Yielders.h"

using namespace ZelkorGames;

namespace {

// A component with no behaviour of its own; it serves as the singleton under test and as a host
// for routines.
class Counter : public SceneSingleton<Counter> {};

class SingletonTest : public ::testing::Test {
protected:
    // This state is static and outlives each test's world. CoroutineManager in particular stays
    // gone once destroyed, so it must be reset before a new world can have one.
    void SetUp() override {
        engine::Time::Reset();
        CoroutineManager::ResetForNewWorld();
        MainThreadDispatcher::Clear();
    }
    // Time advances before the tick, so the waits polled in the tick already see the new time.
    void Frame(float dt = 0.1f) {
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    engine::World world;
};

}  // namespace

TEST_F(SingletonTest, TwoObjectsLogTheCountOnceAndTheFirstIsUsed) {
    engine::LogCapture capture;
    Counter* a = world.CreateGameObject("a")->AddComponent<Counter>();
    world.CreateGameObject("b")->AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), a);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "[Singleton] Counter already has 2 in the scene"));
    // Cleared so that the last check covers only the second call, which returns the remembered
    // instance without a new search or log line.
    capture.Clear();
    EXPECT_EQ(Counter::Instance(), a);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SingletonTest, LazyInstanceSurvivesSceneLoadsAndIsRemadeAfterDestroy) {
    engine::LogCapture capture;
    Counter* made = Counter::Instance();
    EXPECT_EQ(made->gameObject()->name(), "Singleton_Counter");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "[Singleton] Use Lazy Initialization\nSingleton_Counter (Counter) was created with DontDestroyOnLoad"));
    // The scene is empty, so an instance found after the load can only be the one that was kept.
    world.scenes().RegisterScene("Next", [](engine::World&, engine::Scene&) {});
    world.scenes().LoadScene("Next");
    EXPECT_EQ(Counter::Instance(), made);
    // The stored reference no longer yields a live object, so the next Instance call searches
    // again and creates a replacement.
    world.DestroyImmediate(made->gameObject());
    Counter* again = Counter::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
}

TEST_F(SingletonTest, CoroutineManagerIsGoneForGoodOnceDestroyed) {
    engine::LogCapture capture;
    CoroutineManager* m = CoroutineManager::Instance();
    ASSERT_NE(m, nullptr);
    world.DestroyImmediate(m->gameObject());
    // Unlike a SceneSingleton, it is not made anew; callers get null and a warning is logged.
    EXPECT_EQ(CoroutineManager::Instance(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "[Singleton] Instance CoroutineManager have destroyed (Maybe application quit)"));
}

TEST_F(SingletonTest, DispatcherRunsPostsFromAWorkerInOrderWithinOneDrain) {
    // Creates the dispatcher on the main thread before the worker starts posting.
    MainThreadDispatcher::Instance();
    std::vector<std::string> order;
    std::thread worker([&] {
        for (const char* name : {"A", "B", "C"})
            MainThreadDispatcher::Enqueue(std::function<void()>([&order, name] {
                order.push_back(name);
                // Posted while the queue is being drained. C is already waiting by then, so the
                // new entry runs after it, yet still in the same frame.
                if (std::string(name) == "B")
                    MainThreadDispatcher::Enqueue(std::function<void()>([&order] { order.push_back("posted in drain"); }));
            }));
    });
    worker.join();
    // The posts are queued but none has run, as they wait for a frame. The pushes thus happen on
    // the main thread, and order needs no lock.
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "posted in drain"}));
}

TEST_F(SingletonTest, YieldersCacheScaledWaitsOnly) {
    auto a = Yielders::GetWaitForSeconds(0.5f);
    EXPECT_EQ(Yielders::GetWaitForSeconds(0.5f), a);
    // The two lengths differ as floats, so the cache must match waits by closeness and not by
    // exact value.
    EXPECT_EQ(Yielders::GetWaitForSeconds(0.500001f), a);
    EXPECT_NE(Yielders::GetWaitForSeconds(0.6f), a);
    // Real-time waits are separate objects even for the same length.
    EXPECT_NE(Yielders::GetWaitForSecondsRealtime(0.5f), Yielders::GetWaitForSecondsRealtime(0.5f));
    EXPECT_EQ(Yielders::EndOfFrame(), Yielders::EndOfFrame());
}

TEST_F(SingletonTest, WaitKindsUnderScaledAndUnscaledTime) {
    engine::Time::SetTimeScale(0.5f);
    auto* host = world.CreateGameObject("host")->AddComponent<Counter>();
    bool flag = false;
    struct Done {
        bool scaled = false, realtime = false, until = false, whileDone = false, custom = false;
    } done;
    struct Custom : engine::IWait {
        int left = 3;
        // Counts 3 down to 2, 1 and 0, so the third poll ends the wait.
        bool KeepWaiting() override { return --left > 0; }
    } custom;
    // The lambda is a temporary that is gone after this statement, while the routine lives on.
    // State is therefore passed as parameters, which the coroutine frame keeps; captures would
    // dangle.
    host->StartRoutine([](Done& d) -> engine::Routine {
        co_await Yielders::GetWaitForSeconds(1.f);
        d.scaled = true;
    }(done));
    host->StartRoutine([](Done& d) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime{1.f};
        d.realtime = true;
    }(done));
    host->StartRoutine([](Done& d, bool& f) -> engine::Routine {
        co_await engine::WaitUntil{[&f] { return f; }};
        d.until = true;
        co_await engine::WaitWhile{[&f] { return f; }};
        d.whileDone = true;
    }(done, flag));
    host->StartRoutine([](Done& d, engine::IWait& w) -> engine::Routine {
        co_await w;
        d.custom = true;
    }(done, custom));
    for (int i = 0; i < 10; ++i) Frame(0.1f);  // 1 s real, 0.5 s scaled
    EXPECT_TRUE(done.realtime);
    EXPECT_FALSE(done.scaled);
    EXPECT_TRUE(done.custom);
    EXPECT_FALSE(done.until);
    flag = true;
    // This frame ends the WaitUntil, but the WaitWhile after it holds because the flag is still
    // true.
    Frame();
    EXPECT_TRUE(done.until);
    EXPECT_FALSE(done.whileDone);
    flag = false;
    // Together with the 11 earlier frames this makes 21, or about 1.05 s of scaled time, enough
    // for the 1 s wait.
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_TRUE(done.whileDone);
    EXPECT_TRUE(done.scaled);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(SingletonTest, StandardYieldInstructionWrapsAnEngineWait) {
    WaitForStandardYieldInstruction wait(Yielders::GetWaitForSeconds(1.f));
    EXPECT_TRUE(wait.KeepWaiting());
    // Nine frames give 0.9 s, just short of the full second; the tenth completes it.
    for (int i = 0; i < 9; ++i) Frame(0.1f);
    EXPECT_TRUE(wait.KeepWaiting());
    Frame(0.1f);
    EXPECT_FALSE(wait.KeepWaiting());
}

TEST_F(SingletonTest, ProgressionTaskReportsEasedProgressToOne) {
    std::vector<float> seen;
    auto handle = CoroutineManager::ProgressionTask(0.3f, [&](float v) { seen.push_back(v); }, EaseStyle::Linear);
    ASSERT_TRUE(handle);
    // Five frames cover 0.5 s, leaving room beyond the 0.3 s task. The last report must be exactly
    // 1, not merely close to it.
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_EQ(seen.front(), 0.f);
    EXPECT_EQ(seen.back(), 1.f);
}
