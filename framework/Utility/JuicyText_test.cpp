#include "framework/Utility/JuicyText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/CoroutineManager.h"

namespace ZelkorGames {
namespace {

using engine::Color;
using engine::Vector3;

class JuicyTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        CoroutineManager::ResetForNewWorld();
        parent = world.CreateGameObject("bar");
        go = world.CreateGameObject("label", parent->transform());
        text = go->AddComponent<engine::ui::Text>();
        text->SetColor({0.2f, 0.4f, 0.6f, 1.f});
        shadow = go->AddComponent<engine::ui::Shadow>();
        shadow->SetEffectColor({0.f, 0.f, 0.f, 0.5f});
        juicy = go->AddComponent<JuicyText>();
        particles = world.CreateGameObject("burst")->AddComponent<engine::ParticleSystem>();
    }
    void TearDown() override { engine::Time::Reset(); }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    // Frames until the handle ends (at most `limit`), recording the text after each.
    std::vector<std::string> RunToEnd(const std::shared_ptr<engine::RoutineHandle>& handle, float dt, int limit = 50) {
        std::vector<std::string> seen;
        for (int i = 0; i < limit && handle->IsRunning(); ++i) {
            Frame(dt);
            seen.push_back(text->text());
        }
        return seen;
    }
    void ExpectScale(const engine::Transform* t, float s) {
        EXPECT_FLOAT_EQ(t->localScale().x, s);
        EXPECT_FLOAT_EQ(t->localScale().y, s);
        EXPECT_FLOAT_EQ(t->localScale().z, s);
    }

    engine::World world;
    engine::GameObject* parent = nullptr;
    engine::GameObject* go = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Shadow* shadow = nullptr;
    JuicyText* juicy = nullptr;
    engine::ParticleSystem* particles = nullptr;
};

TEST_F(JuicyTextTest, ViewAtAProgress) {
    EXPECT_TRUE(juicy->isHasShadow());
    EXPECT_EQ(juicy->initShadowColor, (Color{0.f, 0.f, 0.f, 0.5f}));
    juicy->SetTextLerpView(0.f);
    ExpectScale(go->transform(), 2.f);
    EXPECT_EQ(text->color(), (Color{0.2f, 0.4f, 0.6f, 0.f}));
    EXPECT_EQ(shadow->effectColor().a, 0.f);
    // Cubic ease-out at one half is 0.875; the shadow fades linearly.
    juicy->SetTextLerpView(0.5f);
    ExpectScale(go->transform(), 1.125f);
    EXPECT_FLOAT_EQ(text->color().a, 0.875f);
    EXPECT_FLOAT_EQ(shadow->effectColor().a, 0.25f);
    juicy->SetTextLerpView(1.f);
    ExpectScale(go->transform(), 1.f);
    EXPECT_EQ(text->color(), (Color{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_EQ(shadow->effectColor(), (Color{0.f, 0.f, 0.f, 0.5f}));
}

TEST_F(JuicyTextTest, PopStartsBigAndClearThenSettles) {
    Frame(0.2f);
    juicy->_particleToPlay = particles;
    auto handle = juicy->SetTextAnimation("12", true);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(text->text(), "12");
    EXPECT_EQ(particles->playCount(), 1);
    // The first step ran at once with this frame's time: p = 0.2 of 0.5.
    EXPECT_LT(text->color().a, 1.f);
    EXPECT_GT(go->transform()->localScale().x, 1.f);
    Frame(0.2f);
    Frame(0.2f);  // p = 0.6: drawn once slightly past the end
    EXPECT_TRUE(handle->IsRunning());
    EXPECT_LT(go->transform()->localScale().x, 1.f);
    Frame(0.2f);
    EXPECT_FALSE(handle->IsRunning());
    ExpectScale(go->transform(), 1.f);
    EXPECT_EQ(text->color(), (Color{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_EQ(juicy->currentTextCoroutine, handle);

    // A new pop stops the running one.
    auto first = juicy->SetTextAnimation("13", false);
    auto second = juicy->SetTextAnimation("14", false);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_TRUE(second->IsRunning());
    EXPECT_EQ(particles->playCount(), 3);  // whatever the particle flag says
}

TEST_F(JuicyTextTest, PopSettingsChangeWhatIsDrawn) {
    // Duration 0: settled at once.
    auto handle = juicy->SetTextAnimation("7", {3.f, 3.f, 3.f}, 0.f, EaseStyle::Linear, false);
    EXPECT_FALSE(handle->IsRunning());
    ExpectScale(go->transform(), 1.f);
    EXPECT_EQ(text->color().a, 1.f);

    // Without opacity changes the text and its shadow stay as they are.
    juicy->isChangeOpacity = false;
    Frame(0.1f);
    handle = juicy->PlayAnimation({2.f, 2.f, 2.f}, 0.5f, EaseStyle::Linear, true);
    EXPECT_EQ(text->text(), "7");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text->color().a, 1.f);
        EXPECT_EQ(shadow->effectColor().a, 0.5f);
        Frame(0.1f);
    }

    // A pop of the parent leaves the text's own scale alone.
    go->transform()->SetLocalScale(Vector3::One());
    juicy->scaleTarget = JuicyText::ScaleTarget::Parent;
    handle = juicy->SetTextAnimation("8", {2.f, 2.f, 2.f}, 0.3f, EaseStyle::Linear, true);
    EXPECT_GT(parent->transform()->localScale().x, 1.f);
    RunToEnd(handle, 0.1f);
    ExpectScale(parent->transform(), 1.f);
    ExpectScale(go->transform(), 1.f);
}

TEST_F(JuicyTextTest, CountPopsEveryNewWholeNumberAndEndsOnTheTarget) {
    juicy->numberEaseType = EaseStyle::Linear;
    juicy->animationDuration = 0.f;
    juicy->_particleToPlay = particles;
    text->SetText("x12");  // not a plain number: the count starts from 0
    Frame(0.25f);
    auto handle = juicy->SetNumberAnimation(3, 1.f, "x", "!", 0.f);
    EXPECT_EQ(text->text(), "x12");  // 0.75 is still 0
    EXPECT_EQ(RunToEnd(handle, 0.25f), (std::vector<std::string>{"x1!", "x2!", "x3!", "x3!", "x3!"}));
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_EQ(particles->playCount(), 4);  // each change and the final target

    // Downwards from the number shown. The curve is not clamped: the frame past the end shows the value a step
    // beyond the target before the target itself.
    text->SetText("10");
    handle = juicy->SetNumberAnimation(8, 1.f, "", "", 0.f);
    EXPECT_EQ(text->text(), "9");
    EXPECT_EQ(RunToEnd(handle, 0.25f), (std::vector<std::string>{"9", "8", "8", "7", "8"}));
}

TEST_F(JuicyTextTest, CountFromZeroToZeroShowsTheTargetOnceAtTheEnd) {
    juicy->animationDuration = 0.f;
    juicy->_particleToPlay = particles;
    text->SetText("0");
    Frame(0.4f);
    auto handle = juicy->SetNumberAnimation(0, 1.f, "", " pts", 0.f);
    EXPECT_EQ(RunToEnd(handle, 0.4f), (std::vector<std::string>{"0", "0", "0 pts"}));
    EXPECT_EQ(particles->playCount(), 1);
}

TEST_F(JuicyTextTest, CountWithoutLengthShowsTheTargetAtOnceAfterItsDelay) {
    juicy->animationDuration = 0.f;
    text->SetText("5");
    auto handle = juicy->SetNumberAnimation(40, 0.f, "", "", 0.f);
    EXPECT_EQ(text->text(), "40");
    EXPECT_FALSE(handle->IsRunning());

    handle = juicy->SetNumberAnimation(50, -1.f, "$", "", 0.5f);
    Frame(0.25f);
    EXPECT_EQ(text->text(), "40");
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(text->text(), "$50");
    EXPECT_FALSE(handle->IsRunning());

    // A new count replaces the running one.
    auto first = juicy->SetNumberAnimation(90, 1.f, "", "", 0.f);
    auto second = juicy->SetNumberAnimation(95, 1.f, "", "", 0.f);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_TRUE(second->IsRunning());
}

TEST_F(JuicyTextTest, DestroyedTextStopsItsAnimations) {
    text->SetText("0");
    Frame(0.1f);
    auto pop = juicy->SetTextAnimation("1", false);
    auto count = juicy->SetNumberAnimation(100, 1.f, "", "", 0.f);
    world.Destroy(go);
    Frame(0.1f);  // the object goes at the end of this frame
    EXPECT_FALSE(pop->IsRunning());
    EXPECT_FALSE(count->IsRunning());
    for (int i = 0; i < 20; ++i) Frame(0.1f);  // nothing left to touch the freed text
}

TEST_F(JuicyTextTest, EditorValues) {
    juicy->Configure(nlohmann::json::parse(R"({"scaleTarget": "Parent", "startScale": [3, 2, 1], "animationDuration": 0.25,
        "animationEaseType": 0, "isChangeOpacity": false, "numberEaseType": 99})"));
    EXPECT_EQ(juicy->scaleTarget, JuicyText::ScaleTarget::Parent);
    EXPECT_EQ(juicy->startScale, (Vector3{3.f, 2.f, 1.f}));
    EXPECT_EQ(juicy->animationDuration, 0.25f);
    EXPECT_EQ(juicy->animationEaseType, EaseStyle::Linear);
    EXPECT_FALSE(juicy->isChangeOpacity);
    EXPECT_EQ(juicy->numberEaseType, EaseStyle::CubicEaseInOut);  // not a style: kept
}

}  // namespace
}  // namespace ZelkorGames
