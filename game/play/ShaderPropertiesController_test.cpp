/*
 * Checks the property controller against the engine's own shader state: that ids match the names
 * and are cached, and that values set through the controller can be read back from the engine. The
 * fixture resets both the id map and the engine's globals around each test, because both are
 * static and outlive a test.
 */
#include "game/play/ShaderPropertiesController.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"

using Property = ShaderPropertiesController::ShaderProperty;

namespace {

class ShaderPropertiesTest : public ::testing::Test {
protected:
    // Cleared before the test as well as after it, so a test starts empty even if code outside
    // this fixture used the controller earlier.
    void SetUp() override {
        ShaderPropertiesController::query.clear();
        engine::Shader::ResetGlobals();
    }
    void TearDown() override {
        ShaderPropertiesController::query.clear();
        engine::Shader::ResetGlobals();
    }
};

}  // namespace

TEST_F(ShaderPropertiesTest, EachPropertyIsAskedOfTheEngineByItsNameOnce) {
    const std::pair<Property, const char*> names[] = {
        {Property::_MainTex, "_MainTex"},     {Property::_Color, "_Color"},
        {Property::_Black, "_Black"},         {Property::_Invert, "_Invert"},
        {Property::_ColorIntensity, "_ColorIntensity"}, {Property::_MainTexColor, "_MainTexColor"},
        {Property::_ShadowColor, "_ShadowColor"},
    };
    // GetID runs before the map is read, because query.at throws for a property that has not been
    // asked for yet.
    for (const auto& [property, name] : names) {
        EXPECT_EQ(ShaderPropertiesController::GetID(property), engine::Shader::PropertyToID(name)) << name;
        EXPECT_EQ(ShaderPropertiesController::query.at(property), engine::Shader::PropertyToID(name)) << name;
    }
    // One entry per enumerator: a new property must be added to the table above and to this count.
    EXPECT_EQ(ShaderPropertiesController::query.size(), 7u);
    // A cached id is used as it stands: the engine is not asked again.
    ShaderPropertiesController::query[Property::_Black] = 424242;
    EXPECT_EQ(ShaderPropertiesController::GetID(Property::_Black), 424242);
}

// Reads back by name or by an id asked of the engine directly, not through GetID, so a wrong name
// in the controller would show up here.
TEST_F(ShaderPropertiesTest, SettersReachTheGlobalValuesUnderThePropertysName) {
    ShaderPropertiesController::SetGlobalColor(Property::_ShadowColor, {0.1f, 0.2f, 0.3f, 0.4f});
    ShaderPropertiesController::SetGlobalFloat(Property::_Invert, 1.f);
    ShaderPropertiesController::SetGlobalVector(Property::_ColorIntensity, {1.f, 2.f, 3.f, 4.f});
    auto texture = std::make_shared<engine::RenderTexture>(4, 4);
    ShaderPropertiesController::SetGlobalTexture(Property::_MainTex, texture);

    EXPECT_EQ(engine::Shader::GetGlobalColor("_ShadowColor"), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Invert"), 1.f);
    EXPECT_EQ(engine::Shader::GetGlobalVector(engine::Shader::PropertyToID("_ColorIntensity")),
              (engine::Vector4{1.f, 2.f, 3.f, 4.f}));
    EXPECT_EQ(engine::Shader::GetGlobalTexture(engine::Shader::PropertyToID("_MainTex")), texture);
}
