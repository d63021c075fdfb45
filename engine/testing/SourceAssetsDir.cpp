// Test programs read the game's assets from the source tree, whichever folder ctest starts them in.
#include <gtest/gtest.h>

#include "engine/core/Paths.h"

namespace {

class SourceAssetsDir : public ::testing::Environment {
public:
    void SetUp() override { engine::Paths::SetAssetsDir(TUNEWAY_SOURCE_ASSETS); }
};

[[maybe_unused]] ::testing::Environment* const sourceAssets = ::testing::AddGlobalTestEnvironment(new SourceAssetsDir);

}  // namespace
