/*
 * Checks a bounded stack that iterates from newest to oldest: a push beyond its capacity discards
 * the oldest entry, and Pop or Peek on an empty stack throws.
 */
#include "framework/Utility/FixedSizeStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZelkorGames {
namespace {

std::vector<int> Contents(const FixedSizeStack<int>& s) { return {s.begin(), s.end()}; }

TEST(FixedSizeStackTest, DropsTheOldestWhenFull) {
    FixedSizeStack<int> s(3);
    for (int i = 1; i <= 4; ++i) s.Push(i);
    EXPECT_EQ(Contents(s), (std::vector<int>{4, 3, 2}));
    EXPECT_TRUE(s.IsTop(4));
    EXPECT_FALSE(s.Contains(1));
    EXPECT_EQ(s.Pop(), 4);
    EXPECT_EQ(s.Peek(), 3);
    EXPECT_EQ(s.Count(), 2);
    // The pop left 3 and 2, so 5 takes the free slot and 6 pushes out 2.
    s.Push(5);
    s.Push(6);
    EXPECT_EQ(Contents(s), (std::vector<int>{6, 5, 3}));
}

TEST(FixedSizeStackTest, EmptyStack) {
    FixedSizeStack<int> s(2);
    EXPECT_FALSE(s.IsTop(0));
    EXPECT_FALSE(s.Contains(0));
    // The unary plus turns each lambda into a plain function pointer, giving both the single type
    // the braced list needs.
    for (auto call : {+[](FixedSizeStack<int>& t) { t.Pop(); }, +[](FixedSizeStack<int>& t) { t.Peek(); }}) {
        try {
            call(s);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "The Stack is empty");
        }
    }
    s.Push(1);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
}

}  // namespace
}  // namespace ZelkorGames
