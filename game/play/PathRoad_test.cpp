#include "game/play/PathRoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/play/PlayScene.h"
#include "game/testing/PlayNotesScene.h"

using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDown = 4.712389f;  // 3π/2: straight down

class PathRoadTest : public ::testing::Test, protected testing_support::PlayNotesScene {
protected:
    void SetUp() override {
        Player::SetIsFirstTime(false);
        play.note_minShowTime = 1.f;  // 25 units of depth per second
    }
    PathRoad* Take() {
        return ZelkorGames::ObjectPoolManager::GetObject<PathRoad>(road, Vector3::Zero(), engine::Quaternion::Identity(),
                                                                   nullptr);
    }
    static std::vector<PathNoteData> Nodes(std::vector<std::pair<float, float>> timesAndAngles) {
        std::vector<PathNoteData> nodes;
        for (auto [t, a] : timesAndAngles) nodes.push_back({t, a, PathStat::Middle});
        if (!nodes.empty()) {
            nodes.front().notePathStat = PathStat::Start;
            nodes.back().notePathStat = PathStat::End;
        }
        return nodes;
    }
    static float Radius(Vector3 p) { return std::hypot(p.x, p.y); }
};

TEST_F(PathRoadTest, RoadNotesEveryTenthOfASecondThenTheClosingNote) {
    struct Case {
        const char* name;
        std::vector<PathNoteData> nodes;
        std::vector<float> beats;
    };
    std::vector<PathNoteData> unsorted = Nodes({{0.f, kDown}, {0.5f, kDown}, {1.f, kDown}});
    std::swap(unsorted.front(), unsorted.back());
    const std::vector<Case> cases = {
        {"straight, 1 s", Nodes({{0.f, kDown}, {1.f, kDown}}),
         {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.f}},
        {"nodes in any order", unsorted, {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.f}},
        {"spanning 0.35 s", Nodes({{0.f, kDown}, {0.35f, kDown}}), {0.f, 0.1f, 0.2f, 0.3f, 0.35f}},
        {"starting at 5 s", Nodes({{5.f, 1.f}, {5.2f, 1.5f}}), {5.f, 5.1f, 5.2f}},
        {"one node", Nodes({{2.f, kDown}}), {2.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathRoad* r = Take();
        const auto agents = r->Init(c.nodes);
        ASSERT_EQ(agents.size(), c.beats.size());
        for (std::size_t i = 0; i < agents.size(); ++i) {
            EXPECT_NEAR(agents[i]->beatTime, c.beats[i], 1e-5f) << i;
            EXPECT_EQ(agents[i]->isFirst, i == 0) << i;
            EXPECT_EQ(agents[i]->isLast, i + 1 == agents.size()) << i;
            EXPECT_EQ(agents[i]->parentPathRoad.get(), r);
            EXPECT_EQ(agents[i]->destinationPos.z, 0.f);
            EXPECT_NEAR(Radius(agents[i]->destinationPos), 5.f, 1e-4f) << i;
        }
        EXPECT_TRUE(std::is_sorted(r->noteDatas.begin(), r->noteDatas.end(),
                                   [](auto& a, auto& b) { return a.beatTime < b.beatTime; }));
        EXPECT_FLOAT_EQ(r->firstNote().beatTime, c.beats.front());
        r->RecoverSelf();
    }
}

TEST_F(PathRoadTest, NodesWithEqualTimesKeepTheirOrder) {
    PathRoad* r = Take();
    r->Init({{1.f, 0.5f, PathStat::End}, {0.f, 0.1f, PathStat::Start}, {0.f, 0.2f, PathStat::Middle}});
    ASSERT_EQ(r->noteDatas.size(), 3u);
    EXPECT_FLOAT_EQ(r->noteDatas[0].path_angle, 0.1f);
    EXPECT_FLOAT_EQ(r->noteDatas[1].path_angle, 0.2f);
    EXPECT_FLOAT_EQ(r->noteDatas[2].path_angle, 0.5f);
}

TEST_F(PathRoadTest, SmoothingStepsFollowTheAngleBetweenTheNodes) {
    struct Case {
        const char* name;
        Vector3 p, q;
        int steps;
    };
    const float diag = 5.f * std::cos(kPi / 4.f);
    const std::vector<Case> cases = {
        {"straight road, depths 0 and 25", {0.f, -5.f, 0.f}, {0.f, -5.f, 25.f}, 8},
        {"a 45° turn over 25 of depth: acos 0.1387 is 82°", {5.f, 0.f, 0.f}, {diag, diag, 25.f}, 9},
        {"a 45° turn at one depth", {5.f, 0.f, 0.f}, {diag, diag, 0.f}, 5},
        {"half a turn", {3.f, 4.f, 0.f}, {-3.f, -4.f, 0.f}, 18},
        {"the same point", {3.f, 4.f, 0.f}, {3.f, 4.f, 0.f}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PathRoad::SmoothingSteps(c.p, c.q), c.steps) << c.name;

    // Directions equal or opposite, all round the circle: rounding never takes acos past ±1 (where it has no
    // value), so equal directions give no point in between and opposite ones a half turn.
    for (int i = 0; i < 3600; ++i) {
        const float a = static_cast<float>(i) * 2.f * kPi / 3600.f;
        const Vector3 p{5.f * std::cos(a), 5.f * std::sin(a), 0.f};
        const int same = PathRoad::SmoothingSteps(p, p);
        EXPECT_TRUE(same == 0 || same == 1) << a << ": " << same;
        EXPECT_EQ(PathRoad::SmoothingSteps(p, -p), 18) << a;
        EXPECT_EQ(PathRoad::Smooth({p, p}).size(), 2u) << a;
    }
}

TEST_F(PathRoadTest, SmoothedLineKeepsToTheTubeBetweenItsNodes) {
    // A 45° turn from depth 0 to 25: eight points in between, not the four the turn alone would give.
    PathRoad* r = Take();
    r->Init(Nodes({{0.f, 0.f}, {1.f, kPi / 4.f}}));
    const auto& line = r->linePositionCache;
    ASSERT_EQ(line.size(), 10u);
    float lastAngle = -1.f, lastDepth = -1.f;
    for (const Vector3& p : line) {
        EXPECT_NEAR(Radius(p), 5.f, 1e-4f);
        const float angle = std::atan2(p.y, p.x);
        EXPECT_GT(angle, lastAngle - 1e-6f);
        EXPECT_GT(p.z, lastDepth);
        lastAngle = angle;
        lastDepth = p.z;
    }
    EXPECT_NEAR(line.back().z, 25.f, 1e-4f);
    EXPECT_NEAR(std::atan2(line[5].y, line[5].x), 5.f * kPi / 4.f / 9.f, 1e-4f);

    // A straight road: every point at (0, -5), depths in between.
    r->Init(Nodes({{0.f, kDown}, {1.f, kDown}}));
    ASSERT_EQ(r->linePositionCache.size(), 9u);
    for (const Vector3& p : r->linePositionCache) {
        EXPECT_NEAR(p.x, 0.f, 1e-4f);
        EXPECT_NEAR(p.y, -5.f, 1e-4f);
    }
    // Half a turn keeps the radius through its 17 points in between.
    for (const Vector3& p : PathRoad::Smooth({{3.f, 4.f, 0.f}, {-3.f, -4.f, 0.f}})) EXPECT_NEAR(Radius(p), 5.f, 1e-4f);
    EXPECT_EQ(PathRoad::Smooth({{3.f, 4.f, 0.f}, {-3.f, -4.f, 0.f}}).size(), 19u);
}

TEST_F(PathRoadTest, LinePointsAtADepth) {
    const std::vector<Vector3> line = {{0.f, 0.f, 0.f}, {2.f, 0.f, 10.f}, {2.f, 4.f, 10.f}, {2.f, 4.f, 20.f}};
    struct Case {
        float z;
        bool found;
        Vector3 point;
    };
    const std::vector<Case> cases = {
        {-5.f, true, {0.f, 0.f, 0.f}},  {5.f, true, {1.f, 0.f, 5.f}},   {10.f, true, {2.f, 4.f, 10.f}},
        {15.f, true, {2.f, 4.f, 15.f}}, {20.f, false, {}},              {25.f, false, {}},
    };
    for (const auto& c : cases) {
        const auto p = PathRoad::LinePointAtDepth(line, c.z);
        ASSERT_EQ(p.has_value(), c.found) << c.z;
        if (c.found) {
            EXPECT_EQ(*p, c.point) << c.z;
        }
    }
    EXPECT_FALSE(PathRoad::LinePointAtDepth({}, 0.f));
}

TEST_F(PathRoadTest, ShownWithinItsShowTimeGrowingOutOfTheAxisAndGoneASecondAfterItsEnd) {
    PathRoad* r = Take();
    r->stretchXYCurve = [](float w) { return 0.5f + 0.5f * w; };
    r->Init(Nodes({{10.f, kDown}, {11.f, kDown}}));
    const float show = 25.f * r->minShowTime;  // 37.5
    Frame(8.f);
    EXPECT_FALSE(r->viewRoot->activeSelf());

    Frame(10.f - r->minShowTime);  // the first node exactly at the show distance
    EXPECT_TRUE(r->viewRoot->activeSelf());
    EXPECT_NEAR(r->transform()->position().z, show, 1e-4f);
    const auto& drawn = r->linePositions();
    EXPECT_NEAR(drawn.front().y, -2.5f, 1e-4f);  // stretchXYCurve(0) of its width
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].x, 0.f);
        EXPECT_EQ(drawn[i].y, 0.f);  // beyond the show distance: on the axis
        EXPECT_EQ(drawn[i].z, r->linePositionCache[i].z);
    }

    Frame(9.5f);  // depth 12.5: the first point two thirds in, the last at the show distance
    EXPECT_NEAR(drawn.front().y, -5.f * (0.5f + 0.5f * (1.f - 12.5f / show)), 1e-4f);
    EXPECT_NEAR(drawn.back().y, -2.5f, 1e-4f);
    Frame(10.6f);  // passed the rider: full width
    EXPECT_NEAR(drawn.front().y, -5.f, 1e-4f);

    Frame(12.f);
    EXPECT_TRUE(InPlay(r));
    Frame(12.01f);
    EXPECT_FALSE(InPlay(r));
}

TEST_F(PathRoadTest, TheRoadAtTheRidersDepth) {
    PathRoad* r = Take();
    r->Init(Nodes({{10.f, 0.f}, {11.f, kPi / 2.f}}));
    Frame(9.f);  // not there yet: the first point
    Vector3 p = r->GetCurrentCurvePos();
    EXPECT_NEAR(p.x, r->linePositions().front().x, 1e-5f);
    EXPECT_NEAR(p.y, r->linePositions().front().y, 1e-5f);
    EXPECT_EQ(p.z, 0.f);

    Frame(10.5f);  // halfway: a quarter turn's half, at about full width
    p = r->GetCurrentCurvePos();
    EXPECT_EQ(p.z, 0.f);
    EXPECT_NEAR(std::atan2(p.y, p.x), kPi / 4.f, 0.02f);
    EXPECT_NEAR(Radius(p), 5.f, 0.2f);

    Frame(11.5f);  // passed: the last point as drawn
    EXPECT_EQ(r->GetCurrentCurvePos(), r->linePositions().back());

    r->Init({});
    EXPECT_EQ(r->GetCurrentCurvePos(), Vector3::Zero());
}

TEST_F(PathRoadTest, TheRibbonMeshIsBuiltAtInitAndOnlyMovedAfterwards) {
    PathRoad* a = Take();
    PathRoad* b = Take();
    a->Init(Nodes({{10.f, kDown}, {11.f, kDown}}));
    b->Init(Nodes({{10.f, 0.f}, {10.5f, 1.f}, {11.f, 0.f}}));
    auto mesh = a->lineRenderer->customMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh, b->lineRenderer->customMesh);
    const std::size_t n = a->linePositionCache.size();
    EXPECT_EQ(mesh->vertices.size(), 2 * n);
    EXPECT_EQ(mesh->indices.size(), 6 * (n - 1));
    // At full width the two edges lie ribbonHalfWidth to each side across the tube (along x at the bottom).
    EXPECT_NEAR(mesh->vertices[0].x, -a->ribbonHalfWidth, 1e-4f);
    EXPECT_NEAR(mesh->vertices[1].x, a->ribbonHalfWidth, 1e-4f);
    EXPECT_NEAR(mesh->vertices[0].y, -5.f, 1e-4f);

    Frame(9.f);
    const auto* vertices = mesh->vertices.data();
    const auto version = mesh->version;
    Frame(9.f);  // the clock stood still: nothing to redo
    EXPECT_EQ(mesh->version, version);
    Frame(9.1f);
    EXPECT_GT(mesh->version, version);
    EXPECT_EQ(mesh->vertices.data(), vertices);
    EXPECT_EQ(a->lineRenderer->customMesh, mesh);

    // In a run no renderer draws, the road moves on and its mesh is left alone.
    const std::vector<Vector3> drawn = mesh->vertices;
    const auto drawnVersion = mesh->version;
    engine::Mesh::SetPicturesDrawn(false);
    Frame(10.2f);
    engine::Mesh::SetPicturesDrawn(true);
    EXPECT_EQ(mesh->version, drawnVersion);
    EXPECT_EQ(mesh->vertices, drawn);
    Frame(10.3f);
    EXPECT_GT(mesh->version, drawnVersion);
}

TEST_F(PathRoadTest, RoadNotesRideTheRoadAndTheTutorialTakesItsNotesAtOnce) {
    PathRoad* r = Take();
    const auto agents = r->Init(Nodes({{10.f, kDown}, {11.f, kDown}}));
    auto* first = dynamic_cast<NoteBehaviour_Path*>(agents.front()->Spawn());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->vfxStart->activeSelf());
    EXPECT_FALSE(first->vfxEnd->activeSelf());
    EXPECT_EQ(first->parentPathRoad.get(), r);
    RiderAt({0.f, -1.f, 0.f});
    Frame(9.5f);
    Frame(10.02f);
    EXPECT_FALSE(InPlay(first));
    EXPECT_EQ(play.hitCount, 1);
    EXPECT_EQ(play.ratingCounts[static_cast<int>(NoteRating::Perfect)], 1);
    EXPECT_EQ(player->hittingPathRoad.get(), r);
    EXPECT_FALSE(first->vfxStart->activeSelf());  // back in the pool with its effects off

    PathRoad* tutorial = Take();
    const auto notes = tutorial->Init_ForTutorial(Nodes({{20.f, kDown}, {20.35f, kDown}}));
    ASSERT_EQ(notes.size(), 5u);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_TRUE(notes[i]->isTutorialUse);
        EXPECT_EQ(notes[i]->parentPathRoad.get(), tutorial);
        EXPECT_EQ(notes[i]->vfxStart->activeSelf(), i == 0);
        EXPECT_EQ(notes[i]->isEnd, i + 1 == notes.size());
    }
    EXPECT_TRUE(tutorial->isForTutorial);
    MainGamePlayData::isGameReady = false;  // a tutorial road goes when the play is not ready
    Frame(10.5f);
    EXPECT_FALSE(InPlay(tutorial));
    EXPECT_TRUE(InPlay(r));
}

}  // namespace

// The roads of a sheet wait switched off until shortly before they show, and then show and go at the very
// frames they would have had they been on all along.
TEST_F(PathRoadTest, RoadsOfASheetWaitSwitchedOffUntilShortlyBeforeTheyShow) {
    GameSheet sheet;
    for (float t0 : {2.f, 30.f, 60.f})
        for (const PathNoteData& node : Nodes({{t0, kDown}, {t0 + 1.f, kDown}})) sheet.pathNoteDatas.push_back(node);
    std::vector<std::shared_ptr<NoteAgent>> agents;
    play.gameTimeCounter = -3.f;
    PlayScene::BuildNoteAgents(play, sheet, 120.f, agents);
    std::vector<PathRoad*> roads;
    for (const auto& a : agents)
        if (auto* p = dynamic_cast<NoteAgent_Path*>(a.get()); p && p->isFirst) roads.push_back(p->parentPathRoad.get());
    ASSERT_EQ(roads.size(), 3u);

    struct Step {
        float clock;
        std::vector<bool> on;     // switched on (taking part in frames)
        std::vector<bool> shown;  // its ribbon in view
    };
    const float show = roads[0]->minShowTime;
    const Step steps[] = {
        {-3.f, {false, false, false}, {false, false, false}},
        {-0.3f, {true, false, false}, {false, false, false}},  // 2 - 1.5 show - 1 note lead - 0.5
        {2.f - show, {true, false, false}, {true, false, false}},
        {26.f, {false, false, false}, {false, false, false}},   // the first went a second after its end
        {30.f - show - 1.f, {false, true, false}, {false, false, false}},
        {30.f - show, {false, true, false}, {false, true, false}},
        {59.f, {false, false, true}, {false, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clock);
        play.gameTimeCounter = step.clock;
        PlayScene::ShowRoadsDue(play);
        Frame(step.clock);
        Frame(step.clock);  // a road switched on this frame starts on the next
        for (std::size_t i = 0; i < roads.size(); ++i) {
            EXPECT_EQ(roads[i]->isActiveAndEnabled(), step.on[i]) << i;
            EXPECT_EQ(roads[i]->viewRoot->activeInHierarchy(), step.shown[i]) << i;
        }
    }
}
