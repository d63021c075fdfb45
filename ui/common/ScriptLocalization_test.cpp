/*
 * Checks the accessors first against the terms in the assets, then against two small tables set by
 * hand. Both tests work on shared localization state and reset it at their end, so that neither
 * hands its terms or language on.
 */
#include "ui/common/ScriptLocalization.h"

#include <gtest/gtest.h>

#include "platform/localization/Localization.h"

namespace {

TEST(ScriptLocalization, EveryGetterHasAnEnglishText) {
    ASSERT_TRUE(platform::Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms"));
    const std::string texts[] = {
        ScriptLocalization::PleaseConnectInternet(), ScriptLocalization::Claim(),  ScriptLocalization::Confirm(),
        ScriptLocalization::NewItemUnlock(),         ScriptLocalization::Easy(),   ScriptLocalization::Normal(),
        ScriptLocalization::Hard(),                  ScriptLocalization::OK(),     ScriptLocalization::Tutorial::Tutorial_Heart(),
    };
    for (const auto& t : texts) EXPECT_FALSE(t.empty());
    // A text that is merely not empty could belong to another term; this one pins the accessor to
    // its own.
    EXPECT_EQ(ScriptLocalization::Hard(), "Hard");
    platform::Localization::Reset();
}

TEST(ScriptLocalization, FollowsTheCurrentLanguage) {
    platform::Localization::SetTerms("en", {{"OK", "OK"}});
    platform::Localization::SetTerms("es", {{"OK", "Vale"}});
    platform::Localization::SetCurrentLanguage("es");
    EXPECT_EQ(ScriptLocalization::OK(), "Vale");
    EXPECT_EQ(ScriptLocalization::Claim(), "");  // no translation in that language
    platform::Localization::Reset();
}

}  // namespace
