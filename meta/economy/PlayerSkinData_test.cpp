/*
 * Checks PlayerSkinData from its JSON tables to the stored worn set, looking at both the objects
 * and the raw preference keys. The fixture parses one small table into a configured asset; each
 * Restart copies it and calls Init, so what an earlier run changed can reach the new copy only
 * through the stored preferences. ScreensProbe stands in for the reward screens and keeps their
 * callbacks, so a test decides when and how often a dialog closes or an offer is confirmed. The
 * last two tests work without the fixture, one on refused tables and one on the shipped asset.
 */
#include "meta/economy/PlayerSkinData.h"

#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/economy/RewardScreens.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/testing/ScriptedAds.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

// Heads: a Direct default, four Normal ones and one owned from the start that is not Direct.
constexpr const char* kSkins = R"({
    "gachaPrice_head": [0, 300], "gachaPrice_body": [100, 200, 400], "gachaPrice_board": [50],
    "headDatas": [{"id": "Head_00", "unlockMethod": 0}, {"id": "Head_01"}, {"id": "Head_02"}, {"id": "Head_03"},
                  {"id": "Head_04"}, {"id": "Head_05", "unlockMethod": 1}],
    "bodyPaintDatas": [{"id": "BodyPaint_00", "unlockMethod": 0}, {"id": "BodyPaint_01"}, {"id": "BodyPaint_02"}],
    "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0}, {"id": "BoardPaint_01", "color": "#FF0000"}]
})";

// The reward dialog and the offer to wear, as the screens would show them; closed by the test.
struct ScreensProbe {
    // Prizes of all dialogs in one flat list. Its size equals the number of dialogs only because a
    // skin dialog shows a single prize.
    std::vector<RewardScreens::Prize> shown;
    // One callback per dialog, oldest first. They stay here after being called, so a test can
    // report the same closing twice.
    std::vector<std::function<void()>> closes;
    std::vector<std::function<void()>> offers;
    int drawFinished = 0;
    int notifies = 0;
    // The hooks are shared by the whole program and capture this, so the probe has to stay where
    // it was built, and a second one would take over the hooks of the first.
    ScreensProbe() {
        RewardScreens::showReward = [this](std::vector<RewardScreens::Prize> prizes, std::function<void()> onClosed) {
            shown.insert(shown.end(), prizes.begin(), prizes.end());
            closes.push_back(std::move(onClosed));
        };
        RewardScreens::showWearOffer = [this](const std::string&, const std::string&, std::function<void()> confirm) {
            offers.push_back(std::move(confirm));
        };
        RewardScreens::skinDrawFinished = [this] { ++drawFinished; };
        RewardScreens::refreshNotify = [this] { ++notifies; };
    }
    // Removes the hooks; left in place, they would call into a destroyed probe from the next test.
    ~ScreensProbe() { RewardScreens::Reset(); }
};

class PlayerSkinDataTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Only parsed, never given an Init, so its items keep the values of the table.
        configured.FromJson(nlohmann::json::parse(kSkins));
        Restart();
    }
    // Imitates a new start of the app. The old object is destroyed, so item pointers taken before
    // the call dangle and handlers connected to its events hear nothing from the new one.
    void Restart() {
        skins = std::make_unique<PlayerSkinData>(configured);
        skins->Init();
    }
    // An unknown id gives Head_00, so a misspelt id in a test would quietly check the default
    // head.
    PlayerSkinItemData* Head(const char* id) { return skins->GetHeadData(id); }

    PlayerSkinData configured;
    std::unique_ptr<PlayerSkinData> skins;
};

TEST_F(PlayerSkinDataTest, NewPlayerWearsTheDefaultsAndNothingIsStored) {
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_00");
    EXPECT_EQ(skins->playerStatus.CurrentBody(), "BodyPaint_00");
    EXPECT_EQ(skins->playerStatus.CurrentBoard(), "BoardPaint_00");
    // Reading the worn ids writes only when an item turns out to be locked, so a new player's
    // defaults leave no key behind.
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerStatus.__single.head"));
    EXPECT_TRUE(Head("Head_05")->IsUnlock());  // kinds other than Normal are owned from the start
    EXPECT_TRUE(Head("Head_05")->IsNew());
    EXPECT_FALSE(Head("Head_00")->IsNew());  // a Direct item is never new
    EXPECT_FALSE(Head("Head_01")->IsUnlock());
    // An id that no head has falls back to the default head.
    EXPECT_EQ(skins->GetHeadData("Nope")->id, "Head_00");
    // Six hex digits carry no alpha, and the colour comes out opaque.
    EXPECT_EQ(skins->GetBoardPaintData("BoardPaint_01")->color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
}

TEST_F(PlayerSkinDataTest, UnlockIsStoredAndSurvivesARestart) {
    Head("Head_01")->Unlock();
    // The key is built from the entity type, the item's id and the field name, and a boolean is
    // stored as tagged text.
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerSkinItemData_Head.Head_01.isUnlock"), "__bool.True");
    Restart();
    EXPECT_TRUE(Head("Head_01")->IsUnlock());
    EXPECT_FALSE(configured.GetHeadData("Head_01")->IsUnlock());  // the configured asset is untouched
}

// A gift (the first results' prize) is owned and worn in its own kind's place, whatever the kind, for good.
TEST_F(PlayerSkinDataTest, AGiftIsOwnedAndWornInItsOwnKindsPlace) {
    // The three ids expected to be worn after the gift named by id; only the gift's own kind
    // differs from the defaults.
    struct Case {
        const char* id;
        const char* head;
        const char* body;
        const char* board;
    };
    const Case cases[] = {{"Head_01", "Head_01", "BodyPaint_00", "BoardPaint_00"},
                          {"BodyPaint_01", "Head_00", "BodyPaint_01", "BoardPaint_00"},
                          {"BoardPaint_01", "Head_00", "BodyPaint_00", "BoardPaint_01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Clears the previous row's gift. The restart has to follow, because the live object still
        // holds that gift in memory.
        PlayerPrefsProvider::DeleteAll();
        Restart();
        ASSERT_TRUE(skins->UnlockAndWear(c.id));
        // A second restart, so the checks below see what was stored and not what was left in
        // memory.
        Restart();
        EXPECT_EQ(skins->playerStatus.CurrentHead(), c.head);
        EXPECT_EQ(skins->playerStatus.CurrentBody(), c.body);
        EXPECT_EQ(skins->playerStatus.CurrentBoard(), c.board);
        // For the two other kinds GetItem returns their default item, so the id comparison picks
        // out the one list that really has the gift.
        for (SkinListStatus kind : {SkinListStatus::Head, SkinListStatus::Body, SkinListStatus::Board})
            if (auto* item = skins->GetItem(kind, c.id); item->id == c.id) {
                EXPECT_TRUE(item->IsUnlock());
            }
    }
    // An id no list has changes nothing (no default item is handed out in its stead).
    PlayerPrefsProvider::DeleteAll();
    Restart();
    // Every lookup answers this id with a default item, none of which has it, so the call stops
    // before unlocking or wearing.
    EXPECT_FALSE(skins->UnlockAndWear("BoardPaint_99"));
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerStatus.__single.head"));
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerStatus.__single.board"));
}

TEST_F(PlayerSkinDataTest, DrawPriceFollowsTheOwnedNormalItemsOfTheKind) {
    // Owned counts are totals for the row, not additions to the row before.
    struct Case {
        int headsOwned;  // Normal heads won before
        int bodiesOwned;
        int headPrice;
        int bodyPrice;
    };
    // The first head is free, every later one 300; past the end of a list its last price holds.
    const Case cases[] = {{0, 0, 0, 100}, {1, 1, 300, 200}, {2, 2, 300, 400}, {4, 2, 300, 400}};
    const char* heads[] = {"Head_01", "Head_02", "Head_03", "Head_04"};
    const char* bodies[] = {"BodyPaint_01", "BodyPaint_02"};
    for (const auto& c : cases) {
        // Stored unlocks are not cleared between rows, so the counts may only grow from row to
        // row. Unlocking Head_01 again in a later row adds nothing, since the price counts owned
        // items and not calls.
        Restart();
        for (int i = 0; i < c.headsOwned; ++i) Head(heads[i])->Unlock();
        for (int i = 0; i < c.bodiesOwned; ++i) skins->GetBodyPaintData(bodies[i])->Unlock();
        // With two heads owned, index 2 is past the end of [0, 300], so the last price, 300, is
        // used. Two owned bodies still fall inside [100, 200, 400] and give 400.
        EXPECT_EQ(skins->GetGachaHeadPrice(), c.headPrice) << c.headsOwned;
        EXPECT_EQ(skins->GetGachaPrice(SkinListStatus::Head), c.headPrice);
        EXPECT_EQ(skins->IsHeadFree(), c.headPrice == 0);
        EXPECT_EQ(skins->GetGachaPrice(SkinListStatus::Body), c.bodyPrice) << c.bodiesOwned;
        EXPECT_EQ(skins->GetGachaPrice(SkinListStatus::Board), 50);
        // Neither the body nor the board list holds a 0, so the head price alone decides whether
        // anything is free.
        EXPECT_EQ(skins->IsAnyFree(), c.headPrice == 0);
        // A value outside the three kinds runs past the switch and costs 0.
        EXPECT_EQ(skins->GetGachaPrice(static_cast<SkinListStatus>(7)), 0);
    }
}

TEST_F(PlayerSkinDataTest, ADrawWinsOneItemShowsItAndOffersToWearItOnce) {
    ScreensProbe screens;
    std::set<std::string> won;
    // Four draws match the four Normal heads. Head_00 and Head_05 have other unlock methods and
    // can never be won.
    for (int draw = 0; draw < 4; ++draw) {
        ASSERT_TRUE(skins->Gacha(SkinListStatus::Head, nullptr));
        ASSERT_EQ(screens.shown.size(), static_cast<std::size_t>(draw + 1));
        EXPECT_EQ(screens.shown.back().rewardType, 3);
        // The dialog reports its closing twice: the list is rebuilt and the offer made once.
        screens.closes.back()();
        screens.closes.back()();
        EXPECT_EQ(screens.drawFinished, draw + 1);
        ASSERT_EQ(screens.offers.size(), static_cast<std::size_t>(draw + 1));
        // Reads the raw field and not IsUnlock(), which is also true for heads owned from the
        // start and would add Head_05 to the set.
        for (const auto& h : skins->headDatas)
            if (h->isUnlock) won.insert(h->id);
    }
    // Four different ids after four draws show that no draw repeated a head.
    EXPECT_EQ(won, (std::set<std::string>{"Head_01", "Head_02", "Head_03", "Head_04"}));
    // One refresh per draw; closing the dialog and making the offer add none.
    EXPECT_EQ(screens.notifies, 4);

    // Confirming the last offer wears that head.
    std::vector<std::string> shownOnCharacters;
    auto c = skins->OnHeadChange.Connect([&](const std::string& id) { shownOnCharacters.push_back(id); });
    // The three earlier offers are never confirmed, so exactly one head is announced to the
    // characters.
    screens.offers.back()();
    ASSERT_EQ(shownOnCharacters.size(), 1u);
    EXPECT_EQ(skins->playerStatus.CurrentHead(), shownOnCharacters[0]);
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerStatus.__single.head"), shownOnCharacters[0]);

    // Every Normal head is owned now: nothing left to draw, and a draw changes nothing.
    EXPECT_FALSE(skins->IsHeadAvailableToDraw());
    // Body and board paints are untouched, so the check over all kinds still finds something.
    EXPECT_TRUE(skins->IsAnySkinAvailableToDraw());
    EXPECT_FALSE(skins->GachaHead());
    EXPECT_EQ(skins->GetOneNotOwnedHeadData(), nullptr);
    EXPECT_EQ(skins->GetFirstGachaHead_First(), nullptr);
    EXPECT_FALSE(skins->Gacha(static_cast<SkinListStatus>(3), nullptr));
    // Neither the exhausted kind nor the unknown one opened another dialog.
    EXPECT_EQ(screens.shown.size(), 4u);
    // The miner's pick still finds body and board paints.
    EXPECT_NE(skins->GetOneNotOwnedPrize()->Kind(), SkinListStatus::Head);
}

TEST_F(PlayerSkinDataTest, SetHeadWithALockedHeadShowsItButKeepsTheStoredHead) {
    std::vector<std::string> shown;
    auto c = skins->OnHeadChange.Connect([&](const std::string& id) { shown.push_back(id); });
    skins->SetHead("Head_01");  // locked: tried on, not worn
    EXPECT_EQ(shown, (std::vector<std::string>{"Head_01"}));
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_00");
    // Trying on a locked head writes nothing, not even the default id.
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerStatus.__single.head"));

    Head("Head_01")->Unlock();
    // The same call as before, recorded this time because the head is now owned.
    skins->SetHead("Head_01");
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerStatus.__single.head"), "Head_01");
    skins->SetBody("BodyPaint_02");
    EXPECT_EQ(skins->playerStatus.CurrentBody(), "BodyPaint_00");

    // A stored head whose item is not owned any more falls back to the default, stored.
    PlayerPrefsProvider::SetString("__entity.PlayerSkinItemData_Head.Head_01.isUnlock", "__bool.False");
    Restart();
    // This read performs the fallback and stores it, so it has to come before the check of the
    // stored key below.
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_00");
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerStatus.__single.head"), "Head_00");

    // A damaged stored field leaves its item at its defaults and the others as stored.
    Head("Head_02")->Unlock();
    // The text cannot be read as a count, so loading Head_01 fails at this field.
    PlayerPrefsProvider::SetString("__entity.PlayerSkinItemData_Head.Head_01.watchAdTimes", "many");
    // Needed because the step above stored False for this head.
    PlayerPrefsProvider::SetString("__entity.PlayerSkinItemData_Head.Head_01.isUnlock", "__bool.True");
    // Init logs the failure and goes on, which is why Head_02 after it in the list still loads.
    EXPECT_NO_THROW(Restart());
    EXPECT_TRUE(Head("Head_01")->isUnlock);  // read before the damaged field
    EXPECT_EQ(Head("Head_01")->watchAdTimes, 0);
    EXPECT_TRUE(Head("Head_02")->IsUnlock());
}

TEST_F(PlayerSkinDataTest, ApplySkinOfAnOwnedNewItemClearsItsMarkAndWearsIt) {
    ScreensProbe screens;
    // Owned from the start and still marked new, unlike the Direct default.
    PlayerSkinItemData* gift = Head("Head_05");
    EXPECT_TRUE(skins->IsNewHead());
    gift->ApplySkin();
    EXPECT_FALSE(gift->IsNew());
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerSkinItemData_Head.Head_05.isNew"), "__bool.False");
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_05");
    // Head_05 was the only item reported as new; the locked ones do not raise the flag.
    EXPECT_FALSE(skins->IsAnyNewSkin());
    EXPECT_EQ(screens.notifies, 1);
    // A locked item is only tried on and stays new.
    Head("Head_02")->ApplySkin();
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_05");
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerSkinItemData_Head.Head_02.isNew"));
}

TEST_F(PlayerSkinDataTest, ThreeWatchedAdsOwnAnItemShowItAndWearItWhenTheDialogCloses) {
    ScreensProbe screens;
    auto ads = meta_testing::ScriptedAds::Install();
    std::vector<std::pair<std::string, std::string>> events;
    // The hook refers to the local events list, so it must be taken out again before that list
    // goes away, as the last line does.
    AnalyticsManager::LogCustomEventImpl = [&](const std::string& name, const AnalyticsParameters& p) {
        const auto* id = p.Find("item_id");
        // The parameter can be missing or hold another type; both are recorded as an empty id
        // instead of ending the test with an exception.
        events.emplace_back(name, id && std::holds_alternative<std::string>(*id) ? std::get<std::string>(*id) : "");
    };
    std::vector<std::string> worn;
    auto c = skins->OnHeadChange.Connect([&](const std::string& id) { worn.push_back(id); });
    PlayerSkinItemData* item = Head("Head_03");

    // The count and the ownership are those after the step, carried over from the steps before: 1,
    // 2, 2, 2, 3.
    struct Case {
        RewardResult answer;
        int watched;
        bool owned;
    };
    // requireAdTimes 3: a declined ad adds nothing, yet the callback runs every time.
    const Case cases[] = {{RewardResult::Success, 1, false},
                          {RewardResult::Success, 2, false},
                          {RewardResult::Declined, 2, false},
                          {RewardResult::Faild, 2, false},
                          {RewardResult::Success, 3, true}};
    for (const auto& step : cases) {
        // Each step queues exactly one answer, used up by the one ad that its UnlockByAd call
        // shows.
        ads->answers.push_back(step.answer);
        int completed = 0;
        item->UnlockByAd([&] { ++completed; });
        Frames(3);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(item->watchAdTimes, step.watched);
        EXPECT_EQ(item->IsUnlock(), step.owned);
    }
    EXPECT_EQ(PlayerPrefsProvider::GetInt("__entity.PlayerSkinItemData_Head.Head_03.watchAdTimes"), 3);
    EXPECT_FALSE(item->isUnlock);  // ownership rests on the watched ads
    EXPECT_EQ(ApplovinAdManager::RewardScene, "UnlocKSkin");
    // Five attempts give five events, so the click is logged even when the ad is declined or
    // fails.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], (std::pair<std::string, std::string>{"ad_click_DJHelmet", "Head_03"}));

    // Shown once, worn when the dialog closes, however often it reports closing.
    ASSERT_EQ(screens.shown.size(), 1u);
    EXPECT_EQ(screens.shown[0].rewardType, 3);
    // Unlike a draw, an ad unlock makes no separate offer; the item is put on when the dialog
    // closes, and not before.
    EXPECT_TRUE(worn.empty());
    screens.closes[0]();
    screens.closes[0]();
    EXPECT_EQ(worn, (std::vector<std::string>{"Head_03"}));
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_03");

    // An owned item or one ads cannot unlock is left alone (the latter without calling back).
    int completed = 0;
    ads->answers.push_back(RewardResult::Success);
    item->UnlockByAd([&] { ++completed; });
    Frames(3);
    EXPECT_EQ(item->watchAdTimes, 3);
    EXPECT_EQ(screens.shown.size(), 1u);
    Head("Head_05")->UnlockByAd([&] { ++completed; });
    Frames(3);
    // The one callback comes from the owned Head_03; Head_05 returned without calling back.
    EXPECT_EQ(completed, 1);
    // Five ads in the loop and one more for the owned Head_03 make six. Head_05 showed none.
    EXPECT_EQ(ads->shown, 6);
    AnalyticsManager::LogCustomEventImpl = nullptr;
}

TEST(PlayerSkinDataAsset, RefusesTablesWithoutPricesOrDefaultItemNamingTheTable) {
    // Swaps one field of an otherwise valid table, so a refusal can only come from that field.
    auto with = [](const char* key, const char* value) {
        auto fields = nlohmann::json::parse(kSkins);
        fields[key] = nlohmann::json::parse(value);
        return fields;
    };
    // The message is the expected beginning of the error text. The colour case gives only the
    // table's name, as the rest is worded by the item's reader.
    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"gachaPrice_head", "[]", "PlayerSkinData: gachaPrice_head is empty"},
        {"gachaPrice_board", "[-5]", "PlayerSkinData: gachaPrice_board holds -5, not a price"},
        {"bodyPaintDatas", R"([{"id": "BodyPaint_01"}])", "PlayerSkinData: bodyPaintDatas has no item BodyPaint_00"},
        {"headDatas", R"([{"id": "Head_00"}, {"id": "Head_00"}])", "PlayerSkinData: headDatas lists Head_00 twice"},
        {"boardPaintDatas", R"([{"id": "BoardPaint_00", "color": "nocolour"}])", "PlayerSkinData: boardPaintDatas"},
    };
    for (const auto& c : cases) {
        // A new object for each row, because a refused FromJson may leave its object partly
        // filled.
        PlayerSkinData asset;
        try {
            asset.FromJson(with(c.key, c.value));
            ADD_FAILURE() << c.key << " was taken";
        } catch (const engine::AssetError& e) {
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // A table missing from the asset is refused too.
    auto fields = nlohmann::json::parse(kSkins);
    // An absent field is skipped by the reader, so the price list of the new asset stays empty and
    // the later check refuses it.
    fields.erase("gachaPrice_body");
    PlayerSkinData asset;
    EXPECT_THROW(asset.FromJson(fields), engine::AssetError);
}

TEST(PlayerSkinDataAsset, TheShippedSkinsLoadWithTheirLooks) {
    engine::AssetDatabase::RegisterType<PlayerSkinData>("PlayerSkinData");
    auto shipped =
        engine::AssetDatabase::Load<PlayerSkinData>(std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/PlayerSkinData.json");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->gachaPrice_head, (std::vector<int>{0, 300}));
    std::set<std::string> colours;
    for (auto* item : {shipped->GetHeadData("Head_00"), shipped->GetBodyPaintData("BodyPaint_00"),
                       shipped->GetBoardPaintData("BoardPaint_00")}) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->unlockMethod, PlayerSkinItemData::UnlockMethod::Direct);
        EXPECT_GT(item->glow.a, 0.f);
    }
    // The key joins red and green only, so two heads that differ in blue alone would count as the
    // same look and fail the test.
    for (const auto& head : shipped->headDatas) colours.insert(std::to_string(head->color.r) + std::to_string(head->color.g));
    EXPECT_EQ(colours.size(), shipped->headDatas.size());  // every head looks different
    EXPECT_TRUE(shipped->IsHeadAvailableToDraw());
}

}  // namespace
