/*
 * Checks reading, writing and rejection of colours, mostly through the JSON library's own
 * conversion to and from ColorPair.
 */
#include "framework/Utility/ColorPair.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

using ZelkorGames::ColorPair;
using ZelkorGames::ColorFromJson;
using engine::Color;

TEST(ColorPair, ReadsHtmlTextsAndNumberArrays) {
    auto j = nlohmann::json::parse(R"([
        {"Vertext1": "#FF000080", "Vertext2": [0, 0.5, 1]},
        {"Vertext1": "white", "Vertext2": [0.1, 0.2, 0.3, 0.4]},
        {"Vertext2": "#00F"}
    ])");
    auto pairs = j.get<std::vector<ColorPair>>();
    ASSERT_EQ(pairs.size(), 3u);
    // The alpha byte 80 is hexadecimal, so 128 of 255.
    EXPECT_EQ(pairs[0].Vertext1, (Color{1.f, 0.f, 0.f, 128 / 255.f}));
    EXPECT_EQ(pairs[0].Vertext2, (Color{0.f, 0.5f, 1.f, 1.f}));
    EXPECT_EQ(pairs[1].Vertext1, Color::White());
    EXPECT_EQ(pairs[1].Vertext2, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(pairs[2].Vertext1, Color{});  // missing member keeps its default
    EXPECT_EQ(pairs[2].Vertext2, (Color{0.f, 0.f, 1.f, 1.f}));
}

TEST(ColorPair, WritesWhatItReads) {
    // These values are exact binary fractions, so plain equality holds after the trip through
    // text.
    ColorPair p{{0.25f, 0.5f, 0.75f, 1.f}, {1.f, 0.f, 0.125f, 0.5f}};
    nlohmann::json j = p;
    EXPECT_EQ(nlohmann::json::parse(j.dump()).get<ColorPair>(), p);
}

TEST(ColorPair, RejectsWhatIsNotAColour) {
    // In turn: too few digits, an unknown name, two numbers, five numbers, a text among numbers,
    // and a boolean.
    for (const char* text : {R"("#12")", R"("not-a-colour")", R"([1, 0])", R"([1, 0, 0, 1, 1])", R"(["a", 0, 0])",
                             R"(true)"})
        EXPECT_ANY_THROW(ColorFromJson(nlohmann::json::parse(text))) << text;
    // A pair must be an object, so an array fails before any colour is read.
    EXPECT_ANY_THROW(nlohmann::json::parse(R"([1, 2])").get<ColorPair>());
}
