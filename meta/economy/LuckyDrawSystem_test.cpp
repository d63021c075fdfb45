/*
 * Tests the lucky draw against in-memory storage, a clock the tests move by hand, scripted ad
 * answers and a fake reward dialog. Start plays the part of launching the game: it rebuilds the
 * skin, currency and draw systems from fixed configs and reloads what was stored, so state carries
 * over a restart through storage alone. DrawOnce then makes a draw and runs the frames it needs,
 * and Pay runs the payment routine, leaving the dialog's close callback for the test to call. The
 * cases cover weights, daily limits, board resets, damaged storage and paying a prize exactly
 * once; the last test reads the shipped asset without the fixture.
 */
#include "meta/economy/LuckyDrawSystem.h"

#include <chrono>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/RandomUtility.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/testing/ScriptedAds.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Prize = LuckyDrawSystem::LuckyDrawPrize;
using namespace std::chrono;

// Two heads but a single body paint and a single board paint are left to win beside the _00 items.
// The board's body and board entries are therefore predictable, while the head may be Head_01 or
// Head_02.
constexpr const char* kSkins = R"({
    "gachaPrice_head": [0, 300], "gachaPrice_body": [0], "gachaPrice_board": [0],
    "headDatas": [{"id": "Head_00", "unlockMethod": 0}, {"id": "Head_01"}, {"id": "Head_02"}],
    "bodyPaintDatas": [{"id": "BodyPaint_00", "unlockMethod": 0}, {"id": "BodyPaint_01"}],
    "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0}, {"id": "BoardPaint_01"}]
})";

// Raw storage keys, so a test can read or damage what the system stored without going through it.
// They must match the entity and field names the system is stored under.
constexpr const char* kPrizeJsonKey = "__entity.LuckyDrawSystem.__single.prizeJson";
constexpr const char* kDrawnKey = "__entity.LuckyDrawSystem.__single.alreadyDrawPrize";

// Holds the world that outlives a restart (configs, songs, clock, ads, recorded dialogs) next to
// the systems that Start throws away and builds again.
class LuckyDrawTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The clock reads the member each time it is asked, so a test moves the date just by
        // adding to now, with no need to set the clock again.
        ZelkorGames::GameSystem::Utility::SetClock([this] { return now; });
        // A fixed seed makes the draws repeatable, which the weight test's tolerances rely on.
        ZelkorGames::RandomUtility::Seed(7);
        skinConfig.FromJson(nlohmann::json::parse(kSkins));
        currencyConfig.FromJson(nlohmann::json::parse(R"({"datas": [{"type": "Coin", "BigIcon": "coin"}]})"));
        for (auto [id, difficulty] : {std::pair{"easy_a", SongDifficulty::Easy}, {"easy_b", SongDifficulty::Easy},
                                      {"normal_a", SongDifficulty::Normal}, {"hard_a", SongDifficulty::Hard}}) {
            auto song = std::make_shared<RuntimeSongData>();
            song->id = id;
            song->difficulty = difficulty;
            song->metadata.title = std::string("Title ") + id;
            song->metadata.author = "Someone";
            songs.songDatas.push_back(song);
        }
        // Paying a song needs the catalogue initialised, and these songs are put in by hand, so
        // the flag is set by hand too.
        songs.IsInit = true;
        ads = meta_testing::ScriptedAds::Install();
        // The fake dialog records the prizes and never closes by itself. The payment routine stays
        // waiting until a test calls the stored callback.
        RewardScreens::showReward = [this](std::vector<RewardScreens::Prize> prizes, std::function<void()> onClosed) {
            shown.insert(shown.end(), prizes.begin(), prizes.end());
            closes.push_back(std::move(onClosed));
        };
        Start();
    }
    void TearDown() override {
        // The draw system holds plain pointers to the skins, currency and songs, so it goes first.
        draw.reset();
        RewardScreens::Reset();
        // A test may have installed a lambda that refers to its own local variables, which are
        // gone by now.
        AnalyticsManager::LogCustomEventImpl = nullptr;
        ServicesFixture::TearDown();
    }

    // A new install: nothing stored.
    static void Wipe() {
        // This clears storage alone. The live systems still hold the old state in memory, so a
        // Start has to follow.
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        PlayerPrefsProvider::ResetForTesting();
    }
    // A start of the game: every system loads its stored state again.
    void Start() {
        // The old draw system points at the skins and currency replaced below, so it must not
        // outlive them.
        draw.reset();
        // The systems are copies of the configs, so a change to a config, such as a new
        // DrawPrizeWeight, takes effect at the next Start.
        skins = std::make_unique<PlayerSkinData>(skinConfig);
        skins->Init();
        currency = std::make_unique<CurrencySystem>(currencyConfig);
        currency->Init();
        for (auto& song : songs.songDatas) {
            // The song objects survive a restart, unlike the systems. Clearing the flag first
            // means that a song with nothing stored comes back as not won instead of keeping the
            // value from the previous run.
            song->isLuckyDrawed = false;
            Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::Load(*song);
        }
        draw = std::make_unique<LuckyDrawSystem>(config);
        // The injected pointers are filled in before Init, because Init may already pay a pending
        // prize and choose a new board.
        draw->songSaveDataManager = &songs;
        draw->playerSkinData = skins.get();
        draw->currencySystem = currency.get();
        draw->Init();
        Frames(2);  // the reset runs on the shared routine runner
    }

    // One draw with the ad answering `answer` (when one is asked for); the prize or none.
    std::optional<Prize> DrawOnce(RewardResult answer = RewardResult::Success) {
        ads->answers.push_back(answer);
        // The outer optional says whether the callback ran at all, the inner one whether it
        // brought a prize. A refused draw is thus told apart from a draw that never answered.
        std::optional<std::optional<Prize>> got;
        draw->DrawPrize([&](std::optional<Prize> p) { got = p; });
        Frames(3);
        // A free or refused draw asks for no ad and leaves its answer unused; without this the
        // next draw would take it.
        ads->answers.clear();
        EXPECT_TRUE(got.has_value()) << "no answer";
        return got ? *got : std::nullopt;
    }

    // Two frames are enough to pay and open the dialog, but the routine is still waiting
    // afterwards until the matching entry of closes is called.
    void Pay(Prize prize) {
        ZelkorGames::CoroutineManager::Instance()->StartRoutine(draw->ShowGetPrizeAnimation(prize));
        Frames(2);
    }
    int Coins() { return currency->GetCurrency(Currency::Type::Coin)->amount(); }

    // Noon, so that in UTC ten hours more is 22:00 on the same date and a further 24 hours lands
    // on the next one.
    system_clock::time_point now = sys_days{2026y / June / 10} + 12h;
    PlayerSkinData skinConfig;
    CurrencySystem currencyConfig;
    LuckyDrawSystem config;
    SongSaveDataManager songs;
    std::unique_ptr<PlayerSkinData> skins;
    std::unique_ptr<CurrencySystem> currency;
    std::unique_ptr<LuckyDrawSystem> draw;
    std::shared_ptr<meta_testing::ScriptedAds> ads;
    // Both lists grow through the whole test unless it clears them: shown gets one entry per
    // prize, closes one per dialog.
    std::vector<RewardScreens::Prize> shown;
    std::vector<std::function<void()>> closes;
};

TEST_F(LuckyDrawTest, TheDefaultPoolHoldsTwentySevenEntriesByWeight) {
    const std::map<Prize, int> weights = {{Prize::Coin_Mini, 5},   {Prize::Song_Easy, 4}, {Prize::Coin_Small, 4},
                                          {Prize::Skin_Head, 1},   {Prize::Song_Normal, 4}, {Prize::Coin_Medium, 2},
                                          {Prize::Skin_Body, 1},   {Prize::Coin_Big, 1},  {Prize::Song_Hard, 4},
                                          {Prize::Skin_Board, 1}};
    ASSERT_EQ(config.DrawPrizeWeight.size(), 27u);
    std::map<Prize, int> counted;
    for (Prize p : config.DrawPrizeWeight) ++counted[p];
    EXPECT_EQ(counted, weights);
    EXPECT_EQ(config.PrizeOrder.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<int>(config.PrizeOrder[i]), i);

    // Everything on offer and nothing drawn: each prize comes about as often as its weight.
    std::map<Prize, int> drawn;
    // 2700 draws over 27 entries expect 100 per unit of weight. Coin_Big with weight 1 may come 61
    // to 149 times, Coin_Mini with weight 5 expects 500 and may come 301 to 749 times.
    const int draws = 2700;
    for (int i = 0; i < draws; ++i) {
        // Emptying the drawn list lifts both the daily limit and the ban on repeats. Nothing is
        // paid either, so no song or skin becomes owned and all ten prizes stay on offer.
        draw->alreadyDrawPrize.clear();
        draw->drawTimes = 0;  // free, no ad
        draw->pendingPrizeJson.clear();
        // No frames are run here: a free draw has to call back before DrawPrize returns.
        draw->DrawPrize([&](std::optional<Prize> p) { ++drawn[*p]; });
    }
    for (const auto& [prize, weight] : weights) {
        const double expected = draws * weight / 27.0;
        EXPECT_GT(drawn[prize], expected * 0.6) << static_cast<int>(prize);
        EXPECT_LT(drawn[prize], expected * 1.5) << static_cast<int>(prize);
    }
}

TEST_F(LuckyDrawTest, FirstDayNextDayAndTheDailyLimit) {
    std::vector<std::string> events;
    AnalyticsManager::LogCustomEventImpl = [&](const std::string& name, const AnalyticsParameters&) { events.push_back(name); };
    // First start: a fresh board with a skin of each kind and a song of each difficulty.
    EXPECT_TRUE(draw->IsLuckyDrawFree());
    EXPECT_EQ(draw->LeftDrawTimes(), 3);
    // Three skins and three songs. Coin prizes have fixed amounts and no entry in the set.
    EXPECT_EQ(draw->prizeDictionary.size(), 6u);
    const std::string board = PlayerPrefsProvider::GetString(kPrizeJsonKey);
    // Searching with rfind from position 0 tests for a prefix. It stops at Head_0 because either
    // head may have been chosen.
    EXPECT_EQ(board.rfind("[{\"prize\":9,\"id\":\"BoardPaint_01\"},{\"prize\":3,\"id\":\"Head_0", 0), 0u) << board;

    // The ad count and the draws left are running totals after the step. The declined ad raises
    // the count to 2 but leaves one draw, and the last step is refused before an ad is shown, so
    // the count stays at 3.
    struct Step {
        RewardResult answer;
        bool prize;
        int adsShown;
        int left;
    };
    // The first draw ever is free; then every draw needs a completed ad; a fourth is refused.
    const Step steps[] = {{RewardResult::Success, true, 0, 2},
                          {RewardResult::Success, true, 1, 1},
                          {RewardResult::Declined, false, 2, 1},
                          {RewardResult::Success, true, 3, 0},
                          {RewardResult::Success, false, 3, 0}};
    std::set<int> drawn;
    for (const auto& s : steps) {
        auto prize = DrawOnce(s.answer);
        EXPECT_EQ(prize.has_value(), s.prize);
        if (prize) drawn.insert(static_cast<int>(*prize));
        EXPECT_EQ(ads->shown, s.adsShown);
        EXPECT_EQ(draw->LeftDrawTimes(), s.left);
    }
    EXPECT_EQ(drawn.size(), 3u);  // no repeats within the day
    // Counts prizes given, not attempts: five tries, of which one was declined and one refused.
    EXPECT_EQ(draw->drawTimes, 3);
    EXPECT_EQ(ApplovinAdManager::RewardScene, "Luckydraw");
    // One event for each draw that asked for an ad, the declined one included; the free draw and
    // the refused one log none.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_click_Lucky"), 3);

    // Later the same day: the same board, no draw left.
    now += 10h;
    Start();
    EXPECT_EQ(draw->LeftDrawTimes(), 0);
    EXPECT_EQ(PlayerPrefsProvider::GetString(kPrizeJsonKey), board);

    // The next local day: three draws again, each with an ad.
    now += 24h;
    Start();
    EXPECT_EQ(draw->LeftDrawTimes(), 3);
    // The new day empties the drawn list but not drawTimes, so the free draw does not come back.
    EXPECT_FALSE(draw->IsLuckyDrawFree());
    EXPECT_TRUE(DrawOnce(RewardResult::Success).has_value());
    EXPECT_EQ(ads->shown, 4);
}

TEST_F(LuckyDrawTest, NoPrizeTwiceADayEvenWhenTheFallbackWasDrawn) {
    struct Case {
        std::vector<Prize> pool;
        std::vector<Prize> expected;  // the day's three draws, in order
    };
    // Songs are all owned, so song entries are never on offer.
    const Case cases[] = {
        {{Prize::Coin_Mini, Prize::Song_Easy, Prize::Song_Easy, Prize::Song_Easy},
         {Prize::Coin_Mini, Prize::Coin_Small, Prize::Coin_Medium}},
        {{Prize::Coin_Big, Prize::Song_Hard}, {Prize::Coin_Big, Prize::Coin_Mini, Prize::Coin_Small}},
    };
    for (const auto& c : cases) {
        // The clock stands still between the cases, so without a wipe the second would start with
        // no draws left.
        Wipe();
        config.DrawPrizeWeight = c.pool;
        Start();
        // Done after Start, so today's set already names these songs. The draw has to check
        // ownership when it picks, not just when the board is made.
        for (auto& song : songs.songDatas) song->UnlockByLuckyDraw();
        std::vector<Prize> got;
        for (int i = 0; i < 3; ++i)
            if (auto p = DrawOnce()) got.push_back(*p);
        // Once the pool has nothing left to give, the draw falls back to the smallest coin prize
        // not drawn today. After Coin_Big that is Coin_Mini, then Coin_Small.
        EXPECT_EQ(got, c.expected);
    }
    // With the default pool, many days of draws never repeat a prize within a day and never give what the
    // player has.
    config.DrawPrizeWeight = LuckyDrawSystem{}.DrawPrizeWeight;
    for (int day = 0; day < 40; ++day) {
        now += 24h;
        Start();
        std::set<int> today;
        for (int i = 0; i < 3; ++i) {
            auto p = DrawOnce();
            // A prize must come even when all songs and skins are owned: four coin prizes cover
            // three draws a day.
            ASSERT_TRUE(p);
            EXPECT_TRUE(today.insert(static_cast<int>(*p)).second) << "day " << day;
            // Checked before Pay, while the song or skin is not yet the player's.
            EXPECT_TRUE(draw->IsItemAvailable(*p));
            Pay(*p);
            // The list is not emptied, so dialogs of earlier draws are closed again too. A close
            // callback must bear that, even after a restart has replaced the system.
            for (auto& close : closes) close();
            Frames(1);
        }
    }
}

TEST_F(LuckyDrawTest, TheBoardIsResetOnlyOnANewDayOrWhenItsStoredSetIsMissingOrUnreadable) {
    // A player who owns every skin and has every song gets an empty board; a restart keeps the day's draws.
    for (const auto& h : skins->headDatas) h->Unlock();
    for (const auto& b : skins->bodyPaintDatas) b->Unlock();
    for (const auto& b : skins->boardPaintDatas) b->Unlock();
    for (auto& song : songs.songDatas) song->UnlockByLuckyDraw();
    draw->ResetPrize();
    Frames(2);
    // An empty set is stored as a valid list, which keeps it distinct from a missing one;
    // otherwise each start would reset the board and hand out new draws.
    EXPECT_EQ(PlayerPrefsProvider::GetString(kPrizeJsonKey), "[]");
    ASSERT_TRUE(DrawOnce());
    ASSERT_TRUE(DrawOnce());

    struct Case {
        const char* storedSet;  // null: the key is removed
        int leftAfterStart;
    };
    // One draw left means the two stored draws were kept, three means the board was reset. An
    // owned head still counts as readable, whereas an entry without an id or with a number outside
    // 0 to 9 spoils the whole set.
    const Case cases[] = {{"[]", 1}, {"[{\"prize\":3,\"id\":\"Head_01\"}]", 1}, {"not json", 3},
                          {"[{\"prize\":3}]", 3}, {"[{\"prize\":12,\"id\":\"x\"}]", 3}, {nullptr, 3}};
    for (const auto& c : cases) {
        PlayerPrefsProvider::SetString(kDrawnKey, "__li.0;2");
        if (c.storedSet) PlayerPrefsProvider::SetString(kPrizeJsonKey, c.storedSet);
        else PlayerPrefsProvider::DeleteKey(kPrizeJsonKey);
        Start();
        EXPECT_EQ(draw->LeftDrawTimes(), c.leftAfterStart) << (c.storedSet ? c.storedSet : "missing");
    }
    // A damaged drawn list does not stop the start: a fresh board, and an unpaid prize is still paid.
    PlayerPrefsProvider::SetString(kDrawnKey, "__li.zero;two");
    // Prize 7 is Coin_Big, hence the 1000 coins below. The pending list is stored apart from the
    // board, so resetting the board must not lose it.
    PlayerPrefsProvider::SetString("__entity.LuckyDrawSystem.__single.pendingPrizeJson", "[{\"prize\":7,\"id\":\"\"}]");
    const int before = Coins();
    Start();
    EXPECT_EQ(draw->LeftDrawTimes(), 3);
    EXPECT_EQ(Coins(), before + 1000);
}

TEST_F(LuckyDrawTest, APrizeIsPaidOnceWhetherTheSpinEndsOrTheGameStopsDuringIt) {
    struct Case {
        Prize prize;
        bool spinEnds;
    };
    const Case cases[] = {{Prize::Coin_Big, true},  {Prize::Coin_Big, false},  {Prize::Skin_Head, true},
                          {Prize::Skin_Head, false}, {Prize::Song_Hard, true}, {Prize::Song_Hard, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.prize));
        Wipe();
        shown.clear();
        closes.clear();
        for (auto& song : songs.songDatas) song->isLuckyDrawed = false;
        // With a single entry in the pool the first draw is certain to give that prize.
        config.DrawPrizeWeight = {c.prize};
        Start();
        ASSERT_EQ(DrawOnce(), c.prize);
        // Copied into a string, since the pointer leads into the draw system that the restarts
        // below destroy.
        const std::string id = c.prize == Prize::Coin_Big ? "" : *draw->FindPrizeId(c.prize);
        if (c.spinEnds) {
            Pay(c.prize);
            ASSERT_EQ(shown.size(), 1u);
            closes[0]();
            closes[0]();  // the dialog closed twice
            Pay(c.prize);  // and the page asking again
            EXPECT_EQ(shown.size(), 1u);
        }
        // Restarts: the prize of a spin that never ended is paid at the first, and nothing more after.
        Start();
        // The second start would pay again if the first had left the prize pending. Coins show
        // this best, as they would reach 2000, while unlocking a skin or song twice looks the same
        // as once.
        Start();
        switch (c.prize) {
            case Prize::Coin_Big: EXPECT_EQ(Coins(), 1000); break;
            case Prize::Skin_Head: EXPECT_TRUE(skins->GetHeadData(id)->IsUnlock()); break;
            default: EXPECT_TRUE(songs.GetSongData(id)->isLuckyDrawed); break;
        }
        EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.LuckyDrawSystem.__single.pendingPrizeJson"), "");
        // Only a finished spin opens the dialog; a prize paid at the start leaves shown empty.
        if (c.spinEnds && c.prize == Prize::Coin_Big) {
            EXPECT_EQ(shown[0].displayText, "x1000");
        }
        if (c.spinEnds && c.prize == Prize::Song_Hard) {
            EXPECT_EQ(shown[0].rewardType, 1);
            // Just the beginning is compared, up to where the colour value starts.
            EXPECT_EQ(shown[0].displayText.rfind("<sprite=3>Title hard_a<size=70%><color=#", 0), 0u);
        }
    }
}

TEST_F(LuckyDrawTest, TilesOfferOnlyWhatTodaysSetHoldsAndTheCatalogueStillHas) {
    EXPECT_TRUE(draw->IsItemAvailable(Prize::Coin_Medium));
    EXPECT_EQ(draw->GetPrizeViewInfo(Prize::Coin_Medium).coin->amount, 500);
    // A number that is no prize falls back to the Coin_Mini view instead of an empty one.
    EXPECT_EQ(draw->GetPrizeViewInfo(static_cast<Prize>(42)).coin->amount, 200);
    ASSERT_TRUE(draw->IsItemAvailable(Prize::Song_Hard));
    EXPECT_EQ(draw->GetPrizeViewInfo(Prize::Song_Hard).song->id, "hard_a");
    EXPECT_NE(draw->GetPrizeViewInfo(Prize::Skin_Body).skin, nullptr);
    // The catalogue dropped today's hard song: sold out until the next reset.
    songs.songDatas.pop_back();
    EXPECT_FALSE(draw->IsItemAvailable(Prize::Song_Hard));
    // A skin won elsewhere is no longer drawn.
    skins->GetBodyPaintData("BodyPaint_01")->Unlock();
    // The set still names BodyPaint_01, but it was unlocked after the board was made, so
    // Skin_Body, number 6, has to be listed.
    const auto unavailable = draw->GetUnAvailablePrizeIndex();
    EXPECT_NE(std::find(unavailable.begin(), unavailable.end(), 6), unavailable.end());
}

TEST(LuckyDrawAsset, TheShippedBoardUsesTheDefaultOrderAndWeights) {
    // The loader needs the type registered under this name before the asset can be loaded.
    engine::AssetDatabase::RegisterType<LuckyDrawSystem>("LuckyDrawSystem");
    auto shipped = engine::AssetDatabase::Load<LuckyDrawSystem>(std::string(TUNEWAY_SOURCE_ASSETS) +
                                                                "/resources/LuckyDrawSystem.json");
    ASSERT_TRUE(shipped);
    const LuckyDrawSystem defaults;
    EXPECT_EQ(shipped->PrizeOrder, defaults.PrizeOrder);
    // The pool is compared by counts, since the order of its entries does not change the odds.
    // PrizeOrder is compared entry by entry, since there the position is the tile.
    std::map<Prize, int> a, b;
    for (Prize p : shipped->DrawPrizeWeight) ++a[p];
    for (Prize p : defaults.DrawPrizeWeight) ++b[p];
    EXPECT_EQ(a, b);
    LuckyDrawSystem bad;
    // An unknown prize name must fail the load; skipping it would quietly shift the odds of the
    // others.
    EXPECT_THROW(bad.FromJson(nlohmann::json::parse(R"({"DrawPrizeWeight": ["Coin_Huge"]})")), engine::AssetError);
}

}  // namespace
