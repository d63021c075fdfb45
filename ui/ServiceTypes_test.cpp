/*
 * Registers the types, then checks that two components can be found by name and that a JSON asset
 * file loads as a CurrencySystem.
 */
#include "ui/ServiceTypes.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/DataAsset.h"
#include "engine/core/Scene.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/settings/SettingController.h"

namespace {

TEST(ServiceTypes, AssetFilesAndScenesCanNameTheServices) {
    RegisterServiceAndScreenTypes();
    EXPECT_TRUE(engine::ComponentFactory::Has("SettingController"));
    EXPECT_TRUE(engine::ComponentFactory::Has("UIManager"));
    auto path = std::filesystem::temp_directory_path() / "service_types_currency.json";
    // The stream is a temporary, closed when this statement ends, so Load reads a complete file.
    std::ofstream(path) << R"({"type": "CurrencySystem", "name": "Currencies", "fields": {"datas": [{"type": "Coin"}]}})";
    auto asset = engine::AssetDatabase::Load<CurrencySystem>(path.string());
    ASSERT_EQ(asset->datas.size(), 1u);
    EXPECT_EQ(asset->datas[0].id(), "C_Coin");
    std::filesystem::remove(path);
}

}  // namespace
