/*
 * Checks how the song catalogue is assembled and queried: the order and rejection of entries, the
 * choice of the next song, the draw among locked songs, badges, the play counter and the
 * per-difficulty look. Tests that need songs describe them as built-in and downloaded entries and
 * pass both lists to the fixture's Catalogue, which fills the store and then builds. They then
 * query the shared manager by id or difficulty. Badge text has to be stored before that build, and
 * a log capture opened before the calls whose messages it should hold.
 */
#include "game/songs/SongSaveDataManager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/songs/testing/SongsFixture.h"
#include "platform/localization/Localization.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using namespace songs_testing;

namespace {

class SongSaveDataManagerTest : public SongsTest {
protected:
    // Keeps the order of songDatas, so comparing the result checks positions as well as
    // membership.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& r : manager.songDatas) ids.push_back(r->id);
        return ids;
    }
    // Built-in songs plus a store that serves the downloaded catalogue.
    void Catalogue(const std::vector<StorageSongList>& builtIn, const std::vector<StorageSongList>& downloaded) {
        manager.builtSongMetaData = {Meta("A"), Meta("B")};
        manager.builtSongData = builtIn;
        // Metadata A exists on both sides with different titles, so a record's title shows which
        // side supplied it.
        SongMetaData remoteA = Meta("A");
        remoteA.title = "Remote title";
        PutObject(DataObject("SongMetaData.json"), MetaJson({remoteA, Meta("C"), Meta("D")}));
        PutObject(DataObject("SongList.json"), ListJson(downloaded));
        // Comes last because the build reads the lists and store objects set up above.
        BuildCatalogue();
    }
};

TEST_F(SongSaveDataManagerTest, BuiltInSongsComeFirstAndNoIdIsListedTwice) {
    engine::LogCapture log;
    Catalogue({Entry("A_Easy", "A"), Entry("Lost_Easy", "Missing"), Entry("B_Easy", "B")},
              {Entry("C_Easy", "C"), Entry("A_Easy", "A"), Entry("Ghost_Easy", "Nowhere"), Entry("D_Hard", "D"),
               Entry("A_Hard", "A", SongDifficulty::Hard)});
    // Of the eight entries, Lost_Easy and Ghost_Easy have no metadata on either side and the
    // second A_Easy repeats a listed id. The other five keep their order, built-in ones first.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A_Easy", "B_Easy", "C_Easy", "D_Hard", "A_Hard"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Lost_Easy doesn't found the metadata file, please check"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Ghost_Easy doesn't found the metadata file, please check"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "A_Easy already contain in the songlist"));
    // A_Hard is a downloaded entry, yet it takes its title from the built-in metadata with the
    // same id.
    EXPECT_EQ(manager.GetSongData("A_Hard")->title(), "Title A") << "built-in metadata wins over the download";
    EXPECT_TRUE(manager.GetSongData("A_Easy")->IsBuiltIn);
    EXPECT_FALSE(manager.GetSongData("C_Easy")->IsBuiltIn);
    EXPECT_EQ(manager.GetDefaultSong()->id, "A_Easy");
    // Ids are matched case-sensitively, and an unknown id gives null.
    EXPECT_EQ(manager.GetSongData("a_easy"), nullptr);
    EXPECT_EQ(services.loadingTexts.back(), "Done");
    EXPECT_NE(std::find(services.loadingTexts.begin(), services.loadingTexts.end(), "Loading..."),
              services.loadingTexts.end());
}

TEST_F(SongSaveDataManagerTest, NextSongFollowsTheListThenTheFirstLockedThenTheDefault) {
    Catalogue({Entry("A_Easy", "A"), Entry("B_Easy", "B", SongDifficulty::Easy, false)},
              {Entry("C_Easy", "C"), Entry("D_Easy", "D", SongDifficulty::Easy, false)});
    RuntimeSongData ownSong;
    ownSong.id = "player's own";
    struct Case {
        const RuntimeSongData* played;
        const char* next;
    };
    // A and B have a successor and get it, even though C is not locked. D is last, while the own
    // song and null have no place in the list, so all three fall back to B, the first locked song.
    for (const Case& c : {Case{manager.GetSongData("A_Easy").get(), "B_Easy"},
                          Case{manager.GetSongData("B_Easy").get(), "C_Easy"},
                          Case{manager.GetSongData("D_Easy").get(), "B_Easy"},
                          Case{&ownSong, "B_Easy"}, Case{nullptr, "B_Easy"}}) {
        auto next = manager.GetNextAvailableSong(c.played);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->id, c.next) << (c.played ? c.played->id : "none");
    }
    // With B and D unlocked nothing is locked any more, which leaves only the default song to
    // return.
    for (const char* id : {"B_Easy", "D_Easy"}) manager.GetSongData(id)->UnlockByLuckyDraw();
    engine::LogCapture log;
    EXPECT_EQ(manager.GetNextAvailableSong(&ownSong)->id, "A_Easy");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "return Default song"));
}

TEST_F(SongSaveDataManagerTest, NotOwnedSongIsALockedSongOfThatDifficulty) {
    Catalogue({Entry("A_Easy", "A"), Entry("A_Hard", "A", SongDifficulty::Hard, false),
               Entry("B_Hard", "B", SongDifficulty::Hard, false)},
              {Entry("C_Hard", "C", SongDifficulty::Hard, false), Entry("C_Normal", "C", SongDifficulty::Normal)});
    // The only Easy song is already owned, and so is the only Normal one, so there is nothing to
    // draw.
    EXPECT_EQ(manager.GetOnNotOwnedSongData(SongDifficulty::Easy), nullptr);
    EXPECT_EQ(manager.GetOnNotOwnedSongData(SongDifficulty::Normal), nullptr);
    std::set<std::string> drawn;
    // The pick varies, so it is repeated: with uniform draws, 60 rounds miss one of the three
    // songs less than once in a billion runs.
    for (int i = 0; i < 60; ++i) drawn.insert(manager.GetOnNotOwnedSongData(SongDifficulty::Hard)->id);
    EXPECT_EQ(drawn, (std::set<std::string>{"A_Hard", "B_Hard", "C_Hard"}));
    manager.GetSongData("A_Hard")->UnlockByLuckyDraw();
    manager.GetSongData("C_Hard")->UnlockByLuckyDraw();
    // One locked Hard song is left, so a single draw is enough.
    EXPECT_EQ(manager.GetOnNotOwnedSongData(SongDifficulty::Hard)->id, "B_Hard");
}

TEST_F(SongSaveDataManagerTest, BadgesComeFromTheStoredTextAndABadTextKeepsThem) {
    // Stored before the catalogue is built because the badges are read during the build; this test
    // calls LoadSongBadge itself only later.
    PlayerPrefsProvider::SetString("PP_SongBadge",
                                   R"([{"songId":"A_Easy","colorHex":"#00FF00","i2Key":"Hot"},{"songId":"B_Easy"}])");
    Catalogue({Entry("A_Easy", "A"), Entry("B_Easy", "B"), Entry("B_Hard", "B", SongDifficulty::Hard)}, {});
    ASSERT_NE(manager.GetSongData("A_Easy")->songBadge(), nullptr);
    EXPECT_EQ(manager.GetSongData("A_Easy")->songBadge()->BadgeColor(), (engine::Color{0.f, 1.f, 0.f, 1.f}));
    // A badge entry holding nothing but a song id still counts as a badge.
    EXPECT_NE(manager.GetSongData("B_Easy")->songBadge(), nullptr);
    // Badges belong to the full song id: B_Hard shares metadata B with B_Easy but gets none.
    EXPECT_EQ(manager.GetSongData("B_Hard")->songBadge(), nullptr);

    PlayerPrefsProvider::SetString("PP_SongBadge", "{not json");
    manager.LoadSongBadge();
    EXPECT_EQ(manager.songBadge.size(), 2u);
}

TEST_F(SongSaveDataManagerTest, PlayedOwnSongCounterCountsFinishedPlays) {
    EXPECT_FALSE(SongSaveDataManager::IsPlayedAISong());
    SongSaveDataManager::AddAISongPlayTime();
    SongSaveDataManager::AddAISongPlayTime();
    EXPECT_TRUE(SongSaveDataManager::IsPlayedAISong());
    // Reads the counter by its literal key, so renaming the key, which would orphan players'
    // stored counts, fails here.
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PP_PlayAISongTime_Key"), 2);
}

TEST_F(SongSaveDataManagerTest, DifficultyNamesColoursAndPatterns) {
    // The exclamation marks tell a translated term from the bare difficulty name.
    platform::Localization::SetTerms("English", {{"Easy", "Easy!"}, {"Normal", "Normal!"}, {"Hard", "Hard!"}});
    platform::Localization::SetCurrentLanguage("English");
    // The three patterns have lengths 1, 2 and 3, so the size alone identifies which one was
    // returned.
    manager.FromJson(nlohmann::json::parse(R"({
        "algorithmPathDataEasy": {"trackData": [4]},
        "algorithmPathDataNormal": {"trackData": [4, 5]},
        "algorithmPathDataHard": {"trackData": [4, 5, 6]},
        "hardTypeTextColor": ["#10A0FF", "#ff0000", "#FFFFFF80"],
        "tapeColorView": ["TapeEasy", "TapeNormal", "TapeHard"],
        "songListPackTypeGradientColor": [{}, {"Vertext1": "#FF0000", "Vertext2": [0, 0, 1, 1]}]
    })"));
    // A colour may be given as hex text or as an array of four components.
    EXPECT_EQ(manager.GetSongListPackTypeGradientColor(SongDifficulty::Normal),
              (ZelkorGames::ColorPair{{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}}));
    // The list has two pairs and Hard would be the third, so the default pair comes back.
    EXPECT_EQ(manager.GetSongListPackTypeGradientColor(SongDifficulty::Hard), ZelkorGames::ColorPair{});
    EXPECT_EQ(manager.GetSongTypeDisplayName(SongDifficulty::Easy), "Easy!");
    EXPECT_EQ(manager.GetSongTypeDisplayName(SongDifficulty::Hard), "Hard!");
    // Last is no real difficulty and is treated as Easy, here and for the patterns below.
    EXPECT_EQ(manager.GetSongTypeDisplayName(SongDifficulty::Last), "Easy!");
    EXPECT_EQ(manager.GetPackTypeTextColorHex(SongDifficulty::Easy), "10A0FF");
    EXPECT_EQ(manager.GetPackTypeTextColorHex(SongDifficulty::Normal), "FF0000");
    // The hex form has six upper-case digits without the hash sign; the alpha part 80 is dropped.
    EXPECT_EQ(manager.GetPackTypeTextColorHex(SongDifficulty::Hard), "FFFFFF");
    EXPECT_EQ(manager.GetPackTapeCoverBySongPackType(SongDifficulty::Normal), "TapeNormal");
    EXPECT_EQ(manager.GetAlgorithmPathDataByDifficulty(SongDifficulty::Normal).trackData.size(), 2u);
    EXPECT_EQ(manager.GetAlgorithmPathDataByDifficulty(SongDifficulty::Last).trackData.size(), 1u);

    SongSaveDataManager copy(manager);
    EXPECT_EQ(copy.GetPackTypeTextColorHex(SongDifficulty::Easy), "10A0FF");
    // An unreadable colour makes loading throw instead of falling back to a default.
    EXPECT_THROW(manager.FromJson(nlohmann::json::parse(R"({"hardTypeTextColor": ["nope"]})")), engine::AssetError);
    // Terms and language are set through static calls and would otherwise carry over into later
    // tests of the same process.
    platform::Localization::Reset();
}

}  // namespace
