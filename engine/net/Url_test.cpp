/*
 * Checks escaping in both directions on the same table, then the decoder alone on valid and broken
 * escapes.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Url, EscapesEverythingButUnreservedCharacters) {
    const struct {
        std::string_view text, escaped;
    } cases[] = {
        {"Song_A-b.c~1.csv", "Song_A-b.c~1.csv"},
        {"Music/Night Drive.ogg", "Music%2FNight%20Drive.ogg"},
        {"a+b&c=d?e#f%", "a%2Bb%26c%3Dd%3Fe%23f%25"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeURL(c.text), c.escaped) << c.text;
        EXPECT_EQ(UnescapeURL(c.escaped), std::string(c.text)) << c.escaped;
    }
}

TEST(Url, UnescapeRefusesBrokenEscapes) {
    EXPECT_EQ(UnescapeURL("a%2fb"), "a/b");
    // The explicit length 3 keeps the zero byte, at which a plain literal would end the expected
    // string.
    EXPECT_EQ(UnescapeURL("a%00b"), std::string("a\0b", 3));
    EXPECT_FALSE(UnescapeURL("a%2"));
    EXPECT_FALSE(UnescapeURL("%"));
    // Long enough to pass the length check, so the refusal comes from the digit G.
    EXPECT_FALSE(UnescapeURL("%G0"));
}

}  // namespace
}  // namespace engine
