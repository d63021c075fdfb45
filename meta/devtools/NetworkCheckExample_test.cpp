/*
 * Checks the connection display in two steps: first the mapping from flags to colour and text,
 * then a live object whose children must follow the plugin's state after a frame.
 */
#include "meta/devtools/NetworkCheckExample.h"
#if defined(TUNEWAY_DEVELOPER)

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "meta/testing/ServicesFixture.h"

namespace {

TEST(NetworkCheckExample, EachConnectionStateHasItsLightAndText) {
    struct Case {
        bool online, wifi, mobile;
        engine::Color color;
        const char* text;
    };
    // The first case sets wifi as well, to show that being offline overrides it. The last is
    // online with neither kind of link: red like offline, but without a text.
    const Case cases[] = {
        {false, true, true, {1.f, 0.f, 0.f, 1.f}, "Offline"},
        {true, true, false, {0.f, 1.f, 0.f, 1.f}, "Online Wifi "},
        {true, false, true, {0.f, 0.f, 1.f, 1.f}, "Online Mobile"},
        {true, true, true, {0.f, 1.f, 1.f, 1.f}, "Online Wifi Online Mobile"},
        {true, false, false, {1.f, 0.f, 0.f, 1.f}, ""},
    };
    for (const Case& c : cases) {
        const auto s = NetworkCheckExample::Describe(c.online, c.wifi, c.mobile);
        EXPECT_EQ(s.color, c.color) << c.text;
        EXPECT_EQ(s.text, c.text);
    }
}

class NetworkCheckSceneTest : public meta_testing::ServicesFixture {};

TEST_F(NetworkCheckSceneTest, LightAndTextFollowTheDevice) {
    engine::GameObject* root = world.CreateGameObject("Network");
    // Light first, label second: the component picks its children by position.
    auto* light = world.CreateGameObject("Light", root->transform())->AddComponent<engine::ui::Image>();
    auto* label = world.CreateGameObject("Label", root->transform())->AddComponent<engine::ui::Text>();
    root->AddComponent<NetworkCheckExample>();
    Plugin().SetConnectivity({true, false, true});
    Frame();
    EXPECT_EQ(label->text(), "Online Mobile");
    EXPECT_EQ(light->color(), (engine::Color{0.f, 0.f, 1.f, 1.f}));
    // A second state on the same object proves that the display is refreshed and not set just
    // once.
    Plugin().SetConnectivity({false, false, false});
    Frame();
    EXPECT_EQ(label->text(), "Offline");
}

}  // namespace

#endif
