/*
 * Checks type lookup, Base64, UTF-8 bytes and local dates of Utility, then the angle, conversion
 * and remapping helpers from MathExtensions. Most cases are tables of input and expected result.
 * The type registry, the injected clock and the TZ variable are process-wide, so the date test
 * puts the clock and the zone back before it ends.
 */
#include "framework/Utility/Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/reflect/TypeRegistry.h"
#include "framework/Utility/MathExtensions.h"

namespace ZelkorGames::GameSystem {
namespace {

struct Looked {};

TEST(UtilityTest, GetTypeByFullName) {
    engine::reflect::TypeRegistry::Global().Register<Looked>("utilitytest::Looked");
    const auto* type = Utility::GetType("utilitytest::Looked");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->typeIndex(), std::type_index(typeid(Looked)));
    EXPECT_EQ(Utility::GetType("utilitytest::Looked, Library"), type);
    EXPECT_EQ(Utility::GetType("Looked"), nullptr);
    // Only the part before the comma is looked up, so a registered name after it does not help.
    EXPECT_EQ(Utility::GetType("utilitytest::Missing, utilitytest::Looked"), nullptr);
}

TEST(UtilityTest, Base64) {
    // The lengths cover remainders of zero, one and two bytes. Bytes above 0x7f would show sign
    // extension, and "//4/" uses the table's last entry, value 63.
    const struct {
        const char* text;
        const char* base64;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"\xe6\xad\x8c", "5q2M"}, {"\xff\xfe?", "//4/"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::Base64Encode(c.text), c.base64);
        EXPECT_EQ(Utility::Base64Decode(c.base64), c.text);
    }
    EXPECT_EQ(Utility::Base64Decode(" Zm9v\nYg== "), "foob");
    // In order: incomplete group, character outside the table, padding in first place, padding
    // before the last group, three padding characters, and a digit after padding.
    for (const char* bad : {"Zm9", "Zm9*", "=m9v", "Zg==Zg==", "Z===", "Zg=v"}) {
        EXPECT_THROW(Utility::Base64Decode(bad), std::invalid_argument) << bad;
    }
}

TEST(UtilityTest, TextBytes) {
    const std::string text = "a\xe6\xad\x8c";
    EXPECT_EQ(Utility::StringToBytes(text), (std::vector<std::uint8_t>{'a', 0xe6, 0xad, 0x8c}));
    EXPECT_EQ(Utility::BytesToString(Utility::StringToBytes(text)), text);
    EXPECT_EQ(Utility::BytesToString({'a', 0xe6, 0xad}), "");  // cut short
    EXPECT_EQ(Utility::BytesToString({0xc0, 0x80}), "");       // overlong
}

// The local date follows the device's zone and the injected clock.
TEST(UtilityTest, LocalDateOfTheInjectedClock) {
    using namespace std::chrono;
    const char* saved = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    std::string before = saved ? saved : "";
    struct Case {
        const char* zone;
        year_month_day date;
    };
    // 2026-03-01 23:30 UTC
    const auto instant = sys_days{2026y / March / 1} + 23h + 30min;
    // POSIX zone strings count hours west of UTC, so JST-9 is nine hours ahead: 23:30 becomes
    // 08:30 on March 2, while EST5 gives 18:30 on March 1.
    const Case cases[] = {{"UTC0", 2026y / March / 1}, {"JST-9", 2026y / March / 2}, {"EST5", 2026y / March / 1}};
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(Utility::GetLocalDate(instant), c.date) << c.zone;
    }
    setenv("TZ", "UTC0", 1);
    tzset();
    // One hour later is 00:30 on March 2 in UTC. The lambda refers to the local instant, so the
    // clock must be removed before this test returns.
    Utility::SetClock([&] { return instant + 1h; });
    EXPECT_EQ(Utility::GetLocalDate(), 2026y / March / 2);
    EXPECT_EQ(Utility::Now(), instant + 1h);
    Utility::SetClock(nullptr);
    // An unset TZ and an empty one are different settings, hence the unsetenv branch.
    if (saved) setenv("TZ", before.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST(MathExtensionsTest, Angles) {
    // Angles run counter-clockwise from the x axis, from 0 up to but not including 360, and the
    // zero vector gives 0. The 1e-30 case has squares that underflow to zero in float, yet its
    // direction must still come out as 45.
    const struct {
        engine::Vector2 v;
        float degrees;
    } cases[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, 270}, {{1, -1}, 315}, {{0, 0}, 0},
                 {{1e-30f, 1e-30f}, 45}};
    for (const auto& c : cases) EXPECT_NEAR(Vector2Extension::ToAngle(c.v), c.degrees, 1e-3f) << c.v.x << "," << c.v.y;
    for (float a = 0.f; a < 360.f; a += 30.f) EXPECT_NEAR(Vector2Extension::ToAngle(Vector2Extension::FromAngle(a)), a, 1e-3f);

    const auto r = Vector2Extension::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    const auto r2 = Vector2Extension::Rotate({2, 1}, -90);
    EXPECT_NEAR(r2.x, 1, 1e-6f);
    EXPECT_NEAR(r2.y, -2, 1e-6f);
}

TEST(MathExtensionsTest, ConversionsAndRandomPoints) {
    using M = Vector2Extension::CovertMethod;
    const engine::Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector2Extension::FromVector3(v, M::xy), engine::Vector2(1, 2));
    EXPECT_EQ(Vector2Extension::FromVector3(v, M::xz), engine::Vector2(1, 3));
    EXPECT_EQ(Vector2Extension::FromVector3(v, M::yz), engine::Vector2(2, 3));
    // A value outside the enumeration yields the zero vector.
    EXPECT_EQ(Vector2Extension::FromVector3(v, static_cast<M>(7)), engine::Vector2(0, 0));
    // Random results have no expected value, so 100 draws are checked against their bounds only.
    for (int i = 0; i < 100; ++i) {
        const auto p = Vector2Extension::RandomInSqaure();
        EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= -1 && p.y <= 1);
        EXPECT_NEAR(Vector2Extension::RandomOnCircle().Magnitude(), 1.f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(FloatExtension::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(FloatExtension::Remap(20, 0, 10, 0, 1), 2);  // no clamping
}

}  // namespace
}  // namespace ZelkorGames::GameSystem
