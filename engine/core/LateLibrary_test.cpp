/*
 * Checks both outcomes of a late opening: a library the loader can't find, and the system's maths
 * library.
 */
#include "engine/core/LateLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(LateLibraryTest, AMissingLibraryGivesNoSymbolsAndOneLineSayingWhatToInstall) {
    engine::LateLibrary lib("libtuneway-not-installed.so.1", "tuneway-missing-package");
    EXPECT_EQ(lib.Symbol("anything"), nullptr);
    const std::string& why = lib.failure();
    EXPECT_NE(why.find("libtuneway-not-installed.so.1 can't be opened"), std::string::npos) << why;
    EXPECT_NE(why.find("install tuneway-missing-package"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
}

TEST(LateLibraryTest, AnInstalledLibraryGivesItsFunctionsAndNullForNamesItLacks) {
    engine::LateLibrary lib("libm.so.6", "libc6");
    using Cos = double (*)(double);
    // dlsym's untyped pointer must be cast to the function's exact signature; calling through
    // another one is undefined.
    auto cosine = reinterpret_cast<Cos>(lib.Symbol("cos"));
    ASSERT_NE(cosine, nullptr) << lib.failure();
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // A name that is not there is no opening failure, so the failure text stays empty.
    EXPECT_EQ(lib.Symbol("tuneway_no_such_function"), nullptr);
    EXPECT_TRUE(lib.failure().empty());
}

}  // namespace
