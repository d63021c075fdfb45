/*
 * Plays notes through scripted frames and checks what they leave behind in the play data, the pool
 * and the renderers. Most cases spawn a note through an agent, place the rider, step the clock
 * with Frame and then compare counters, ratings or positions. The play data and the static note
 * modes are shared by the cases of a test, so loops compare differences, set the modes anew and
 * recover notes they no longer need.
 */
#include "game/play/NoteBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"
#include "game/play/LevelManager.h"
#include "game/testing/PlayNotesScene.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

// The scene base supplies the world, the play data, the rider and the note templates; the helpers
// here add spawning through agents that stay alive for the whole test.
class NotesTest : public ::testing::Test, protected testing_support::PlayNotesScene {
protected:
    // A static switch, so it is set before each test and not left to whatever ran earlier.
    void SetUp() override { Player::SetIsFirstTime(false); }

    // Gives null if the template does not produce a NoteBehaviour. The agent is stored so that it
    // outlives this call and can still be reached when the note leaves.
    NoteBehaviour* SpawnNormal(float beat, Vector3 at, std::shared_ptr<NoteAgent_Normal> next = nullptr, int number = 1,
                               bool tutorial = false) {
        auto agent = std::make_shared<NoteAgent_Normal>(NormalNoteData(beat, at.x, at.y), normal, next, number, tutorial);
        agents.push_back(agent);
        return dynamic_cast<NoteBehaviour*>(agent->Spawn());
    }
    NoteBehaviour_Tap* SpawnTap(float beat) {
        auto agent = std::make_shared<NoteAgent>(TapNoteData{beat}, tap, false);
        agents.push_back(agent);
        return dynamic_cast<NoteBehaviour_Tap*>(agent->Spawn());
    }
    std::vector<std::shared_ptr<NoteAgent>> agents;
};

// ---- Judgement windows and ratings -------------------------------------------------------------------------

struct JudgeFrame {
    float clock;
    bool touching;
};
// One run of a note whose beat is at 10. The rating is compared only for hits, so in the rows that
// miss it is a filler.
struct JudgeCase {
    const char* name;
    std::vector<JudgeFrame> frames;
    int lastFrame;  // the frame in which the note leaves the play
    bool hit;       // else missed
    NoteRating rating;
};

// The first frame inside the window is rated Perfect whatever its lateness. Stepping from 9
// straight to 10.3 is therefore Perfect, while a note that already had a frame at 10.05 gets OK at
// 10.3. The touched row shows that a hit needs a clock beyond the beat: frames at 9.9 and 10 leave
// the note in play and 10.02 hits it.
TEST_F(NotesTest, NormalNotesAreHitOnlyAfterTheirBeatWithinTheWindowAndRatedByLateness) {
    const std::vector<JudgeCase> cases = {
        {"0.4 s late is still hit", {{9.f, false}, {10.4f, true}}, 1, true, NoteRating::Perfect},
        {"0.41 s late is missed", {{9.f, false}, {10.41f, true}}, 1, false, NoteRating::Perfect},
        {"first in-time frame 0.3 s late is Perfect", {{9.f, false}, {10.3f, true}}, 1, true, NoteRating::Perfect},
        {"later frame 0.05 s late is Perfect", {{10.01f, false}, {10.05f, true}}, 1, true, NoteRating::Perfect},
        {"later frame 0.1 s late is Good", {{10.05f, false}, {10.1f, true}}, 1, true, NoteRating::Good},
        {"later frame 0.3 s late is OK", {{10.05f, false}, {10.3f, true}}, 1, true, NoteRating::OK},
        {"touched before the beat: hit in the first frame after it",
         {{9.9f, true}, {10.f, true}, {10.02f, true}}, 2, true, NoteRating::Perfect},
        {"never touched: missed 0.4 s after the beat",
         {{9.5f, false}, {10.2f, false}, {10.39f, false}, {10.42f, false}}, 3, false, NoteRating::Perfect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 place{1.f, 0.f, 0.f};
        // The counters run on from case to case, so each case is measured against its own start.
        const int hitsBefore = play.hitCount, missesBefore = play.missCount;
        const int ratingBefore = play.ratingCounts[static_cast<int>(c.rating)];
        // A miss costs a heart and starts an invincible time; resetting both keeps one case from
        // changing the next.
        play.heartCount = 4;
        player->invincibleTimeCounter = 0.f;
        NoteBehaviour* note = SpawnNormal(10.f, place);
        ASSERT_NE(note, nullptr);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // The other place is 2 units away in x from the note, well outside its box.
            RiderAt(c.frames[i].touching ? place : Vector3{-1.f, -1.f, 0.f});
            Frame(c.frames[i].clock);
            // The note has to be in play in every frame before lastFrame and gone from that frame
            // on, which catches both an early and a late judgement.
            EXPECT_EQ(InPlay(note), static_cast<int>(i) < c.lastFrame) << "frame " << i;
        }
        EXPECT_EQ(play.hitCount - hitsBefore, c.hit ? 1 : 0);
        EXPECT_EQ(play.missCount - missesBefore, c.hit ? 0 : 1);
        if (c.hit) {
            EXPECT_EQ(play.ratingCounts[static_cast<int>(c.rating)] - ratingBefore, 1);
        }
    }
}

TEST_F(NotesTest, RatingsAndScoresByLatenessOutsideThePerfectFrame) {
    struct Case {
        float late;
        NoteRating rating;
        float score;
    };
    const std::vector<Case> cases = {
        {0.05f, NoteRating::Perfect, 2.f}, {0.1f, NoteRating::Good, 1.32f}, {0.15f, NoteRating::Good, 1.32f},
        {0.3f, NoteRating::OK, 0.66f},     {-0.3f, NoteRating::OK, 0.66f},
    };
    NoteBehaviour* note = SpawnNormal(10.f, {});
    // A score other than 1 makes the factor visible: Good gives 2 × 0.66 = 1.32 and OK gives 2 ×
    // 0.33 = 0.66.
    note->_noteScore = 2.f;
    NoteRating rating = NoteRating::OK;
    // The note is fresh from its spawn and still counts as in its perfect frame, so even 0.3 s
    // late earns the full 2 until the flag is cleared below.
    play.gameTimeCounter = 10.3f;
    EXPECT_FLOAT_EQ(note->GetAddScore(rating), 2.f);  // the perfect frame is Perfect however late
    EXPECT_EQ(rating, NoteRating::Perfect);
    note->isPerfectFrame = false;
    // Lateness is judged by its size alone: 0.3 s early rates the same as 0.3 s late.
    for (const auto& c : cases) {
        play.gameTimeCounter = 10.f + c.late;
        EXPECT_NEAR(note->GetAddScore(rating), c.score, 1e-5f) << c.late;
        EXPECT_EQ(rating, c.rating) << c.late;
    }
}

// ---- Hit boxes ---------------------------------------------------------------------------------------------

TEST_F(NotesTest, HitBoxesOfEachKind) {
    struct Case {
        const char* kind;
        Vector3 note;
        Vector3 rider;
        bool hit;
    };
    // The range is tested per axis, so a rider at (0.45, -0.45) hits a centred note although the
    // straight distance is 0.64. Off the axis a normal note's range grows from 0.45 to about
    // 0.636: for a note at x = 1, a rider at 0.38 is 0.62 away and hits, one at 0.36 is 0.64 away
    // and does not. The path rows put the note 5 units out to show that its distance does not
    // matter, only its direction.
    const std::vector<Case> cases = {
        {"normal", {1.f, 1.f, 0.f}, {0.38f, 0.38f, 0.f}, true},  // off the axis by √2: 0.63
        {"normal", {1.f, 1.f, 0.f}, {0.36f, 1.f, 0.f}, false},
        {"normal", {1.f, 1.f, 0.f}, {1.f, 1.5f, 0.f}, true},
        {"normal", {0.f, 0.9f, 0.f}, {0.44f, 0.9f, 0.f}, true},  // within 1 of the axis: 0.45
        {"normal", {0.f, 0.9f, 0.f}, {0.f, 1.36f, 0.f}, false},
        {"normal", {0.f, 0.f, 0.f}, {0.45f, -0.45f, 0.f}, true},
        {"soda", {1.f, 1.f, 0.f}, {1.f, 1.5f, 0.f}, false},  // the plain square, wherever it is
        {"soda", {1.f, 1.f, 0.f}, {1.44f, 0.56f, 0.f}, true},
        {"path", {0.f, -5.f, 0.f}, {0.f, -0.3f, 0.f}, false},  // nearer the axis than 0.33
        {"path", {0.f, -5.f, 0.f}, {0.f, -0.5f, 0.f}, true},
        {"path", {0.f, -5.f, 0.f}, {0.5f * std::sin(29.f * kPi / 180.f), -0.5f * std::cos(29.f * kPi / 180.f), 0.f}, true},
        {"path", {0.f, -5.f, 0.f}, {0.5f * std::sin(31.f * kPi / 180.f), -0.5f * std::cos(31.f * kPi / 180.f), 0.f}, false},
        {"path", {0.f, -5.f, 0.f}, {0.f, 0.f, 0.f}, false},
        {"tap", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, false},  // tap notes are hit by taps only
    };
    for (const auto& c : cases) {
        const std::string kind = c.kind;
        NoteBehaviourBase* note = nullptr;
        if (kind == "normal") note = SpawnNormal(10.f, c.note);
        // The agent is a temporary that is gone after this statement, so the note has to work on
        // without it.
        if (kind == "soda") note = NoteAgent(10.f, c.note, soda, false).Spawn();
        if (kind == "path") note = NoteAgent(10.f, c.note, pathNote, false).Spawn();
        if (kind == "tap") note = SpawnTap(10.f);
        ASSERT_NE(note, nullptr);
        // Lifted to depth 3 to show that only the place in the plane is judged.
        note->transform()->SetPosition({c.note.x, c.note.y, 3.f});
        RiderAt(c.rider);
        EXPECT_EQ(note->IsCollideWhenOnBeat(), c.hit) << kind << " at (" << c.note.x << ", " << c.note.y << ") rider ("
                                                      << c.rider.x << ", " << c.rider.y << ")";
        // Leaves nothing in play for the next row, and no tap note in the static list.
        note->RecoverSelf();
    }
}

// ---- Grid snap, direction marks, next-note arrows, numbers ------------------------------------------------

TEST_F(NotesTest, GridModeSnapsDestinationsToTheNineGridPlaces) {
    struct Case {
        Vector2 in;
        Vector3 grid;
    };
    // Each axis is rounded and then held within -1 and 1: (-2.3, 0.7) becomes (-1, 1). Both 0.5
    // and -0.5 go to 0, not outwards.
    const std::vector<Case> cases = {
        {{0.4f, -0.6f}, {0.f, -1.f, 0.f}}, {{0.5f, 1.5f}, {0.f, 1.f, 0.f}}, {{-2.3f, 0.7f}, {-1.f, 1.f, 0.f}},
        {{-0.5f, 2.5f}, {0.f, 1.f, 0.f}},  {{1.f, -1.f}, {1.f, -1.f, 0.f}},
    };
    for (const auto& c : cases) {
        // Has to be set before the agent is built, because the agent fixes its destination in its
        // constructor.
        NoteBehaviour::SetIsIndicateNextNote(false);
        EXPECT_EQ(NoteAgent_Normal(NormalNoteData(1.f, c.in.x, c.in.y), normal, nullptr, 1, false).destinationPos, c.grid);
        NoteBehaviour::SetIsIndicateNextNote(true);  // the next-note mode keeps the place
        EXPECT_EQ(NoteAgent_Normal(NormalNoteData(1.f, c.in.x, c.in.y), normal, nullptr, 1, false).destinationPos,
                  (Vector3{c.in.x, c.in.y, 0.f}));
    }
}

TEST_F(NotesTest, DirectionMarksPointTowardsTheEdgeOrCorner) {
    struct Case {
        Vector2 direction;
        bool corner;
        float rotation;
        float pointing;
    };
    // Pointing is the angle in degrees, counter-clockwise from the right. The mark's rotation adds
    // 180 for an edge and 225 for a corner, so (1, 1) gives 45 + 225 = 270. It is not wrapped:
    // straight down gives 270 + 180 = 450. The last row shows a slight slant, (1, 0.3), still
    // counting as the right edge.
    const std::vector<Case> cases = {
        {{1.f, 0.f}, false, 180.f, 0.f},   {{1.f, 1.f}, true, 270.f, 45.f},  {{0.f, -1.f}, false, 450.f, 270.f},
        {{-1.f, 1.f}, true, 360.f, 135.f}, {{0.f, 1.f}, false, 270.f, 90.f}, {{1.f, 0.3f}, false, 180.f, 0.f},
    };
    for (const auto& c : cases) {
        const auto mark = NoteBehaviour::GetDirectionMark(c.direction);
        EXPECT_EQ(mark.corner, c.corner) << c.direction.x << ", " << c.direction.y;
        EXPECT_FLOAT_EQ(mark.rotation, c.rotation) << c.direction.x << ", " << c.direction.y;
        EXPECT_FLOAT_EQ(mark.pointing, c.pointing) << c.direction.x << ", " << c.direction.y;
    }

    // On a note: a side place shows the direction mark, the centre cell and the next-note mode the centre mark.
    struct Shown {
        bool indicate;
        Vector3 at;
        bool direction;
        const char* mesh;
    };
    for (const Shown& s : std::vector<Shown>{{false, {1.f, 1.f, 0.f}, true, "corner"},
                                             {false, {0.f, -1.f, 0.f}, true, "edge"},
                                             {false, {0.f, 0.f, 0.f}, false, ""},
                                             {true, {1.f, 1.f, 0.f}, false, ""}}) {
        NoteBehaviour::SetIsIndicateNextNote(s.indicate);
        NoteBehaviour* note = SpawnNormal(10.f, s.at);
        EXPECT_EQ(note->indicadeTransform->gameObject()->activeSelf(), s.direction);
        EXPECT_EQ(note->centerIndicater->activeSelf(), !s.direction);
        if (s.direction) {
            EXPECT_EQ(note->indicatorMesh, s.mesh);
        }
        // A first shape parameter below -360 stands for no direction at all, a value that none of
        // the pointing angles above can reach.
        EXPECT_EQ(note->viewRenderer->shapeParam0 < -360.f, !s.direction);
        note->RecoverSelf();
    }
}

TEST_F(NotesTest, NextNoteArrowOnlyForANearDifferentPlaceWithinOneBeat) {
    struct Case {
        const char* name;
        float nextAfter;
        Vector3 next;
        bool arrowHint;
        bool indicate;
        bool arrow;
    };
    // The first row meets every condition and each later row breaks just one. The limit of one
    // beat is exclusive: 0.5 s at 120 bpm shows no arrow. A next note only 0.05 away on each axis
    // counts as the same place.
    const std::vector<Case> cases = {
        {"half a beat to the right", 0.25f, {1.f, 0.f, 0.f}, true, true, true},
        {"one beat later", 0.5f, {1.f, 0.f, 0.f}, true, true, false},
        {"same place", 0.25f, {0.05f, 0.05f, 0.f}, true, true, false},
        {"setting off", 0.25f, {1.f, 0.f, 0.f}, false, true, false},
        {"grid mode", 0.25f, {1.f, 0.f, 0.f}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoteBehaviour::SetIsIndicateNextNote(c.indicate);
        const bool hint = c.arrowHint;
        // Captured by value, because the function stays in the shared services after this pass of
        // the loop has ended. Settings other than the arrow hint keep their fallback.
        PlayServices::Current().boolSetting = [hint](const std::string& name, bool fallback) {
            return name == "ArrowHint" ? hint : fallback;
        };
        auto next = std::make_shared<NoteAgent_Normal>(NormalNoteData(10.f + c.nextAfter, c.next.x, c.next.y), normal,
                                                       nullptr, 1, false);
        NoteBehaviour* note = SpawnNormal(10.f, {}, next);  // 120 bpm: a beat is 0.5 s
        EXPECT_EQ(note->indicadeTransform->gameObject()->activeSelf(), c.arrow);
        EXPECT_EQ(note->centerIndicater->activeSelf(), !c.arrow);
        if (c.arrow) {
            EXPECT_FLOAT_EQ(note->viewRenderer->shapeParam0, 0.f);  // pointing right
        }
        note->RecoverSelf();
    }
}

TEST_F(NotesTest, CountDownNumberReachesTheRendererFromTwoUp) {
    // A number of 1 arrives at the renderer as 0, so a single last note shows no count.
    for (auto [number, drawn] : std::vector<std::pair<int, float>>{{3, 3.f}, {2, 2.f}, {1, 0.f}}) {
        NoteBehaviour* note = SpawnNormal(10.f, {1.f, 0.f, 0.f}, nullptr, number);
        EXPECT_FLOAT_EQ(note->viewRenderer->shapeParam1, drawn) << number;
        note->RecoverSelf();
    }
}

TEST_F(NotesTest, TheNoteAfterOneThatIsDoneTakesTheNextNoteLook) {
    // Spawned already: marked when the note before it leaves.
    auto second = std::make_shared<NoteAgent_Normal>(NormalNoteData(10.5f, 1.f, 0.f), normal, nullptr, 1, false);
    agents.push_back(second);
    NoteBehaviour* first = SpawnNormal(10.f, {-1.f, 0.f, 0.f}, second);
    NoteBehaviour* next = dynamic_cast<NoteBehaviour*>(second->Spawn());
    // While the first note is still in play the second keeps its normal look; the change has to
    // come from the first one leaving.
    EXPECT_EQ(next->viewRenderer->color, next->normalMaterial.color);
    RiderAt({-1.f, 0.f, 0.f});
    Frame(9.5f);
    Frame(10.02f);
    EXPECT_FALSE(InPlay(first));
    EXPECT_EQ(next->viewRenderer->color, next->nextHintMaterial.color);

    // Not spawned yet: marked right after it spawns.
    auto later = std::make_shared<NoteAgent_Normal>(NormalNoteData(12.f, 1.f, 0.f), normal, nullptr, 1, false);
    agents.push_back(later);
    NoteBehaviour* before = SpawnNormal(11.f, {-1.f, 0.f, 0.f}, later);
    // Recovered by hand, without a hit: leaving play is enough to pass the mark on. The next agent
    // has no note yet, so it keeps the mark as a flag until its spawn.
    before->RecoverSelf();
    EXPECT_TRUE(later->isMarkNextNoteRightAfterSpawn);
    auto* marked = dynamic_cast<NoteBehaviour*>(later->Spawn());
    EXPECT_EQ(marked->viewRenderer->color, marked->nextHintMaterial.color);
}

// ---- Showing, approach and misses ----------------------------------------------------------------------------

TEST_F(NotesTest, ApproachFollowsTheEasingFromTwentyFiveUnitsDeep) {
    struct Case {
        float ahead;
        bool shown;
        float depth;
    };
    const float zOffset = 0.35f;
    // Depth is the offset plus 25 times the eased share of the 1.25 s show time that is left. At
    // 0.625 s ahead that share is a half, so the depth is 0.35 + 25 × sin(45°), about 18.03. Past
    // the beat the curve is mirrored: 0.2 s late is a share of 0.16 and gives about -5.87.
    const std::vector<Case> cases = {
        {1.3f, false, 0.f},
        {1.25f, true, zOffset + 25.f},
        {0.625f, true, zOffset + 25.f * std::sin(0.5f * kPi / 2.f)},
        {0.f, true, zOffset},
        {-0.2f, true, zOffset - 25.f * std::sin(0.16f * kPi / 2.f)},
    };
    NoteBehaviour* note = SpawnNormal(10.f, {1.f, -1.f, 0.f});
    // Kept in the opposite corner, since a hit in the late frame would take the note away before
    // its depth is read.
    RiderAt({-1.f, 1.f, 0.f});
    for (const auto& c : cases) {
        Frame(10.f - c.ahead);
        EXPECT_EQ(note->viewRoot->activeSelf(), c.shown) << c.ahead;
        // A hidden note's position is not part of the contract checked here.
        if (!c.shown) continue;
        const Vector3 p = note->transform()->position();
        EXPECT_NEAR(p.z, c.depth, 1e-3f) << c.ahead;
        EXPECT_FLOAT_EQ(p.x, 1.f);
        EXPECT_FLOAT_EQ(p.y, -1.f);
    }
    MainGamePlayData::isGameReady = false;  // not ready: hidden, wherever the clock is
    Frame(10.f);
    EXPECT_FALSE(note->viewRoot->activeSelf());
}

TEST_F(NotesTest, ASheetShowTimeOfZeroFallsBackToTheUsualOne) {
    play.note_minShowTime = 0.f;
    NoteBehaviour* note = SpawnNormal(10.f, {});
    EXPECT_FLOAT_EQ(note->GetMinShowTime(), 1.25f);
    EXPECT_FLOAT_EQ(note->GetFar(), 20.f);
    RiderAt({1.f, 1.f, 0.f});
    // Exactly 1.25 s before the beat, the first moment at which the note is due: 20 × 1.25 + 0.35
    // = 25.35 deep.
    Frame(8.75f);
    EXPECT_TRUE(note->viewRoot->activeSelf());
    EXPECT_NEAR(note->transform()->position().z, 25.35f, 1e-3f);
}

TEST_F(NotesTest, MissesCostOnlyWhenTheNoteCausesThem) {
    auto* level = world.CreateGameObject("level")->AddComponent<LevelManager>();
    auto* missFx = world.CreateGameObject("miss")->AddComponent<engine::ParticleSystem>();
    level->missParticle = engine::Ref<engine::ParticleSystem>(missFx);
    // Set on the template before anything is spawned, so that the copies report to this level.
    normal->levelManager = level;
    RiderAt({5.f, 5.f, 0.f});

    NoteBehaviour* missed = SpawnNormal(10.f, {});
    // Tutorial use makes GetIsCauseMissing false, so this note leaves at the same time as the
    // other but costs nothing.
    NoteBehaviour* tutorial = SpawnNormal(10.f, {}, nullptr, 1, true);
    Frame(9.5f);
    // 0.45 s past the beat, just over the 0.4 s time-out, so both notes leave in this frame.
    Frame(10.45f);
    EXPECT_FALSE(InPlay(missed));
    EXPECT_FALSE(InPlay(tutorial));
    EXPECT_EQ(play.missCount, 1);  // the tutorial note passed without a miss
    EXPECT_EQ(play.heartCount, 3);
    EXPECT_EQ(missFx->playCount(), 1);
}

TEST_F(NotesTest, HitsScoreCountFeedBackAndReturnToThePool) {
    auto* level = world.CreateGameObject("level")->AddComponent<LevelManager>();
    auto* perfectFx = world.CreateGameObject("perfect")->AddComponent<engine::ParticleSystem>();
    level->onBeatParticle_Perfect = engine::Ref<engine::ParticleSystem>(perfectFx);
    normal->levelManager = level;
    soda->levelManager = level;
    int missions = 0;
    PlayServices::Current().addTutorialMissionValue = [&missions] { ++missions; };

    NoteBehaviour* note = SpawnNormal(10.f, {1.f, 0.f, 0.f});
    RiderAt({1.f, 0.f, 0.f});
    Frame(9.5f);
    // The first frame inside the window, hence a Perfect hit, which plays the perfect effect at
    // the note's place.
    Frame(10.02f);
    EXPECT_FALSE(InPlay(note));
    EXPECT_EQ(play.hitCount, 1);
    EXPECT_EQ(play.comboCount, 1);
    EXPECT_GT(play.score, 0.f);
    EXPECT_EQ(missions, 1);
    EXPECT_EQ(perfectFx->playCount(), 1);
    EXPECT_EQ(perfectFx->transform()->position().x, 1.f);

    // A soda note adds a coin; a note that does not count adds score but no combo or hit.
    NoteBehaviourBase* coin = NoteAgent(11.f, {0.f, 1.f, 0.f}, soda, false).Spawn();
    RiderAt({0.f, 1.f, 0.f});
    Frame(10.5f);
    Frame(11.02f);
    EXPECT_FALSE(InPlay(coin));
    EXPECT_EQ(play.accumlateCurrencyAmount, 1);
    // The coin counts as a hit as well, so the total goes from 1 to 2.
    EXPECT_EQ(play.hitCount, 2);

    const float scoreBefore = play.score;
    NoteBehaviour* uncounted = SpawnNormal(12.f, {0.f, 1.f, 0.f});
    // Cleared on this one note after its spawn; the template keeps counting for the others.
    uncounted->isCountHit = false;
    Frame(11.5f);
    Frame(12.02f);
    EXPECT_FALSE(InPlay(uncounted));
    EXPECT_EQ(play.hitCount, 2);
    EXPECT_EQ(play.comboCount, 2);
    EXPECT_GT(play.score, scoreBefore);
}

TEST_F(NotesTest, SodaPlacesGoRoundTheCircleFromStraightUp) {
    for (int i = 0; i < 12; ++i) {
        // The expected angle is worked out in degrees, apart from the radian fields under test.
        const float a = (90.f + 30.f * static_cast<float>(i)) * kPi / 180.f;
        const Vector3 p = soda->GetDestinationPosByIndex(i);
        EXPECT_NEAR(p.x, std::cos(a), 1e-5f) << i;
        EXPECT_NEAR(p.y, std::sin(a), 1e-5f) << i;
        EXPECT_EQ(p.z, 0.f);
    }
    auto* note = dynamic_cast<NoteBehaviour_Soda*>(NoteAgent(5.f, {}, soda, false).Spawn());
    // The overload that takes an index works out the place itself and replaces the one from the
    // spawn: three steps of 30 degrees from the top end at 180 degrees, which is x = -1.
    note->Init(5.f, 3);
    EXPECT_NEAR(note->destinationPos.x, -1.f, 1e-5f);
    EXPECT_NEAR(note->destinationPos.y, 0.f, 1e-5f);
}

TEST_F(NotesTest, ClearingReturnsEverySpawnedNoteAndSkipsGoneOnes) {
    NoteBehaviour* a = SpawnNormal(10.f, {});
    NoteBehaviour* b = SpawnNormal(11.f, {});
    NoteBehaviour_Tap* t = SpawnTap(12.f);
    // Destroyed directly and not recovered, so the spawn list still has an entry whose object is
    // gone when the clearing reaches it.
    world.DestroyImmediate(b->gameObject());
    NoteAgent::ClearAllNoteBehaviourBase();
    EXPECT_TRUE(NoteAgent::AllNoteBehaviourBase.empty());
    EXPECT_FALSE(InPlay(a));
    EXPECT_FALSE(InPlay(t));
    EXPECT_TRUE(NoteBehaviour_Tap::allTapBehaviours.empty());

    // The pool taking everything back at once (the end of a play) leaves no tap note to hit.
    SpawnTap(13.f);
    // This way back skips OnRecovery, so it is OnDisable that has to take the note off the tap
    // list.
    ZelkorGames::ObjectPoolManager::GetObjectPool(tap, 3)->RecoveryAll();
    EXPECT_TRUE(NoteBehaviour_Tap::allTapBehaviours.empty());
    // Set right on the beat, so a note left in the list would be hit and the check below would
    // fail.
    play.gameTimeCounter = 13.f;
    EXPECT_FALSE(NoteBehaviour_Tap::Tap());
}

// ---- Taps ------------------------------------------------------------------------------------------------

TEST_F(NotesTest, TapsHitTheNearestTapNoteEarlyOrLate) {
    struct Case {
        const char* name;
        float stepAt;  // a frame of the note before the tap (NaN: none)
        float tapAt;
        bool hit;
        NoteRating rating;
    };
    // A tap before the note has had a frame in its window still gets the perfect frame. A frame at
    // 9.65 uses it up, and later taps are rated by distance: 9.7 is 0.3 s early and OK, 9.9 is 0.1
    // s early and Good. At 9.5 the tap is 0.5 s early, outside the 0.4 s window, and leaves the
    // note in play.
    const std::vector<Case> cases = {
        {"first frame of the window, before the note's own step", NAN, 9.6f, true, NoteRating::Perfect},
        {"0.3 s early in a later frame", 9.65f, 9.7f, true, NoteRating::OK},
        {"0.1 s early in a later frame", 9.65f, 9.9f, true, NoteRating::Good},
        {"0.15 s late in a later frame", 9.65f, 10.15f, true, NoteRating::Good},
        {"0.5 s early", 9.f, 9.5f, false, NoteRating::Perfect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the cached play data, so each row looks it up again.
        NoteBehaviour_Tap::ClearList();
        const int before = play.ratingCounts[static_cast<int>(c.rating)];
        NoteBehaviour_Tap* note = SpawnTap(10.f);
        if (!std::isnan(c.stepAt)) Frame(c.stepAt);
        // Moves the clock without running a frame, so the tap is judged before the note takes its
        // own step.
        play.gameTimeCounter = c.tapAt;
        EXPECT_EQ(NoteBehaviour_Tap::Tap(), c.hit);
        EXPECT_EQ(InPlay(note), !c.hit);
        if (c.hit) {
            EXPECT_EQ(play.ratingCounts[static_cast<int>(c.rating)] - before, 1);
        }
        // A hit has already returned the note; an unhit one goes back by hand, so the list has to
        // be empty either way.
        if (!c.hit) note->RecoverSelf();
        EXPECT_TRUE(NoteBehaviour_Tap::allTapBehaviours.empty());
    }
    EXPECT_FALSE(NoteBehaviour_Tap::Tap());  // none in play
}

TEST_F(NotesTest, OfTwoTapNotesAtEqualDistanceTheEarlierInTheListIsHit) {
    // Spawned first although its beat is the later one, so list order and beat order disagree.
    // Both beats are 0.25 s from the clock, and the place in the list decides.
    NoteBehaviour_Tap* later = SpawnTap(10.25f);
    NoteBehaviour_Tap* earlier = SpawnTap(9.75f);
    play.gameTimeCounter = 10.f;
    EXPECT_TRUE(NoteBehaviour_Tap::Tap());
    EXPECT_FALSE(InPlay(later));
    EXPECT_TRUE(InPlay(earlier));
    EXPECT_EQ(NoteBehaviour_Tap::allTapBehaviours, (std::vector<NoteBehaviour_Tap*>{earlier}));
}

TEST_F(NotesTest, APassingTapNoteShakesAroundItsPlaceAtTheRider) {
    // A fixed seed makes the random shake the same on each run.
    NoteBehaviour_Tap::SeedRandom(7);
    NoteBehaviour_Tap* note = SpawnTap(10.f);
    Frame(9.f);
    EXPECT_GT(note->transform()->position().z, 0.f);
    Frame(10.3f);
    const Vector3 p = note->transform()->position();
    EXPECT_EQ(p.z, 0.f);
    // The shake is a point in the unit disc times a strength of at most 1, so shakeOffset is the
    // furthest it can go. At 0.3 s past the beat the strength is about 0.62, which keeps the note
    // within about 0.31.
    EXPECT_LE(std::hypot(p.x, p.y), note->shakeOffset + 1e-6f);
    EXPECT_EQ(note->transform()->rotation(), engine::Quaternion::Identity());
}

// ---- The play's pauses ---------------------------------------------------------------------------------------

TEST_F(NotesTest, NothingIsJudgedWhilePaused) {
    testing_support::FakeGamePlayData data;
    auto* go = world.CreateGameObject("app");
    // Kept inactive until the play data is in place, so that the controller does not start up
    // without it.
    go->SetActive(false);
    auto* app = go->AddComponent<ZelkorGames::GameSystem::ApplicationController>();
    app->gamePlayDatas = {&data};
    go->SetActive(true);
    auto* controller = app->gamePlayController();
    ASSERT_NE(controller, nullptr);

    NoteBehaviour* note = SpawnNormal(10.f, {1.f, 0.f, 0.f});
    NoteBehaviour_Tap* tapNote = SpawnTap(10.f);
    RiderAt({-1.f, 0.f, 0.f});
    Frame(9.5f);
    controller->EnterPause();
    // On the tap note's beat, so nothing but the pause can refuse the tap.
    play.gameTimeCounter = 10.f;
    EXPECT_FALSE(NoteBehaviour_Tap::Tap());
    // 0.6 s past both beats, beyond the 0.4 s time-out: without the pause both notes would be
    // missed here.
    Frame(10.6f);
    EXPECT_TRUE(InPlay(note));
    EXPECT_TRUE(InPlay(tapNote));
    EXPECT_EQ(play.missCount, 0);

    controller->ResumePause();
    // The same clock as before, now with the play running: the judgement was only held back, and
    // both misses come in one frame.
    Frame(10.6f);
    EXPECT_FALSE(InPlay(note));
    EXPECT_FALSE(InPlay(tapNote));
    // Invincibility spares the heart but not the count, so two misses are counted and one heart is
    // lost.
    EXPECT_EQ(play.missCount, 2);
    EXPECT_EQ(play.heartCount, 3);  // the second miss fell in the invincibility
}

}  // namespace
