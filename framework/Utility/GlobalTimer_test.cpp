/*
 * Tests the conversion between clock instants and stamps, the life of count-down timers and the
 * rough stamp helper. The timer tests replace the system clock with a number they control and
 * advance the world frame by frame, so that clock time and frame time can drift apart on purpose.
 * Stamp and clock are static state, which is why they are put back around each of those tests.
 */
#include "framework/Utility/GlobalTimer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/Utility.h"

using namespace ZelkorGames;
using namespace std::chrono;

namespace {
system_clock::time_point At(double unixSeconds) {
    return system_clock::time_point(duration_cast<system_clock::duration>(duration<double>(unixSeconds)));
}
}  // namespace

TEST(TimeStampTest, StampsAreUtcPlusEightHoursWithHalvesToEven) {
    struct Case {
        double unix;
        std::int32_t stamp;
    };
    // Rounding follows the 28800 s offset: 10.5 becomes 28810.5 and goes to the even 28810, while
    // 11.5 becomes 28811.5 and goes to 28812.
    const Case cases[] = {{0.0, 28800}, {1.0, 28801}, {10.5, 28810}, {11.5, 28812}, {10.4, 28810}, {10.6, 28811},
                          {1767225600.0, 1767254400}};
    for (auto c : cases) EXPECT_EQ(GameSystem::Utility::GetTimeStamp(At(c.unix)), c.stamp) << c.unix;
    // Adding 28800 to the largest 32-bit value no longer fits the stamp, which must throw instead
    // of wrapping.
    EXPECT_THROW(GameSystem::Utility::GetTimeStamp(At(2147483647.0)), std::overflow_error);
    auto dt = GameSystem::Utility::GetDateTimeFromTimeStamp(28800);
    EXPECT_EQ(dt.time_since_epoch(), seconds(28800));  // 1970-01-01 08:00:00 on the wall clock of UTC+8
    // Back to the instant: whole seconds come back unchanged, the empty stamp 0 too (8 hours before 1970 UTC).
    for (double unix : {0.0, 1.0, -28800.0, 1767225600.0})
        EXPECT_EQ(GameSystem::Utility::GetInstantFromTimeStamp(GameSystem::Utility::GetTimeStamp(At(unix))), At(unix)) << unix;
}

class GlobalTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        // The lambda reads clockSeconds at each call, so a test moves the clock by assigning to
        // it. It captures the fixture, so TearDown has to remove it.
        GameSystem::Utility::SetClock([this] { return At(clockSeconds); });
        GlobalTimer::ResetTimeStamp();
    }
    void TearDown() override {
        GameSystem::Utility::SetClock(nullptr);
        GlobalTimer::ResetTimeStamp();
    }
    void Frame(float dt = 1.f) {
        // The frame time must be set before the tick, because GlobalTimer::Update reads it.
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    double clockSeconds = 1000.0;
    engine::World world;
};

TEST_F(GlobalTimerTest, PassedTimerCompletesDuringRegistrationAndLeavesAfterTheFrame) {
    int updates = -1, completes = 0;
    // The clock stands at 1000 + 28800 = 29800, so a completion stamp of 10 has long passed.
    auto t = GlobalTimer::RegisteTimer("a", 10, [&](int left) { updates = left; }, [&] { ++completes; }, false);
    ASSERT_TRUE(t);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(completes, 1);
    // The finished timer stays listed until a LateUpdate has run.
    EXPECT_EQ(GlobalTimer::Instance()->allTimer().size(), 1u);
    Frame();
    EXPECT_TRUE(GlobalTimer::Instance()->allTimer().empty());
    EXPECT_EQ(completes, 1);
}

TEST_F(GlobalTimerTest, DuplicateIdsAndRenewal) {
    engine::LogCapture capture;
    std::int32_t now = GlobalTimer::CurrentTimeStamp();
    int firstDone = 0, secondDone = 0;
    auto first = GlobalTimer::RegisteTimer("coin", now + 5, nullptr, [&] { ++firstDone; }, false);
    EXPECT_EQ(GlobalTimer::RegisteTimer("coin", now + 5, nullptr, nullptr, false), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Counter with given id is already exist!"));
    auto second = GlobalTimer::RegisteTimer("coin", now + 2, nullptr, [&] { ++secondDone; }, true);
    EXPECT_TRUE(first->disposed());
    // Six seconds pass both now + 2 and now + 5, so the replaced timer would have fired if it were
    // still running.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(GlobalTimerTest, CompletionMayRenewItsOwnIdInThePass) {
    std::int32_t now = GlobalTimer::CurrentTimeStamp();
    int rounds = 0;
    // The function captures itself by reference to register itself again; each round completes one
    // frame later until the third stops.
    std::function<void()> again = [&] {
        ++rounds;
        if (rounds < 3) GlobalTimer::RegisteTimer("loop", GlobalTimer::CurrentTimeStamp() + 1, nullptr, again, true);
    };
    GlobalTimer::RegisteTimer("loop", now + 1, nullptr, again, true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(rounds, 3);
}

TEST_F(GlobalTimerTest, StampFollowsFrameTimeAndIsReReadAfterSixtySeconds) {
    std::int32_t start = GlobalTimer::CurrentTimeStamp();
    // Awake reads the clock, so the instance has to exist before the jump below.
    GlobalTimer::Instance();
    clockSeconds += 500.0;  // the system clock jumps; frame time doesn't know yet
    for (int i = 0; i < 60; ++i) Frame(1.f);
    // A total of exactly 60 does not exceed the limit, so the stamp is still 29860 and not the
    // clock's 30300.
    EXPECT_EQ(GlobalTimer::CurrentTimeStamp(), start + 60);
    Frame(1.f);  // 61 s accumulated: re-read once
    EXPECT_EQ(GlobalTimer::CurrentTimeStamp(), GameSystem::Utility::GetTimeStamp(At(clockSeconds)));
}

TEST(TimeStampHelperTest, HourIsWholeHoursNotMinutes) {
    GameSystem::Utility::SetClock([] { return At(7200.0 - 28800.0 + 59.0); });  // stamp 7259
    engine::Time::Reset();
    TimeStampHelper::RefreshTimeStampReference();
    EXPECT_EQ(TimeStampHelper::GetRoughTimeStamp(TimeStampUnit::Minute), 120);
    EXPECT_EQ(TimeStampHelper::GetRoughTimeStamp(TimeStampUnit::Hour), 2);
    GameSystem::Utility::SetClock(nullptr);
}
