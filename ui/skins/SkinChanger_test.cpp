/*
 * Checks SkinChanger on three looks under one root, called directly and through the type registry.
 * Active() reads the looks in the order they were created, which is the index SetSkin counts by,
 * so its result compares straight with the expected flags.
 */
#include "ui/skins/SkinChanger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

class SkinChangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* root = world.CreateGameObject("Looks");
        for (const char* name : {"Plain", "Neon", "Gold"}) looks.push_back(world.CreateGameObject(name, root->transform()));
        // The root is assigned by hand, so no template path has to be configured.
        changer = world.CreateGameObject("Changer")->AddComponent<SkinChanger>();
        changer->skinRoot = engine::Ref<engine::Transform>(root->transform());
    }
    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (auto* look : looks) out.push_back(look->activeSelf());
        return out;
    }
    engine::World world;
    std::vector<engine::GameObject*> looks;
    SkinChanger* changer = nullptr;
};

}  // namespace

TEST_F(SkinChangerTest, ShowsExactlyTheChildOfTheIndex) {
    const std::pair<int, std::vector<bool>> cases[] = {
        {1, {false, true, false}}, {0, {true, false, false}}, {2, {false, false, true}}, {-1, {false, false, false}}};
    for (const auto& [index, active] : cases) {
        // The rows share one changer, so a row must also switch off what the row before showed.
        changer->SetSkin(index);
        EXPECT_EQ(Active(), active) << index;
    }
}

TEST_F(SkinChangerTest, AnIndexPastTheChildrenFailsAndChangesNothing) {
    // The middle look is on first, so a failing call that touched the children would show below.
    changer->SetSkin(1);
    try {
        changer->SetSkin(3);
        ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "skinIndex : 3 is bigger than skinRoot.childCount");
    }
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
}

// Scene events reach it by name, as they reach every registered method.
TEST_F(SkinChangerTest, SceneEventsCallSetSkinByName) {
    engine::reflect::TypeRegistry registry;
    SkinChanger::Register(registry);
    const engine::reflect::TypeInfo* type = registry.Find("SkinChanger");
    ASSERT_NE(type, nullptr);
    // The lookup gives the method and the object to call it on.
    auto [method, self] = type->FindMethod(changer, "SetSkin");
    ASSERT_NE(method, nullptr);
    method->invoke(self, {std::int32_t{2}});
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
}
