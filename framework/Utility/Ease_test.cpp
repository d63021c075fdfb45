/*
 * Checks the curves at known points, the handling of styles outside the table, and the order of
 * reports from a tween. The curves are reached through EaseUtility, so the table order is tested
 * along with the formulas. The tween is stepped by hand, with a fixed frame time and no world.
 */
#include "framework/Utility/Ease.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"

using namespace ZelkorGames;

TEST(EaseTest, CurvesAsOneTable) {
    struct Case {
        float from, to, t;
        EaseStyle style;
        float expected;
    };
    // Ends and midpoints, where the results are easy to work out. ExpoEaseIn ends at 0.999 because
    // its formula subtracts 0.001 of the change.
    const Case cases[] = {
        {0, 10, 0.5f, EaseStyle::QuadEaseIn, 2.5f},
        {0, 10, 0.5f, EaseStyle::QuadEaseOut, 7.5f},
        {0, 10, 0.5f, EaseStyle::Linear, 5.f},
        {0, 10, 0.5f, EaseStyle::LinearEaseInOut, 5.f},
        {0, 1, 1.f, EaseStyle::ExpoEaseIn, 0.999f},
        {0, 1, 0.f, EaseStyle::ExpoEaseIn, 0.f},
        {0, 1, 1.f, EaseStyle::ExpoEaseOut, 1.f},
        {0, 1, 1.2f, EaseStyle::Linear, 1.2f},  // not clamped
        {0, 1, 0.5f, EaseStyle::CubicEaseIn, 0.125f},
        {0, 1, 0.5f, EaseStyle::QuartEaseIn, 0.0625f},
        {0, 1, 0.5f, EaseStyle::QuintEaseIn, 0.03125f},
        {0, 1, 0.5f, EaseStyle::StrongEaseIn, 0.03125f},
        {0, 1, 0.5f, EaseStyle::SineEaseInOut, 0.5f},
        {0, 1, 1.f, EaseStyle::SineEaseIn, 1.f},
        {0, 1, 1.f, EaseStyle::BounceEaseOut, 1.f},
        {0, 1, 0.f, EaseStyle::BounceEaseIn, 0.f},
        {0, 1, 1.f, EaseStyle::ElasticEaseOut, 1.f},
        {0, 1, 0.f, EaseStyle::ElasticEaseInOut, 0.f},
        {0, 1, 1.f, EaseStyle::ElasticEaseInOut, 1.f},
        {0, 1, 1.f, EaseStyle::BackEaseOut, 1.f},
        {0, 1, 1.f, EaseStyle::CircleEaseIn, 1.f},
        {0, 1, 0.5f, EaseStyle::CircleEaseInOut, 0.5f},
    };
    // The style number is printed on failure, since the rows have no names.
    for (const auto& c : cases)
        EXPECT_NEAR(EaseUtility::EasedLerp(c.from, c.to, c.t, c.style), c.expected, 1e-5f) << static_cast<int>(c.style);
}

TEST(EaseTest, ShapesOfBackStrongAndInvalidStyles) {
    float lowest = 0.f;
    // 101 samples are enough to find the dip below the start, about -0.1 near t = 0.42.
    for (int i = 0; i <= 100; ++i) lowest = std::min(lowest, EaseUtility::EasedLerp(0, 1, i / 100.f, EaseStyle::BackEaseIn));
    EXPECT_NEAR(lowest, -0.1f, 0.01f);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(EaseUtility::EasedLerp(0, 1, i / 20.f, EaseStyle::StrongEaseInOut),
                  EaseUtility::EasedLerp(0, 1, i / 20.f, EaseStyle::QuintEaseInOut));
    // The table holds styles 0 to 36, so 37 is the first number past its end.
    EXPECT_FALSE(EaseUtility::Get(static_cast<EaseStyle>(37)));
    EXPECT_THROW(EaseUtility::EasedLerp(0, 1, 0.5f, static_cast<EaseStyle>(-1)), std::invalid_argument);
}

TEST(EaseTest, ToReportsStartThenEaseThenExactEnd) {
    engine::Time::Reset();
    std::vector<float> reports;
    bool complete = false;
    auto routine = EaseUtility::To(0.f, 1.f, 1.f, EaseStyle::Linear, [&](float v) { reports.push_back(v); },
                                   [&] { complete = true; });
    // The first step must report the start value before any time has passed.
    bool running = routine.MoveNext();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], 0.f);
    int frames = 0;
    // The frame limit keeps a tween that never ends from hanging the test.
    while (running && frames < 1000) {
        engine::Time::BeginFrame(1.f / 60.f);
        running = routine.MoveNext();
        ++frames;
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(reports.back(), 1.f);
    // One report at the start, about 60 from the frames of one second, and the exact end. Rounding
    // in the summed frame times can shift the count by one, hence the tolerance.
    EXPECT_NEAR(static_cast<int>(reports.size()), 62, 2);
    auto instant = EaseUtility::To(0.f, 5.f, 0.f, EaseStyle::Linear, [&](float v) { reports.push_back(v); }, nullptr);
    // With no duration, a single step reports the end and finishes, and the empty completion
    // callback is accepted.
    EXPECT_FALSE(instant.MoveNext());
    EXPECT_EQ(reports.back(), 5.f);
}
