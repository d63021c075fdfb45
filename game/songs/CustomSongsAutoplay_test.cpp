// Every built-in song prepared as the player's own song gives a sheet that mixes roads and taps like the
// hand-made sheets and that the autoplay plays to the end, every note Perfect, at full score.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/DataAsset.h"
#include "game/play/Autoplay.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/testing/AutoplayRun.h"

namespace {

const std::string kSongs = std::string(TUNEWAY_SOURCE_ASSETS) + "/songs/SongData/Android_Songs/";

// The preparation's step sequence run to its end without a scene around it.
std::shared_ptr<RuntimeSongData> Prepare(SongSaveDataManager& songs, const std::string& file, SongDifficulty difficulty) {
    auto loaded = engine::audio::AudioClip::Load(kSongs + file, engine::audio::AudioClipLoadType::DecompressOnLoad);
    if (!loaded) return nullptr;
    auto record = std::make_shared<RuntimeSongData>();
    record->isCustomSong = true;
    record->difficulty = difficulty;
    // The clip and an empty sheet go into the record before the preparation starts, which then
    // fills that same sheet.
    record->SetSong(loaded.clip);
    record->sheet = std::make_shared<GameSheet>();
    // The routine is stepped by hand in the loop below, and the short sleep between steps keeps a
    // waiting step from spinning the processor.
    engine::Routine prepare = songs.PrepareCustomSong(record, nullptr, difficulty);
    while (prepare.MoveNext()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Success is read from the static customSongData, which has to hold this very record; a
    // preparation that failed gives null, and the caller's ASSERT_TRUE ends the test there.
    return SongSaveDataManager::customSongData == record ? record : nullptr;
}

TEST(CustomSongAutoplay, EveryBuiltInSongPlaysToTheEndAtFullScore) {
    SongSaveDataManager songs;
    // The generator runs with the shipped settings, so a change to that JSON can fail this test
    // just as a change to the code can.
    songs.FromJson(engine::AssetDatabase::ReadJson(std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/SongSaveDataManager.json")
                       .at("fields"));
    struct Case {
        const char* file;
        SongDifficulty difficulty;
    };
    const Case cases[] = {{"NeonRush.ogg", SongDifficulty::Hard},
                          {"NightDrive.ogg", SongDifficulty::Easy},
                          {"PaperLanterns.ogg", SongDifficulty::Normal},
                          {"SignalBloom.ogg", SongDifficulty::Hard}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto song = Prepare(songs, c.file, c.difficulty);
        ASSERT_TRUE(song);
        const GameSheet& sheet = *song->sheet;
        int roads = 0;
        // A road has one Start node however many nodes follow, so adding the comparison's 0 or 1
        // counts roads, not nodes.
        for (const auto& node : sheet.pathNoteDatas) roads += node.notePathStat == PathStat::Start;
        EXPECT_EQ(roads, 1);
        EXPECT_GE(sheet.tapNoteDatas.size(), 1u);
        EXPECT_LE(sheet.tapNoteDatas.size(), 4u);
        EXPECT_GT(sheet.normalNoteDatas.size(), 100u);

        // Each song gets a new run, so no counts or times carry over from the song before.
        testing_support::AutoplayRun run;
        run.Start(sheet, song->bpm());
        Autoplay autoplay(run.play, *run.player, {});
        run.PlayThrough(autoplay, 1.f / 60.f);
        EXPECT_GE(run.play.gameTimeCounter, run.play.gameEndingTime);
        // Both counts are needed: with a full combo of 300, 300 Perfects and 300 rated notes leave
        // no room for any other rating.
        EXPECT_EQ(run.Perfects(), run.play.fullComboCount);
        EXPECT_EQ(run.Rated(), run.play.fullComboCount);
        EXPECT_EQ(run.play.missCount, 0);
        EXPECT_EQ(run.play.GetScore(), 100000);
    }
    // The record is static and would outlive this test's manager, so it is dropped for the tests
    // that follow.
    SongSaveDataManager::customSongData = nullptr;
}

}  // namespace
