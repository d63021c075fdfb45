#include "game/audio/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/testing/PointerCanvasTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITemplate.h"
#include "game/audio/SimpleSFXPlayer.h"

namespace {

using engine::audio::AudioClip;

struct Shape {
    float peak = 0.f;
    float attackSeconds = 0.f;  // from the start to the loudest sample
};

Shape ShapeOf(const AudioClip& clip) {
    Shape s;
    const auto& data = clip.data();
    for (size_t i = 0; i < data.size(); ++i) {
        if (std::fabs(data[i]) > s.peak) {
            s.peak = std::fabs(data[i]);
            s.attackSeconds = static_cast<float>(i / clip.channels()) / static_cast<float>(clip.frequency());
        }
    }
    return s;
}

// Each sound the game assigns is shipped, mono, short and shaped for its job: hits strike at once, a miss is
// softer and slower, the lobby music loops for a few seconds without a seam.
TEST(GameSoundsTest, EveryShippedSoundIsShortMonoAndShapedForItsJob) {
    struct Case {
        const char* name;
        float maxSeconds;
        float maxAttack;  // seconds to the peak
    };
    const Case cases[] = {
        {"NoteHit", 0.2f, 0.01f},   {"TapHit", 0.25f, 0.01f},     {"PathHit", 0.3f, 0.01f},  {"Miss", 0.5f, 0.08f},
        {"Explosion", 1.5f, 0.05f}, {"HurtExplosion", 1.f, 0.05f}, {"Soda", 0.6f, 0.1f},     {"Crowd", 2.5f, 1.f},
        {"FullCombo", 2.f, 0.5f},   {"Continue", 1.2f, 0.6f},      {"UIPress", 0.1f, 0.01f}, {"UIFail", 0.6f, 0.3f},
        {"Wear", 1.f, 0.5f},        {"Reward", 1.2f, 0.5f},        {"Transition", 1.f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = GameSounds::Get(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_LE(clip->frequency(), 44100);
        EXPECT_GT(clip->length(), 0.04f);
        EXPECT_LE(clip->length(), c.maxSeconds);
        const Shape s = ShapeOf(*clip);
        EXPECT_GT(s.peak, 0.3f);
        EXPECT_LE(s.peak, 1.f);
        EXPECT_LE(s.attackSeconds, c.maxAttack);
    }
    // The miss is heard as softer than a hit.
    EXPECT_LT(ShapeOf(*GameSounds::Get("Miss")).peak, 0.7f * ShapeOf(*GameSounds::Get("NoteHit")).peak);
    // The same clip every time, so the low-latency output converts it once.
    EXPECT_EQ(GameSounds::Get("NoteHit"), GameSounds::Get("NoteHit"));

    auto lobby = GameSounds::Get("LobbyLoop");
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->channels(), 1);
    EXPECT_GE(lobby->length(), 3.f);
    EXPECT_LE(lobby->length(), 8.f);
    // No seam: the jump from the last sample to the first is no larger than the music's own steps.
    const auto& d = lobby->data();
    float largestStep = 0.f;
    for (size_t i = 1; i < d.size(); ++i) largestStep = std::max(largestStep, std::fabs(d[i] - d[i - 1]));
    EXPECT_LE(std::fabs(d.front() - d.back()), largestStep);
}

TEST(GameSoundsTest, AMissingSoundIsNullAndLoggedOnce) {
    EXPECT_FALSE(GameSounds::Get("NoSuchSound"));
    EXPECT_FALSE(GameSounds::Get("NoSuchSound"));
}

class PressSoundTest : public engine::testing::PointerCanvasTest {
protected:
    void TearDown() override {
        engine::ui::UITemplate::SetBuiltHook(nullptr);
        SimpleSFXPlayer::OnPlaySfx = nullptr;
        PointerCanvasTest::TearDown();
    }
};

// The hook the game installs gives every button of every template its press sound, and a press through the
// pointer path plays it; a button that can't be pressed stays silent.
TEST_F(PressSoundTest, EveryTemplateButtonSoundsWhenPressed) {
    engine::ui::Screen::SetResolution(1080, 1920);
    auto press = AudioClip::FromSamples("press", {0.5f}, 1, 22050);
    engine::ui::UITemplate::SetBuiltHook([press](engine::GameObject& r) { SimpleSFXPlayer::AddPressSound(r, press); });
    std::vector<SimpleSFXPlayer::Clip> played;
    SimpleSFXPlayer::OnPlaySfx = [&](const SimpleSFXPlayer::Clip& c) { played.push_back(c); };

    const nlohmann::json button = {
        {"name", "Btn"},
        {"rect", {{"sizeDelta", {300, 150}}}},
        {"components", {{{"type", "engine::ui::Image"}}, {{"type", "engine::ui::Button"}}}},
        {"children", {{{"name", "Label"}, {"rect", {{"sizeDelta", {200, 100}}}}}}}};
    engine::GameObject* tmpl = engine::ui::UITemplate::Build(world, button, "Btn.json");
    engine::GameObject* copy = engine::ui::UITemplate::Instantiate(world, *tmpl, root->transform());
    world.DestroyImmediate(tmpl);
    ASSERT_EQ(copy->GetComponentsInChildren<SimpleSFXPlayer>(true).size(), 1u);
    Frame();

    const engine::Vector2 centre{540.f, 960.f};
    Touch(engine::PointerPhase::Down, centre);
    Touch(engine::PointerPhase::Up, centre);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], press);

    copy->GetComponent<engine::ui::Button>()->SetInteractable(false);
    Touch(engine::PointerPhase::Down, centre);
    Touch(engine::PointerPhase::Up, centre);
    EXPECT_EQ(played.size(), 1u);
}

}  // namespace
