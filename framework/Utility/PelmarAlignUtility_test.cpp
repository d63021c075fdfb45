/*
 * Checks the alignment helpers on transforms placed in a fixture-owned world. A test builds a
 * group from plain numbers on one axis, calls the helper and reads the positions back in the order
 * in which the group was given. Covered are lining up, even spreading, refusal of groups that are
 * too small, and a sequence that is not a vector of raw pointers. Positions are compared exactly,
 * so expected values must come out as the very same floats.
 */
#include "framework/Utility/PelmarAlignUtility.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"

namespace ZelkorGames {
namespace {

class PelmarAlignUtilityTest : public ::testing::Test {
protected:
    // Transforms at the given x (or y), the other axes at distinct values that must stay.
    std::vector<engine::Transform*> Group(std::initializer_list<float> values, bool vertical = false) {
        std::vector<engine::Transform*> out;
        // Grows by one per item, so no two items share a value on the untouched axes and a swapped
        // or overwritten coordinate shows up.
        float other = 100.f;
        for (float v : values) {
            engine::Transform* t = world.CreateGameObject("item")->transform();
            t->SetPosition(vertical ? engine::Vector3{other, v, -other} : engine::Vector3{v, other, -other});
            other += 1.f;
            out.push_back(t);
        }
        return out;
    }
    static std::vector<float> Axis(const std::vector<engine::Transform*>& g, bool vertical = false) {
        std::vector<float> out;
        for (auto* t : g) out.push_back(vertical ? t->position().y : t->position().x);
        return out;
    }
    engine::World world;
};

TEST_F(PelmarAlignUtilityTest, LineUpKeepsTheOtherAxes) {
    struct Case {
        AlignHorizontal mode;
        float x;
    } cases[] = {{AlignHorizontal::Left, 0.f}, {AlignHorizontal::Center, 5.f}, {AlignHorizontal::Right, 10.f}};
    for (const auto& c : cases) {
        // A new group per mode, since the previous call has already moved its items. The centre is
        // midway between the outermost, (0 + 10) / 2 = 5, not the mean of the four, which would be
        // 4.25.
        auto g = Group({0, 5, 10, 2});
        PelmarAlignUtility::SetHorizontalAlign(g, c.mode);
        for (std::size_t i = 0; i < g.size(); ++i) {
            EXPECT_EQ(g[i]->position().x, c.x);
            EXPECT_EQ(g[i]->position().y, 100.f + static_cast<float>(i));
            EXPECT_EQ(g[i]->position().z, -100.f - static_cast<float>(i));
        }
    }
    struct VCase {
        AlignVertical mode;
        float y;
    } vcases[] = {{AlignVertical::Top, 10.f}, {AlignVertical::Center, 5.f}, {AlignVertical::Bottom, 0.f}};
    for (const auto& c : vcases) {
        auto g = Group({0, 5, 10, 2}, true);
        PelmarAlignUtility::SetVerticalAlign(g, c.mode);
        for (std::size_t i = 0; i < g.size(); ++i) {
            EXPECT_EQ(g[i]->position().y, c.y);
            EXPECT_EQ(g[i]->position().x, 100.f + static_cast<float>(i));
        }
    }
}

TEST_F(PelmarAlignUtilityTest, AverageSpreadsInSortedOrderBetweenTheOutermost) {
    auto g = Group({0, 5, 10, 2});
    // Results are expected in group order, not sorted order: the 5 is third of four and goes to
    // 2/3, the 2 is second and goes to 1/3.
    PelmarAlignUtility::SetHorizontalAlign(g, AlignHorizontal::Average);
    // Sorted 0, 2, 5, 10: the first and last stay, the inner two move to thirds.
    EXPECT_EQ(Axis(g), (std::vector<float>{0.f, 10.f * (2.f / 3.f), 10.f, 10.f * (1.f / 3.f)}));

    // Equal values keep their order in the sequence.
    auto v = Group({4, 0, 4, 8}, true);
    // The first 4 in the sequence takes 8/3 and the second 16/3; a sort that swapped equal values
    // would exchange the two results.
    PelmarAlignUtility::SetVerticalAlign(v, AlignVertical::Average);
    EXPECT_EQ(Axis(v, true), (std::vector<float>{8.f * (1.f / 3.f), 0.f, 8.f * (2.f / 3.f), 8.f}));
}

TEST_F(PelmarAlignUtilityTest, TooSmallGroupsFailAndChangeNothing) {
    auto one = Group({3});
    // Caught by hand rather than with EXPECT_THROW because the message is checked too.
    try {
        PelmarAlignUtility::SetHorizontalAlign(one, AlignHorizontal::Average);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You have to select more than 1 object.");
    }
    EXPECT_EQ(one[0]->position().x, 3.f);
    EXPECT_THROW(PelmarAlignUtility::SetVerticalAlign(std::vector<engine::Transform*>{}, AlignVertical::Average),
                 std::invalid_argument);
    // A lone null entry is left out, so the group counts as empty in these modes as well.
    for (auto mode : {AlignHorizontal::Left, AlignHorizontal::Center, AlignHorizontal::Right})
        EXPECT_THROW(PelmarAlignUtility::SetHorizontalAlign(std::vector<engine::Transform*>{nullptr}, mode),
                     std::invalid_argument);
    EXPECT_THROW(PelmarAlignUtility::SetVerticalAlign(std::vector<engine::Transform*>{}, AlignVertical::Top),
                 std::invalid_argument);
}

TEST_F(PelmarAlignUtilityTest, TakesAnySequenceOfTransforms) {
    auto g = Group({1, 7});
    // Picks the template overload, which collects raw pointers and passes them on to the vector
    // overload.
    std::vector<engine::Ref<engine::Transform>> refs(g.begin(), g.end());
    PelmarAlignUtility::SetHorizontalAlign(refs, AlignHorizontal::Right);
    EXPECT_EQ(Axis(g), (std::vector<float>{7.f, 7.f}));
}

}  // namespace
}  // namespace ZelkorGames
