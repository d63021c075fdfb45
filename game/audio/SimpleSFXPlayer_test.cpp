/*
 * Records in played what SimpleSFXPlayer hands to OnPlaySfx. Make builds a control with a known
 * module list, Frame runs the tick in which it starts, and the tests then call the pointer
 * handlers directly, with no event system in between.
 */
#include "game/audio/SimpleSFXPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class SimpleSFXPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        SimpleSFXPlayer::OnPlaySfx = [this](const SimpleSFXPlayer::Clip& clip) { played.push_back(clip); };
    }
    void TearDown() override {
        // The callback is static and captures this fixture; left in place, it would write into a
        // destroyed vector.
        SimpleSFXPlayer::OnPlaySfx = nullptr;
        world.Shutdown();
    }
    static SimpleSFXPlayer::Clip Named(const char* name) {
        // One silent sample is enough, since the tests compare clip pointers and not sound.
        return engine::audio::AudioClip::FromSamples(name, {0.f}, 1, 48000);
    }
    SimpleSFXPlayer* Make(engine::Transform* parent = nullptr) {
        auto* go = world.CreateGameObject("Button", parent);
        auto* p = go->AddComponent<SimpleSFXPlayer>();
        // Two press modules show that the first in the list wins; the DontPlay one has a timing
        // that no handler asks for.
        p->playerModules = {{PlayTiming::OnClickDown, down},
                            {PlayTiming::OnClickDown, Named("second")},
                            {PlayTiming::WhenShown, shown},
                            {PlayTiming::DontPlay, Named("never")}};
        return p;
    }
    void Frame() {
        engine::Time::BeginFrame(0.1f);
        world.Tick();
    }

    engine::World world;
    std::vector<SimpleSFXPlayer::Clip> played;
    SimpleSFXPlayer::Clip down = Named("down");
    SimpleSFXPlayer::Clip shown = Named("shown");
    engine::ui::PointerEventData event;
};

TEST_F(SimpleSFXPlayerTest, FirstModuleOfTheTimingSoundsAndTheFirstEnablingIsSilent) {
    SimpleSFXPlayer* p = Make();
    EXPECT_TRUE(played.empty());  // enabled before its start: playOnAwake is still false
    Frame();
    EXPECT_TRUE(p->playOnAwake);
    p->OnPointerDown(event);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], down);
    p->OnPointerUp(event);  // no module for it
    p->OnPointerEnter(event);
    EXPECT_EQ(played.size(), 1u);
    // Hiding has no module here and adds nothing, so the pair of calls brings the count from 1 to
    // 2, not 3.
    p->SetEnabled(false);
    p->SetEnabled(true);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1], shown);
}

TEST_F(SimpleSFXPlayerTest, ANonInteractableGroupAboveSilencesTheControl) {
    auto* panel = world.CreateGameObject("Panel");
    auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
    // Closed before the control is made, because the permission is taken on enabling and a later
    // change would go unnoticed.
    group->interactable = false;
    SimpleSFXPlayer* p = Make(panel->transform());
    Frame();
    p->OnPointerDown(event);
    EXPECT_TRUE(played.empty());

    // A group on the control's own level that ignores its parents ends the climb there.
    auto* own = p->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    own->ignoreParentGroups = true;
    // Called by hand, as adding a group does not notify the player. The climb now ends at the
    // control itself and never reaches the closed panel.
    p->OnCanvasGroupChanged();
    EXPECT_TRUE(p->m_GroupsAllowInteraction);
    p->OnPointerDown(event);
    // One clip, not two: the blocked press left its module pending, and the new press replaced it.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(SimpleSFXPlayerTest, AControlSwitchedOffKeepsItsChosenSoundUntilTheNextEvent) {
    SimpleSFXPlayer* p = Make();
    // Added before the first frame because Start looks the Selectable up just once.
    auto* button = p->gameObject()->AddComponent<engine::ui::Selectable>();
    Frame();
    EXPECT_EQ(p->m_SelectableCache, button);
    button->SetInteractable(false);
    p->OnPointerDown(event);
    EXPECT_TRUE(played.empty());
    EXPECT_NE(p->_currentPlayerModule, nullptr);
    button->SetInteractable(true);
    // No new event is needed: the blocked Play returned before clearing the choice, so this call
    // delivers it.
    p->Play();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(p->_currentPlayerModule, nullptr);
}

}  // namespace
