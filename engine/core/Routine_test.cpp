/*
 * Checks routines and tasks by driving them by hand: each Executor::Resume stands for one frame's
 * pass, and TaskScheduler::Tick for the tasks' share of it. The helper coroutines write to a log
 * or variable owned by the test, which must therefore outlive the executor holding them. The
 * scheduler's parked list is shared by the whole process, so the task tests reset it at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

Routine Child(std::vector<std::string>& log) {
    log.push_back("child 1");
    co_await NextFrame{};
    log.push_back("child 2");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent 1");
    co_await Child(log);
    log.push_back("parent 2");
}

Routine Waits(std::vector<std::string>& log, float seconds) {
    co_await WaitForSeconds{seconds};
    log.push_back("done");
}

Routine Thrower() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

}  // namespace

TEST(RoutineTest, NestedRoutineRunsFirstStepInsideParentAndFinishesBeforeParentGoesOn) {
    std::vector<std::string> log;
    Executor ex;
    ex.Add(Parent(log));
    EXPECT_TRUE(log.empty());  // an executor starts its routines at its first pass
    ex.Resume(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent 1", "child 1"}));
    // The child's last step and the parent's continuation share this pass, since a child that ends
    // satisfies the parent's wait at once.
    ex.Resume(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent 1", "child 1", "child 2", "parent 2"}));
    EXPECT_TRUE(ex.IsFinished());
}

TEST(RoutineTest, ExecutorResumesNewestFirst) {
    std::vector<int> order;
    // The captured reference lives in the lambda object, not in the coroutine frame, so make is
    // declared before the executor and outlives its routines; id is a parameter and is copied into
    // each frame.
    auto make = [&order](int id) -> Routine {
        for (;;) {
            order.push_back(id);
            co_await NextFrame{};
        }
    };
    Executor ex;
    ex.Add(make(1));
    ex.Add(make(2));
    ex.Add(make(3));
    ex.Resume(0.f);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST(RoutineTest, WaitForSecondsCountsStepTime) {
    std::vector<std::string> log;
    Executor ex;
    ex.Add(Waits(log, 0.05f));
    // The first pass only starts the routine and parks it with 0.05 s left. The next two bring
    // that to 0.03 and 0.01, and the fourth to -0.01, which ends the wait.
    for (int i = 0; i < 3; ++i) ex.Resume(0.02f);
    EXPECT_TRUE(log.empty());
    ex.Resume(0.02f);
    EXPECT_EQ(log.size(), 1u);
}

TEST(RoutineTest, FailureIsLoggedAndDropsTheRoutine) {
    LogCapture capture;
    Executor ex;
    ex.Add(Thrower());
    ex.Resume(0.f);
    // The first pass stopped at NextFrame; this one reaches the throw.
    ex.Resume(0.f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in routine: boom"));
    EXPECT_TRUE(ex.IsFinished());
}

namespace {
Task<int> Doubled(Task<int> input) {
    int v = co_await input;
    co_return v * 2;
}
Routine AwaitTask(Task<int> t, int& out) { out = co_await t; }
}  // namespace

TEST(TaskTest, CoroutineTaskAwaitsCompletionSourceAndRoutinePollsIt) {
    TaskScheduler::Reset();
    TaskCompletionSource<int> source;
    Task<int> doubled = Doubled(source.GetTask());
    int out = 0;
    Executor ex;
    ex.Add(AwaitTask(doubled, out));
    ex.Resume(0.f);
    EXPECT_FALSE(doubled.IsCompleted());
    source.TrySetResult(21);
    // The source now holds 21, and this pass runs the rest of Doubled, which completes with 42.
    // The routine picks that up at its own next pass.
    TaskScheduler::Tick();
    EXPECT_TRUE(doubled.IsCompletedSuccessfully());
    ex.Resume(0.f);
    EXPECT_EQ(out, 42);
    TaskScheduler::Reset();
}

TEST(TaskTest, FailurePropagatesAndCancelThrows) {
    TaskScheduler::Reset();
    TaskCompletionSource<int> source;
    Task<int> doubled = Doubled(source.GetTask());
    source.TrySetException(std::make_exception_ptr(std::runtime_error("bad")));
    TaskScheduler::Tick();
    EXPECT_TRUE(doubled.IsFaulted());
    // The source's failure was rethrown inside Doubled and became that task's own failure.
    EXPECT_THROW(doubled.GetResult(), std::runtime_error);
    EXPECT_THROW(Task<int>::Canceled().GetResult(), TaskCanceledError);
    TaskScheduler::Reset();
}

TEST(RoutineTest, RoutineDestroyedWhileWaitingReleasesWhatItsWaitOwns) {
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    {
        // The pointer comes in as a parameter, so it lives in the coroutine frame and survives the
        // temporary lambda.
        auto waiting = [](std::shared_ptr<int> p) -> Routine {
            std::function<bool()> predicate = [p] { return *p > 0; };
            co_await WaitUntil{predicate};
        }(std::move(owned));
        waiting.MoveNext();
        // The first call reached the wait; this one tests the predicate, which is false as the
        // value is 0, so the routine stays parked and keeps its pointer.
        waiting.MoveNext();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}
