/*
 * Exercises the rider frame by frame with a fed pointer and a fixed time step, so positions,
 * timers and effect counts can be checked against numbers worked out by hand. Steering,
 * invincibility, heart and skin cases run on a small rig that builds one rider and replays the
 * frame order input, game-play update, world tick. Tap and road cases use AutoplayRun instead,
 * because they need spawned notes and a running play clock. Pointer events are fed between frames
 * and take effect in the next one. Services, preferences and the rider's flags are shared by the
 * whole process, so the rig resets what it uses before and after each case.
 */
#include "game/play/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "framework/testing/FakeGamePlayData.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/PlayServices.h"
#include "game/songs/SongServices.h"
#include "game/testing/AutoplayRun.h"

using engine::Input;
using engine::PointerPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// At this step the exponent dt × 60 in LerpShare is 1, so a base of 0.4 closes 0.6 of the gap in
// one frame. Frame counts below turn into seconds by dividing by 60.
constexpr float kDt = 1.f / 60.f;

// A rider in a world with a game-play controller that is in a game; Frame() runs one frame the way the
// application does: input, then (unless paused) the game-play update, then the world.
class RiderRig {
public:
    // Order matters here: shared state is cleared first, then the controller is brought into a
    // game, and only then is the rider created and run. A rider started earlier could read
    // settings or a screen size left by another case.
    RiderRig() {
        engine::Time::Reset();
        Input::Reset();
        // Gives a width to height ratio of 0.5625, which the expected sideways drag distances rest
        // on. The rider computes its ratio once and keeps it, so the size has to be set before the
        // rider exists.
        engine::ui::Screen::SetResolution(1080, 1920);
        PlayServices::Reset();
        SongServices::Reset();
        engine::PlayerPrefs::DeleteAll();
        Player::isFirstTime = false;
        data.playFrames = -1;
        game = controller.GamePlayControllerCoreLoop(engine::Routine{}, engine::Routine{});
        game->Resume(0.f);  // entering completes at once: the controller is in a game
        player = Player::CreatePlayer(world);
        // These pointers are normally injected. The rig sets them by hand, and must do so before
        // the first Frame, where Start already runs.
        player->gamePlayController = &controller;
        player->mainGamePlayData = &play;
        // Records event names in the order they are sent, so a case can count how often one was
        // logged. The callback holds the rig's address.
        SongServices::Current().logCustomEvent = [this](const std::string& name, const platform::AnalyticsParameters&) {
            events.push_back(name);
        };
        Frame();  // Awake and Start
    }
    // Resetting the song services drops the callback that captured this rig, which would otherwise
    // point at a dead object. The two flags are static and would leak into the next case. The
    // members go afterwards in reverse order, so the world and its rider die before the controller
    // and play the rider points to.
    ~RiderRig() {
        Input::Reset();
        PlayServices::Reset();
        SongServices::Reset();
        engine::ui::Screen::Reset();
        Player::isFirstTime = false;
        Player::isTutorialClosed = false;
    }

    // A pause skips only the game-play update; the world still ticks. Whatever must stand still in
    // a pause but runs in the tick, such as steering, has to check for the pause itself.
    void Frame(float dt = kDt) {
        engine::Time::BeginFrame(dt);
        Input::BeginFrame();
        if (!controller.isPause() && !controller.isContinueing()) player->OnGamePlayUpdate();
        world.Tick();
    }
    // A finger at a point in viewport units.
    static Vector2 Px(float vx, float vy) { return {vx * 1080.f, vy * 1920.f}; }
    // The default id keeps Down, Move and Up on one finger. The event is only fed here, so a Frame
    // or Input::BeginFrame must follow before the rider can see it.
    void Touch(PointerPhase phase, float vx, float vy, int id = 1) { Input::FeedPointer(id, phase, Px(vx, vy)); }
    Vector3 Pos() const { return player->transform()->position(); }

    // The controller is built with the address of this object, so it has to be declared first:
    // members are constructed in order of declaration and destroyed in reverse.
    testing_support::FakeGamePlayData data;
    ZelkorGames::GameSystem::GamePlayController controller{nullptr, &data};
    std::shared_ptr<engine::Executor> game;
    MainGamePlayData play;
    engine::World world;
    Player* player = nullptr;
    std::vector<std::string> events;
};

// Compares axis by axis with an inclusive tolerance, not by distance, so a corner deviation may be
// slightly longer than eps.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

}  // namespace

TEST(PlayerSensitivity, StoredSettingMapsLinearlyAndNegativeSteersAsMedium) {
    struct Case {
        std::optional<int> stored;  // none: no settings service
        float sensitivity;
        const char* log;
    };
    // The settings from 0 up follow sensitivity = 3 + 0.2 × setting: 35 gives 3 + 7 = 10 and 85
    // gives 3 + 17 = 20. A negative value is replaced by 35 before the mapping, which is why its
    // log line shows 35 and not -5.
    const Case cases[] = {
        {35, 10.f, "Sensitivity Setting：35Value：10"},
        {60, 15.f, "Sensitivity Setting：60Value：15"},
        {85, 20.f, "Sensitivity Setting：85Value：20"},
        {10, 5.f, "Sensitivity Setting：10Value：5"},
        {0, 3.f, "Sensitivity Setting：0Value：3"},
        {-5, 10.f, "Sensitivity Setting：35Value：10"},
        {std::nullopt, 15.f, "Sensitivity Setting：60Value：15"},  // a first start: the "Sensitive" switch is on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        RiderRig rig;
        if (c.stored)
            PlayServices::Current().intSetting = [v = *c.stored](const std::string& name, int fallback) {
                // Answers only for the one setting name and passes the fallback through for
                // others, so a lookup under a different name would fail the case. The value is
                // copied into the callback.
                return name == "SensitiveInt" ? v : fallback;
            };
        engine::LogCapture log;
        rig.player->LoadSensitiveSetting();
        EXPECT_FLOAT_EQ(rig.player->moveSensitivity(), c.sensitivity);
        EXPECT_TRUE(log.Contains(c.log));
    }
}

// The target is the rider's position plus the drag: the sideways share is multiplied by ratio and
// sensitivity, the upward share by sensitivity alone. A drag of 0.1 gives 0.1 × 0.5625 × 10 =
// 0.5625 sideways, but 0.1 × 10 = 1 upwards. Each axis is then clamped to ±1.5.
TEST(PlayerSteering, DragMapsThroughScreenRatioAndSensitivityClampedToTheSteeringRange) {
    struct Case {
        Vector2 from, to;  // viewport
        Vector3 target;
    };
    // Sensitivity 10, screen 1080 × 1920 (ratio 0.5625), steering range ±1.5.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.6f, 0.5f}, {0.5625f, 0.f, 0.f}},
        {{0.5f, 0.5f}, {0.5f, 0.6f}, {0.f, 1.f, 0.f}},
        {{0.5f, 0.5f}, {0.4f, 0.45f}, {-0.5625f, -0.5f, 0.f}},
        {{0.5f, 0.f}, {0.5f, 1.f}, {0.f, 1.5f, 0.f}},    // a full screen height: 10, clamped
        {{1.f, 0.5f}, {0.f, 0.5f}, {-1.5f, 0.f, 0.f}},   // a full width: 5.625, clamped
    };
    for (const auto& c : cases) {
        RiderRig rig;
        rig.player->SetMoveSensitivity(10.f);
        rig.Touch(PointerPhase::Down, c.from.x, c.from.y);
        rig.Frame();
        // The first frame of a touch moves nothing.
        EXPECT_TRUE(Near(rig.player->TouchAnchorControl(), {}));
        rig.Touch(PointerPhase::Move, c.to.x, c.to.y);
        // Only time and input advance here, without a world tick, so the rider stays at the origin
        // and the returned target equals the drag itself.
        engine::Time::BeginFrame(kDt);
        Input::BeginFrame();
        EXPECT_TRUE(Near(rig.player->TouchAnchorControl(), c.target))
            << c.to.x << "," << c.to.y << " → " << rig.player->TouchAnchorControl().x;
    }
}

TEST(PlayerSteering, FirstTouchClosesTheHintOnceThenTheRiderClosesSixtyPercentOfTheGapPerFrame) {
    RiderRig rig;
    rig.player->SetMoveSensitivity(10.f);
    // Starts the step sequence that moves the rider. Without it TouchAnchorControl still yields a
    // target, but nothing follows it.
    rig.player->InitInput();
    EXPECT_TRUE(rig.player->isInputRunning());
    rig.Touch(PointerPhase::Down, 0.5f, 0.5f);
    rig.Frame();
    EXPECT_TRUE(Player::isTutorialClosed);
    EXPECT_TRUE(Near(rig.Pos(), {}));
    rig.Touch(PointerPhase::Move, 0.5f, 0.6f);  // target y = 1
    rig.Frame();
    // The target is used for a single frame: 60 % of the way from 0 to 1 is 0.6. The drag counts
    // from the last frame, so the remaining 0.4 is not made up while the finger rests.
    EXPECT_NEAR(rig.Pos().y, 0.6f, 1e-4f);
    rig.Frame();  // held still: the target is the rider itself
    EXPECT_NEAR(rig.Pos().y, 0.6f, 1e-4f);
    // Lift and touch again: still one event per play.
    rig.Touch(PointerPhase::Up, 0.5f, 0.6f);
    rig.Frame();
    rig.Touch(PointerPhase::Down, 0.2f, 0.2f);
    rig.Frame();
    EXPECT_EQ(std::count(rig.events.begin(), rig.events.end(), "click_Taptoplay"), 1);
    // At 30 frames a second the share is 1 − 0.4² = 84 %.
    const float y0 = rig.Pos().y;
    rig.Touch(PointerPhase::Move, 0.2f, 0.25f);  // target y0 + 0.5
    // One frame of twice the length: the gap of 0.5 shrinks by 0.84, a move of 0.42. That equals
    // two frames of 60 % towards the same target, since 0.4 × 0.4 = 0.16 remains.
    rig.Frame(1.f / 30.f);
    EXPECT_NEAR(rig.Pos().y, y0 + 0.5f * 0.84f, 1e-4f);
}

TEST(PlayerSteering, ReleaseDriftsToTheCentreAndPauseFreezes) {
    RiderRig rig;
    rig.player->InitInput();
    rig.Frame();
    // The start lies inside the ±1.5 range on both axes, so the next frame shows the drift alone:
    // 1 − 0.05 = 0.95.
    rig.player->transform()->SetPosition({1.f, -1.f, 0.f});
    rig.Frame();  // no touch: 5 % of the way per 60th of a second
    EXPECT_TRUE(Near(rig.Pos(), {0.95f, -0.95f, 0.f}));
    rig.controller.EnterPause();
    for (int i = 0; i < 10; ++i) rig.Frame();
    EXPECT_TRUE(Near(rig.Pos(), {0.95f, -0.95f, 0.f}));
    rig.controller.ResumePause();
    // The distance shrinks by the factor 0.95 per frame, so 0.95 falls below the tolerance of
    // 0.001 after about 134 frames. The 600 frames leave ample room.
    for (int i = 0; i < 600; ++i) rig.Frame();
    EXPECT_TRUE(Near(rig.Pos(), {}, 1e-3f));
}

TEST(PlayerSteering, SteeringEndsWithTheGame) {
    RiderRig rig;
    rig.player->InitInput();
    rig.Frame();
    rig.controller.QuitGamePlay();
    // The step sequence notices the end of the game only when it is next run, so one frame has to
    // pass before the check.
    rig.Frame();
    EXPECT_FALSE(rig.player->isInputRunning());
}

// Every place of the 3 × 3 grid is reachable by dragging, close enough for the note's hit box (0.45, and
// 0.63 at the corners); the construction default (0, 1.5) of the range could not reach a side column.
TEST(PlayerSteering, EveryGridPlaceIsReachableWithinTheNotesHitBox) {
    for (int gx = -1; gx <= 1; ++gx)
        for (int gy = -1; gy <= 1; ++gy) {
            RiderRig rig;
            rig.player->SetMoveSensitivity(10.f);
            rig.player->InitInput();
            rig.Touch(PointerPhase::Down, 0.5f, 0.5f);
            rig.Frame();
            // Drag far past the place, then hold: the rider settles at the edge of the range.
            rig.Touch(PointerPhase::Move, 0.5f + 0.5f * static_cast<float>(gx), 0.5f + 0.5f * static_cast<float>(gy));
            // The long drag is clamped to a target of 1.5, of which the first frame covers 60 %,
            // giving 0.9. Later frames add nothing because the finger rests. The rider is then 0.1
            // from a place at 1, well inside the box of 0.45.
            for (int i = 0; i < 30; ++i) rig.Frame();
            const Vector3 p = rig.Pos();
            // Corner places have the larger box, 0.45 × 1.4 = 0.63. It is compared on each axis
            // separately.
            const float box = (gx != 0 && gy != 0) ? 0.45f * 1.4f : 0.45f;
            EXPECT_LE(std::fabs(p.x - static_cast<float>(gx)), box) << gx << "," << gy;
            EXPECT_LE(std::fabs(p.y - static_cast<float>(gy)), box) << gx << "," << gy;
            EXPECT_LE(std::fabs(p.x), rig.player->gameSize.x);
            EXPECT_LE(std::fabs(p.y), rig.player->gameSize.y);
        }
    // Checks the construction default without a world. A range of at least 1 − 0.45 = 0.55 touches
    // the near edge of the box around a place at 1.
    Player defaults;
    EXPECT_GE(defaults.gameSize.x, 1.f - 0.45f);
    EXPECT_GE(defaults.gameSize.y, 1.f - 0.45f);
}

TEST(PlayerInvincibility, ThreeSecondsCountedOnlyInFramesWherePlayAdvances) {
    RiderRig rig;
    EXPECT_FALSE(rig.player->isInvincible());
    rig.player->SetInvincible();
    EXPECT_FLOAT_EQ(rig.player->invincibleTimeCounter, 3.f);
    EXPECT_TRUE(rig.player->invincibleVFX->isPlaying());
    rig.controller.EnterPause();
    // These frames add up to more than three times the protection, so any counting during the
    // pause would show at once.
    for (int i = 0; i < 600; ++i) rig.Frame();  // 10 s paused
    EXPECT_TRUE(rig.player->isInvincible());
    rig.controller.ResumePause();
    // 170 frames are 2.83 s and the 11 after them make 3.02 s. Checking on both sides of the 180th
    // frame avoids depending on float rounding exactly at 3 s.
    for (int i = 0; i < 170; ++i) rig.Frame();
    EXPECT_TRUE(rig.player->isInvincible());
    for (int i = 0; i < 11; ++i) rig.Frame();
    EXPECT_FALSE(rig.player->isInvincible());
    // The effect is checked one frame later than the protection itself, leaving the rider a frame
    // to stop it after the counter has run out.
    rig.Frame();
    EXPECT_FALSE(rig.player->invincibleVFX->isPlaying());
    // The very first play and the tutorial are always protected.
    Player::isFirstTime = true;
    // The counter is spent by now, so the flag alone has to protect. It is cleared again below so
    // that the tutorial query is tested alone too.
    EXPECT_TRUE(rig.player->isInvincible());
    Player::isFirstTime = false;
    PlayServices::Current().isTutorialRunning = [] { return true; };
    EXPECT_TRUE(rig.player->isInvincible());
}

// The first miss costs a heart and starts 3 s of protection. A second miss after 1 s falls inside
// it, so 4 hearts become 3; after 3.1 s it falls outside, so 4 become 2.
TEST(PlayerInvincibility, MissesOneSecondApartCostOneHeartAndThreePointOneApartCostTwo) {
    struct Case {
        float gap;
        int hearts;
    };
    for (const Case c : {Case{1.f, 3}, Case{3.1f, 2}}) {
        RiderRig rig;
        // Links the play back to the rider, so that a miss can reach the rider's invincibility.
        // The rig itself sets only the other direction.
        rig.play.player = rig.player;
        rig.play.heartCount = 4;
        rig.play.OnNoteMiss({});
        // Rounded, not truncated: 3.1 has no exact float form, and a product just below 186 would
        // otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(c.gap * 60.f)); ++i) rig.Frame();
        rig.play.OnNoteMiss({});
        EXPECT_EQ(rig.play.heartCount, c.hearts) << c.gap;
    }
}

TEST(PlayerHearts, ALostHeartTurnsEmptyBreaksAndAllFadeAfterTwoSeconds) {
    RiderRig rig;
    rig.player->ResetHeartView();
    rig.play.heartCount = 4;
    rig.Frame();
    // Taken after a frame with 4 hearts, so only breaks caused by the drop to 3 are counted.
    const int breaksBefore = rig.player->vfxHeartBreak->playCount();
    rig.play.heartCount = 3;
    rig.Frame();
    // Stops the case on a wrong size, because the lines below index up to 3.
    ASSERT_EQ(rig.player->heartImages.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.player->heartImages[static_cast<std::size_t>(i)]->color, engine::Color::White());
    // Hearts empty from the end of the list: with 3 left, indices 0 to 2 stay white and index 3
    // takes the empty colour.
    EXPECT_EQ(rig.player->heartImages[3]->color.r, rig.player->heartEmptyColor.r);
    EXPECT_EQ(rig.player->vfxHeartBreak->playCount(), breaksBefore + 1);
    EXPECT_EQ(rig.player->vfxHeartBreak->transform()->position(), rig.player->heartImages[3]->transform()->position());
    // The wait before fading is 2 s, so at 1.83 s the hearts are still opaque. The 40 frames after
    // that bring the time to 2.5 s, past the end of the fade.
    for (int i = 0; i < 110; ++i) rig.Frame();  // 1.83 s
    EXPECT_FLOAT_EQ(rig.player->heartImages[0]->color.a, 1.f);
    for (int i = 0; i < 40; ++i) rig.Frame();  // past 2.3 s
    for (auto& h : rig.player->heartImages) EXPECT_FLOAT_EQ(h->color.a, 0.f);
    // Won back: shown at once, nothing breaks.
    rig.play.heartCount = 4;
    rig.Frame();
    EXPECT_EQ(rig.player->heartImages[3]->color, engine::Color::White());
    EXPECT_EQ(rig.player->vfxHeartBreak->playCount(), breaksBefore + 1);
    // Hidden on the very first play.
    rig.player->SetHeartVisible(false);
    for (auto& h : rig.player->heartImages) EXPECT_FALSE(h->enabled());
}

TEST(PlayerHearts, HeartsSetWhileTheRiderIsHiddenFadeTwoSecondsAfterItShows) {
    // The play prepares the hearts before the game's scenery shows.
    RiderRig rig;
    rig.player->gameObject()->SetActive(false);
    rig.player->ResetHeartView();
    // 200 frames are 3.33 s, longer than wait and fade together. If hidden time counted, the
    // hearts would already be gone when the rider shows.
    for (int i = 0; i < 200; ++i) rig.Frame();  // hidden time does not count
    rig.player->gameObject()->SetActive(true);
    for (int i = 0; i < 110; ++i) rig.Frame();  // 1.83 s shown
    for (auto& h : rig.player->heartImages) EXPECT_FLOAT_EQ(h->color.a, 1.f);
    for (int i = 0; i < 40; ++i) rig.Frame();  // past 2.3 s
    for (auto& h : rig.player->heartImages) EXPECT_FLOAT_EQ(h->color.a, 0.f);
}

TEST(PlayerLook, SkinColoursFollowTheWornSetAndTheRiderHasItsThreeMeshes) {
    RiderRig rig;
    EXPECT_EQ(rig.player->headRenderer->mesh, "RiderHead");
    EXPECT_EQ(rig.player->bodyRenderer->mesh, "RiderBody");
    EXPECT_EQ(rig.player->boardRenderer->mesh, "RiderBoard");
    PlayServices::Current().wornSkinSet = [](std::string& head, std::string& body, std::string& board) {
        head = "Head_03";
        body = "BodyPaint_01";
        board = "BoardPaint_07";
    };
    rig.player->LoadSkin();
    EXPECT_EQ(rig.player->headRenderer->color, Player::SkinColor("Head_03"));
    EXPECT_EQ(rig.player->boardRenderer->color, Player::SkinColor("BoardPaint_07"));
    EXPECT_NE(Player::SkinColor("Head_03"), Player::SkinColor("Head_04"));
    // The same number on different kinds of item gives different colours, so the kind in the id
    // matters as well as the number.
    EXPECT_NE(Player::SkinColor("Head_00"), Player::SkinColor("BoardPaint_00"));
    // The skins' own look where they know the item: colour, glow and the head's shape and size.
    PlayServices::Current().skinLook = [](int kind, const std::string& id, PlayServices::SkinLook& look) {
        // Returning false means the look is not known, and the rider then falls back to SkinColor,
        // as the board check below shows.
        if (id == "BoardPaint_07") return false;
        look.color = {0.1f, 0.2f, 0.3f, 1.f};
        look.glow = {0.f, 0.5f, 0.f, 1.f};
        // Kind 0 is the head. For the body the mesh name stays unset, and the rider keeps its own
        // mesh there while still taking colour and glow.
        if (kind == 0) look.mesh = "Cube";
        look.scale = {1.2f, 1.2f, 1.2f};
        return true;
    };
    rig.player->LoadSkin();
    EXPECT_EQ(rig.player->headRenderer->mesh, "Cube");
    EXPECT_EQ(rig.player->headRenderer->transform()->localScale().x, 1.2f);
    EXPECT_EQ(rig.player->bodyRenderer->color, (engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_EQ(rig.player->bodyRenderer->emission, (engine::Color{0.f, 0.5f, 0.f, 1.f}));
    EXPECT_EQ(rig.player->bodyRenderer->mesh, "RiderBody");
    EXPECT_EQ(rig.player->boardRenderer->color, Player::SkinColor("BoardPaint_07"));
    PlayServices::Current().skinLook = nullptr;
    // Leaning into a sideways move.
    rig.player->InitInput();
    rig.Touch(PointerPhase::Down, 0.5f, 0.5f);
    rig.Frame();
    rig.Touch(PointerPhase::Move, 0.6f, 0.5f);
    rig.Frame();
    rig.Frame();
    // A move to the right leans the view to a negative z angle.
    EXPECT_LT(rig.player->viewTransform->localEulerAngles().z, 0.f);
}

TEST(PlayerHelpers, CircleToSquareRemapAndSign) {
    // A bare rider without a world is enough, since these helpers use nothing but their arguments
    // and gameSize.
    Player p;
    p.gameSize = {1.5f, 1.5f};
    const float size = std::sqrt(2.f) * 1.5f;
    const Vector3 a = p.CircleToSquarePos({1.f, 0.f, 5.f});
    // The expected value is 1.5 / 2.1213, about 0.707. The depth of 5 is dropped, and the zero
    // vector checked next must give zero although it has no direction to scale along.
    EXPECT_NEAR(a.x, 1.5f / size, 1e-5f);  // (1, 0) × 1.5 / 1 × 1 / |(1.5, 1.5)|
    EXPECT_FLOAT_EQ(a.z, 0.f);
    EXPECT_EQ(p.CircleToSquarePos({0.f, 0.f, 0.f}), Vector3{});
    EXPECT_FLOAT_EQ(Player::Remap(5.f, 0.f, 10.f, 100.f, 200.f), 150.f);
    EXPECT_EQ(Player::V3XSign({2.f, 3.f, 4.f}, -1.f), (Vector3{-2.f, 3.f, 4.f}));
    EXPECT_NEAR(Player::LerpShare(0.4f, 1.f / 60.f), 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(Player::LerpShare(0.4f, 0.f), 0.f);
}

TEST(PlayerSettings, InvincibleWhileEasyIsAStoredString) {
    RiderRig rig;
    EXPECT_TRUE(Player::GetIsInvincibleWhileEasy());
    Player::SetIsInvincibleWhileEasy("false");
    EXPECT_FALSE(Player::isInvincibleWhileEasy);
    EXPECT_EQ(engine::PlayerPrefs::GetString("IsInvincibleWhileEasy"), "false");
    // Init must keep the stored choice and not bring back the default of true.
    rig.player->Init();
    EXPECT_FALSE(Player::isInvincibleWhileEasy);
    // The flag is static and the rig's destructor does not restore it, so the case has to put it
    // back for those that follow.
    Player::SetIsInvincibleWhileEasy("true");
}

// ---- With notes: taps and roads ----

namespace {

using testing_support::AutoplayRun;

// The caller's list shares ownership of the agent and has to outlive the use of the returned
// pointer, which owns nothing.
NoteBehaviour_Tap* SpawnTap(AutoplayRun& run, std::vector<std::shared_ptr<NoteAgent>>& keep, float beat) {
    keep.push_back(std::make_shared<NoteAgent>(TapNoteData{beat}, run.tap, false));
    return dynamic_cast<NoteBehaviour_Tap*>(keep.back()->Spawn());
}

}  // namespace

TEST(PlayerTaps, TwoFingersInOneFrameJudgeOneTapAndPausedFramesJudgeNone) {
    AutoplayRun run;
    std::vector<std::shared_ptr<NoteAgent>> keep;
    auto* a = SpawnTap(run, keep, 1.f);
    auto* b = SpawnTap(run, keep, 1.05f);
    // Puts the clock on the first note and 0.05 before the second, so both are close enough to be
    // judged and only the rule of one tap per frame holds the second back.
    run.play.gameTimeCounter = 1.f;
    run.controller.EnterPause();
    Input::FeedPointer(1, PointerPhase::Down, {100, 100});
    run.Frame(kDt);
    EXPECT_EQ(run.Rated(), 0);
    run.controller.ResumePause();
    // Lifting the finger pressed during the pause must not count as a tap either: the total of 1
    // checked below leaves no room for it.
    Input::FeedPointer(1, PointerPhase::Up, {100, 100});
    run.Frame(kDt);
    Input::FeedPointer(2, PointerPhase::Down, {100, 100});
    Input::FeedPointer(3, PointerPhase::Down, {200, 200});
    run.Frame(kDt);
    EXPECT_EQ(run.Rated(), 1);
    // The two states differ only if exactly one note has left the play.
    EXPECT_NE(AutoplayRun::InPlay(a), AutoplayRun::InPlay(b));
}

TEST(PlayerRoads, RidingGluesTheRiderToTheRoadForPointThreeSecondsAfterEachHitInAdvancingFrames) {
    AutoplayRun run;
    GameSheet sheet;
    constexpr float kDown = 4.71238898f;  // 3π/2: straight down
    sheet.pathNoteDatas = {{1.f, kDown, PathStat::Start}, {2.f, kDown, PathStat::End}};
    run.Start(sheet, 120.f);
    Autoplay autoplay(run.play, *run.player, {});
    Input::SetSource(&autoplay);
    // Runs whole frames, so the clock may end up to one frame past the mark. It must not be called
    // in a pause, where the clock stands still and the loop would not end.
    auto until = [&](float clock) {
        while (run.play.gameTimeCounter < clock) run.Frame(kDt);
    };
    until(1.2f);
    ASSERT_TRUE(run.player->hittingPathRoad);
    EXPECT_TRUE(run.player->isRiding());
    // While riding, the target comes from the road and not from the finger. At -5 it lies far
    // outside the ±1.5 steering range, so that clamp does not apply on a road.
    EXPECT_NEAR(run.player->TouchAnchorControl().y, -5.f, 0.01f);  // the road at the rider's depth
    EXPECT_NEAR(run.player->transform()->position().y, -5.f, 0.05f);
    EXPECT_LE(run.player->pathProgress, 0.3f);
    // Paused: nothing counts down and the road does not let go.
    const float left = run.player->pathProgress;
    run.controller.EnterPause();
    // One second of paused frames, more than three times the longest possible ride time of 0.3 s.
    for (int i = 0; i < 60; ++i) run.Frame(kDt);
    EXPECT_FLOAT_EQ(run.player->pathProgress, left);
    EXPECT_TRUE(run.player->hittingPathRoad);
    run.controller.ResumePause();
    until(2.05f);
    // The closing note lets go at once and plays the end effect.
    EXPECT_FALSE(run.player->hittingPathRoad);
    EXPECT_FALSE(run.player->isRiding());
    EXPECT_GE(run.player->vfxPathFinal->playCount(), 1);
    EXPECT_EQ(run.Perfects(), run.play.fullComboCount - 12);  // every road note; the sodas come later
    // The source is a pointer to the local autoplay, which dies at the end of this case, so it has
    // to be taken out before then.
    Input::SetSource(nullptr);
}

TEST(PlayerRoads, ShineOnlyAfterItsCoolDownAndRidingEndsPointThreeSecondsAfterTheLastHit) {
    AutoplayRun run;
    GameSheet sheet;
    sheet.pathNoteDatas = {{1.f, 0.f, PathStat::Start}, {3.f, 0.f, PathStat::End}};
    run.Start(sheet, 120.f);
    auto road = run.play.allLevelNoteAgent.front();
    auto* roadAgent = dynamic_cast<NoteAgent_Path*>(road.get());
    // An ASSERT leaves the case on a failed cast, whereas an EXPECT would go on and use the null
    // pointer.
    ASSERT_NE(roadAgent, nullptr);
    auto* note = dynamic_cast<NoteBehaviour_Path*>(roadAgent->Spawn());
    ASSERT_NE(note, nullptr);
    Player::Global_PathAddLight = 0.f;
    // A value below 0 means the cool-down has run out, so the first hit may start a shine at its
    // peak of 5.
    run.player->pathShineCD = -1.f;
    run.player->OnHitPathNote(*note, true);
    EXPECT_FLOAT_EQ(Player::Global_PathAddLight, 5.f);
    EXPECT_FLOAT_EQ(run.player->pathProgress, 0.3f);
    EXPECT_EQ(run.player->vfxPathSurfing_perfect->playCount(), 1);
    for (int i = 0; i < 12; ++i) run.Frame(kDt);  // 0.2 s
    auto* again = dynamic_cast<NoteBehaviour_Path*>(roadAgent->Spawn());
    // Only 0.2 s of the 0.5 s cool-down have passed, so the shine keeps fading from the first hit.
    // The ride time is still set back to 0.3 s, and a hit that is not perfect plays the normal
    // effect.
    run.player->OnHitPathNote(*again, false);  // within the cool-down: no new shine
    EXPECT_LT(Player::Global_PathAddLight, 5.f);
    EXPECT_EQ(run.player->vfxPathSurfing_normal->playCount(), 1);
    // Counted from the second hit, 0.3 s are 18 frames: after 17 the rider still rides, after 19
    // it has let go. Without the renewal only 0.1 s, or 6 frames, would have been left.
    for (int i = 0; i < 17; ++i) run.Frame(kDt);
    EXPECT_TRUE(run.player->isRiding());
    for (int i = 0; i < 2; ++i) run.Frame(kDt);
    EXPECT_FALSE(run.player->isRiding());
    EXPECT_FALSE(run.player->hittingPathRoad);
}
