/*
 * Checks the registration by its results: it builds UI objects from a JSON template and loads
 * palettes from asset files, then reads the fields that come out. Each test calls
 * RegisterPaletteTypes first, since the type names in the JSON are looked up in what it registers.
 */
#include "framework/Utility/PaletteReflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/UITemplate.h"
#include "framework/Utility/Palette.h"

namespace ZelkorGames {
namespace {

TEST(PaletteReflection, TemplatesBuildGradientsAndPaletteControlsWhoseCopiesKeepTheirOwnReferences) {
    RegisterPaletteTypes();
    engine::World world;
    SelectablePalette palette;
    palette.normalColorV1 = {0.f, 1.f, 0.f, 1.f};
    // An empty path refers to the object itself and "Shadow" to its child, while "green" is an
    // asset name that the lookup below answers. No selectable is named.
    auto root = nlohmann::json::parse(R"({
        "name": "Btn",
        "components": [
            {"type": "engine::ui::Button"},
            {"type": "engine::ui::Image"},
            {"type": "ZelkorGames::Gradient",
             "fields": {"GradientMode": "Local", "GradientDir": "Horizontal", "Vertex1": "#FF0000FF"}},
            {"type": "ZelkorGames::PaletteControl",
             "fields": {"gradient": {"path": "", "type": "ZelkorGames::Gradient"},
                        "shadowImage": {"path": "Shadow", "type": "engine::ui::Image"},
                        "palette": "green"}}
        ],
        "children": [{"name": "Shadow", "components": [{"type": "engine::ui::Image"}]}]
    })");
    // Only "green" resolves, to the local palette; other names give an empty reference.
    auto assets = [&](const std::string& name) {
        return name == "green" ? engine::reflect::MakeObjectRef(&palette) : engine::reflect::ObjectRef{};
    };
    engine::GameObject* tmpl = engine::ui::UITemplate::Build(world, root, "btn.json", assets);
    auto* g = tmpl->GetComponent<Gradient>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GradientMode(), GradientMode::Local);
    EXPECT_EQ(g->GradientDir(), GradientDir::Horizontal);
    EXPECT_EQ(g->Vertex1(), (engine::Color{1.f, 0.f, 0.f, 1.f}));

    engine::GameObject* copy = engine::ui::UITemplate::Instantiate(world, *tmpl);
    auto* control = copy->GetComponent<PaletteControl>();
    ASSERT_NE(control, nullptr);
    // References still pointing into the template would make the copy's control recolour the
    // template.
    EXPECT_EQ(control->gradient.get(), copy->GetComponent<Gradient>());
    EXPECT_EQ(control->shadowImage.get(), copy->transform()->Find("Shadow")->gameObject()->GetComponent<engine::ui::Image>());
    // The template leaves this field out, so it comes from the lookup in PaletteControl::Awake.
    EXPECT_EQ(control->selectable.get(), copy->GetComponent<engine::ui::Button>());
    // The palette is not part of the object tree, so the copy shares it.
    EXPECT_EQ(control->palette.get(), &palette);
    EXPECT_EQ(copy->GetComponent<Gradient>()->targetGraphic(), copy->GetComponent<engine::ui::Image>());
    // The registry is static, while the world and its graphics end with this test.
    engine::ui::CanvasUpdateRegistry::Clear();
}

TEST(PaletteReflection, AssetFilesNameTheSmallAssetsByClass) {
    RegisterPaletteTypes();
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/palette_asset.json";
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load reads it.
        std::ofstream(path) << R"({"type": "SelectablePalette", "name": "Blue", "fields": {"normalColorV2": "#0000FF"}})";
    }
    auto p = engine::AssetDatabase::Load<SelectablePalette>(path);
    EXPECT_EQ(p->name(), "Blue");
    EXPECT_EQ(p->normalColorV2, (engine::Color{0.f, 0.f, 1.f, 1.f}));
    {
        // Replaces the file with one whose colour is a bare number. FromJson puts the field name
        // into the error, and it must survive into the AssetError.
        std::ofstream(path) << R"({"type": "SelectablePalette", "fields": {"normalColorV2": 5}})";
    }
    try {
        engine::AssetDatabase::Load(path);
        FAIL() << "a bad colour was taken";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("normalColorV2"), std::string::npos) << e.what();
    }
}

TEST(PaletteReflection, TheBuiltInPalettesLoad) {
    RegisterPaletteTypes();
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TUNEWAY_SOURCE_ASSETS) + "/palettes")) {
        auto p = engine::AssetDatabase::Load<SelectablePalette>(entry.path().string());
        EXPECT_EQ(p->name(), entry.path().stem().string());
        // With equal colours a disabled button would look much like an active one.
        EXPECT_NE(p->normalColorV1, p->disabledColorV1) << p->name();
        ++count;
    }
    // An empty folder would otherwise pass without a single check.
    EXPECT_GE(count, 1);
}

}  // namespace
}  // namespace ZelkorGames
