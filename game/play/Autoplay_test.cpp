/*
 * Lets Autoplay play whole sheets through AutoplayRun and judges it by the play's own counters. A
 * sheet, parsed from the assets or built by hand, goes through Play, which starts the run, drives
 * it to the end and returns an Outcome. DragFor is also tested alone, frame by frame. The
 * remaining tests wrap the autoplay in a Recorder to look at the touches themselves: whether they
 * repeat for a seed, stop during a pause and end with a lifted finger.
 */
#include "game/play/Autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sheets/AlgorithmPathData.h"
#include "game/sheets/CSVGameSheetGenerator.h"
#include "game/testing/AutoplayRun.h"

using engine::Vector2;
using engine::Vector3;
using testing_support::AutoplayRun;

namespace {

const std::string kSheets = std::string(TUNEWAY_SOURCE_ASSETS) + "/songs/SongData/Android_Datas/1.0.24/";

// A file that can't be opened gives an empty string, so the failure only shows in whatever parses
// the result.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A built-in sheet as the song loading reads it.
GameSheet LoadSheet(const std::string& fileName, bool indicateNextNote, float& bpm) {
    const auto config = nlohmann::json::parse(ReadFile(std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/SongSaveDataManager.json"));
    std::string difficulty = "Easy";
    if (fileName.find("_Normal@") != std::string::npos) difficulty = "Normal";
    if (fileName.find("_Hard@") != std::string::npos) difficulty = "Hard";
    AlgorithmPathData pattern;
    pattern.FromJson(config.at("fields").at("algorithmPathData" + difficulty));
    GameSheet sheet;
    CSVGameSheetGenerator().ParseCsv(sheet, pattern, ReadFile(kSheets + fileName), fileName, indicateNextNote);
    bpm = CSVGameSheetGenerator::BpmFromFileName(fileName);
    return sheet;
}

std::vector<std::string> BuiltInSheets() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(kSheets))
        if (e.path().extension() == ".csv") out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the runs and their traces come in the
    // same order everywhere.
    std::sort(out.begin(), out.end());
    return out;
}

// Filled by position from brace lists in two places, so a field added or moved here must be moved
// there too.
struct Outcome {
    int counted = 0;
    int perfects = 0;
    int rated = 0;
    int misses = 0;
    int score = 0;
    int hearts = 0;
};

Outcome Play(AutoplayRun& run, const GameSheet& sheet, float bpm, Autoplay::Settings settings) {
    run.Start(sheet, bpm);
    Autoplay autoplay(run.play, *run.player, settings);
    // The run must step by the autoplay's own frameStep, because each drag is computed to land the
    // rider after exactly that much smoothing.
    run.PlayThrough(autoplay, settings.frameStep);
    return {run.play.fullComboCount, run.Perfects(), run.Rated(), run.play.missCount, run.play.GetScore(),
            run.play.heartCount};
}

}  // namespace

// The finger movement lands the rider on its place in one frame whenever the steering range allows it.
TEST(AutoplaySteering, DragForLandsTheRiderOnThePlaceThroughTheRealSteering) {
    struct Case {
        Vector3 from, desired;
        float dt;
        int frames;  // frames the rider needs
    };
    // A frame closes only a share of the gap, about 0.6 at 60 frames a second, so the aim lies at
    // from + gap / 0.6. For 0.8 that is 1.33, still inside the range, and one frame does it.
    const Case cases[] = {
        {{0, 0, 0}, {0.8f, -0.8f, 0}, 1.f / 60.f, 1},
        {{0, 0, 0}, {1, 1, 0}, 1.f / 60.f, 2},    // the aim point (1.67) would leave the range: two frames
        {{-1, 0, 0}, {1, 0, 0}, 1.f / 60.f, 2},
        {{-1, -1, 0}, {1, 1, 0}, 1.f / 30.f, 1},  // 84 % a frame at 30 frames a second
        {{0, -5, 0}, {0, 1, 0}, 1.f / 60.f, 3},   // just off a road, far outside the range
        {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, 1.f / 60.f, 0},
    };
    for (const auto& c : cases) {
        AutoplayRun run;
        run.player->InitInput();
        run.player->transform()->SetPosition(c.from);
        Vector2 finger{0.5f, 0.5f};
        // The finger goes down in a frame of its own, which steers nothing; counting starts with
        // the first move.
        engine::Input::FeedPointer(1, engine::PointerPhase::Down, {finger.x * 1080.f, finger.y * 1920.f});
        run.Frame(c.dt);
        int frames = 0;
        // A rider already in place never enters the loop and counts 0 frames; the cap of 10 turns
        // a rider that never arrives into a failed count instead of a hang.
        while ((run.player->transform()->position() - c.desired).Magnitude() > 1e-3f && frames < 10) {
            // The drag is worked out anew from where the rider really is, and added to the finger
            // because steering reads movement, not position.
            finger = finger + Autoplay::DragFor(*run.player, run.player->transform()->position(), c.desired, c.dt);
            engine::Input::FeedPointer(1, engine::PointerPhase::Move, {finger.x * 1080.f, finger.y * 1920.f});
            run.Frame(c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.desired.x << "," << c.desired.y << " from " << c.from.x << "," << c.from.y;
    }
}

// A run of notes hopping across the whole grid a sixteenth apart at 140 bpm (0.107 s), plus taps: every
// one is met in time and rated Perfect, at several frame steps.
TEST(AutoplaySteering, MeetsEveryPlaceOfTheGridWithinTheFramesAvailable) {
    GameSheet sheet;
    sheet.noteMinShowTime = 1.25f;
    // Visits all nine track values; 40 notes go round the 13 entries three times and take one
    // more.
    const int order[] = {0, 8, 2, 6, 4, 1, 7, 3, 5, 8, 0, 6, 2};
    float t = 1.f;
    for (int i = 0; i < 40; ++i, t += 0.107f)
        sheet.normalNoteDatas.emplace_back(t, static_cast<NormalNoteTrack>(order[i % 13]));
    // After the loop t is about 5.28, so the first tap falls near 5.78, some 0.6 s after the last
    // touch note and clear of the 0.4 s tap window.
    for (int i = 0; i < 6; ++i) sheet.tapNoteDatas.push_back({t + 0.5f + static_cast<float>(i) * 0.25f});
    // From one note to the next there are about 6 frames at 1/60, 3 at 1/30 and 15 at 1/144.
    for (float dt : {1.f / 60.f, 1.f / 30.f, 1.f / 144.f}) {
        AutoplayRun run;
        const Outcome o = Play(run, sheet, 140.f, {1.f, 1, dt});
        // The play counts 12 more than the 46 notes put into the sheet.
        EXPECT_EQ(o.counted, 40 + 6 + 12) << dt;
        EXPECT_EQ(o.perfects, o.counted) << dt;
        EXPECT_EQ(o.misses, 0) << dt;
        EXPECT_EQ(o.score, 100000) << dt;
    }
}

// Every built-in sheet, in both note modes: every note hit, Perfect, full score, no heart lost.
TEST(AutoplayBuiltInSongs, AccuracyOneHitsEveryNotePerfect) {
    const auto sheets = BuiltInSheets();
    // Pins the number of sheets, since the loops below would pass without testing anything if the
    // folder were empty.
    ASSERT_EQ(sheets.size(), 12u);
    for (bool indicate : {false, true})
        for (const auto& name : sheets) {
            SCOPED_TRACE(name + (indicate ? " (free places)" : " (grid)"));
            float bpm = 0.f;
            const GameSheet sheet = LoadSheet(name, indicate, bpm);
            AutoplayRun run;
            // Set in each round, before the run starts, to the same flag the sheet was parsed
            // with.
            NoteBehaviour::SetIsIndicateNextNote(indicate);
            const Outcome o = Play(run, sheet, bpm, {});
            // The count includes 12 beyond the sheet's notes, so only a larger number proves that
            // the sheet delivered any; the equalities below would hold without them.
            EXPECT_GT(o.counted, 12);
            EXPECT_EQ(o.perfects, o.counted);
            EXPECT_EQ(o.rated, o.counted);
            EXPECT_EQ(o.misses, 0);
            EXPECT_EQ(o.score, 100000);
            EXPECT_EQ(o.hearts, 4);
        }
}

TEST(AutoplayAccuracy, LowerAccuracyMissesASeededShareAndTheSameSeedGivesTheSameTouches) {
    float bpm = 0.f;
    const GameSheet sheet = LoadSheet("Song_NeonRush_Normal@140.csv", false, bpm);
    float share = 0.f;
    // Each call builds a new run and autoplay, so equal results can only come from equal settings.
    // The events are returned by value because the recorder ends with the call, and share holds
    // the figure of the latest call.
    auto touches = [&](float accuracy, std::uint32_t seed, Outcome& o, int& planned) {
        AutoplayRun run;
        run.Start(sheet, bpm);
        Autoplay autoplay(run.play, *run.player, {accuracy, seed, 1.f / 60.f});
        AutoplayRun::Recorder recorder(autoplay);
        run.PlayThrough(recorder, 1.f / 60.f);
        o = {run.play.fullComboCount, run.Perfects(), run.Rated(), run.play.missCount, run.play.GetScore(),
             run.play.heartCount};
        planned = autoplay.plannedMisses();
        share = autoplay.missShare();
        return recorder.events;
    };
    Outcome a, b, c;
    int plannedA = 0, plannedB = 0, plannedC = 0;
    const auto first = touches(0.8f, 7, a, plannedA);
    const auto again = touches(0.8f, 7, b, plannedB);
    EXPECT_EQ(first, again);
    EXPECT_EQ(a.misses, b.misses);
    // About a fifth of the notes; each planned miss is a miss (roads joined late, about).
    EXPECT_GT(share, 0.1f);
    EXPECT_LT(share, 0.3f);
    // Roads make the plan inexact: one with m notes drawn to miss is joined m + 3 notes late, and
    // the late rider may catch a few more or fewer. The slack grows with the plan, so 50 planned
    // misses allow 50 / 10 + 2 = 7.
    EXPECT_NEAR(a.misses, plannedA, plannedA / 10 + 2);
    EXPECT_NEAR(static_cast<float>(a.misses) / static_cast<float>(a.counted), 0.2f, 0.08f);
    EXPECT_LT(a.score, 100000);
    EXPECT_LT(a.hearts, 4);
    // Another seed misses other notes.
    const auto other = touches(0.8f, 8, c, plannedC);
    EXPECT_NE(first, other);
    // Accuracy 0 plays nothing for a hit.
    Outcome z;
    int plannedZ = 0;
    touches(0.f, 7, z, plannedZ);
    // Draws lie below 1 and the miss share is now 1, so every draw is a miss. A road's joining
    // point then falls past its end and the whole road counts as missed.
    EXPECT_EQ(plannedZ, z.counted);
    EXPECT_EQ(z.rated, 0);
}

TEST(AutoplayFlow, HandsStillWhilePausedAndLiftedWhenThePlayEnds) {
    GameSheet sheet;
    for (int i = 0; i < 10; ++i) sheet.normalNoteDatas.emplace_back(1.f + static_cast<float>(i) * 0.5f, NormalNoteTrack::Right);
    AutoplayRun run;
    run.Start(sheet, 120.f);
    Autoplay autoplay(run.play, *run.player, {});
    AutoplayRun::Recorder recorder(autoplay);
    run.onFrame = [&](int frame) {
        if (frame == 120) run.controller.EnterPause();
        // The pause has lasted 80 frames by now; clearing the list here leaves only touches made
        // between frame 200 and the end at 230, all of them paused.
        if (frame == 200) recorder.events.clear();
    };
    run.PlayThrough(recorder, 1.f / 60.f, 230);
    EXPECT_TRUE(recorder.events.empty());  // nothing while paused
    // Removed before playing on, or the hook could pause the run and clear the list again.
    run.onFrame = nullptr;
    run.controller.ResumePause();
    run.PlayThrough(recorder, 1.f / 60.f);
    // Every counted note is still Perfect, so the pause cost none of them.
    EXPECT_EQ(run.Perfects(), run.play.fullComboCount);
    run.controller.QuitGamePlay();
    recorder.events.clear();
    // The recorder is installed by hand to poll after the play has ended: the first poll finds no
    // play and releases what is down. It is a local, so the source is set back to null afterwards.
    engine::Input::SetSource(&recorder);
    run.Frame(1.f / 60.f);
    run.Frame(1.f / 60.f);
    engine::Input::SetSource(nullptr);
    ASSERT_FALSE(recorder.events.empty());
    // The second frame adds nothing after the release, because ReleaseAll clears both finger
    // flags.
    EXPECT_EQ(recorder.events.back().e.phase, engine::PointerPhase::Up);
}
