#include "meta/economy/MinerSystem.h"

#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITemplate.h"
#include "game/play/MainGamePlayData.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/MinerView.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/RewardScreens.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/testing/ScriptedAds.h"
#include "meta/testing/ServicesFixture.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewSystemUtilitys.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

constexpr const char* kSkins = R"({
    "gachaPrice_head": [0, 300], "gachaPrice_body": [100], "gachaPrice_board": [50],
    "headDatas": [{"id": "Head_00", "unlockMethod": 0}, {"id": "Head_01"}, {"id": "Head_02"}],
    "bodyPaintDatas": [{"id": "BodyPaint_00", "unlockMethod": 0}, {"id": "BodyPaint_01"}],
    "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0}, {"id": "BoardPaint_01"}]
})";

// The overlay as the miner drives it: what it was told, in order.
struct FakeView : MinerView {
    std::vector<std::string> calls;
    std::array<PlayerSkinItemData*, 3> started{};
    float progress = -1.f;
    void OnStartMine(const std::array<PlayerSkinItemData*, 3>& prizes) override {
        started = prizes;
        calls.push_back("start");
    }
    void PlayMineAnim(bool isFinal) override { calls.push_back(isFinal ? "anim final" : "anim"); }
    void UpdateProgress(float current, float max, bool) override { progress = current / max; }
    engine::Vector3 GetItemPosition(int i) override { return {static_cast<float>(i), 0.f, 0.f}; }
    void SwitchIconColor(int i, bool light) override { calls.push_back("light " + std::to_string(i) + (light ? "" : " dark")); }
    void SwitchEquipBtn(int i, bool) override { calls.push_back("equip " + std::to_string(i)); }
    void SwitchLockIcon(int i) override { calls.push_back("unlock " + std::to_string(i)); }
    void WaitingView() override { calls.push_back("waiting"); }
    void TotalyCompleteView() override { calls.push_back("complete"); }
};

class MinerSystemTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        configured.FromJson(nlohmann::json::parse(kSkins));
        skins = std::make_unique<PlayerSkinData>(configured);
        skins->Init();
        miner.playerSkinData = skins.get();
        miner.mainGamePlaydata = &play;
        // Fixed draws by range: taps of a box, coins of a tap, progress of a broken box.
        miner.drawRange = [this](float min, float) { return draws.at(min); };
        MinerSystem::screens.view = [this] { return &view; };
        MinerSystem::screens.spawnSoda = [this] { ++sodas; };
        MinerSystem::screens.spawnMine = [this](engine::Vector3 at) { ++mines[static_cast<int>(at.x)]; };
        RewardScreens::showReward = [this](std::vector<RewardScreens::Prize> prizes, std::function<void()> onClosed) {
            for (auto& p : prizes) shown.push_back(p.displayText);
            closes.push_back(std::move(onClosed));
        };
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters& p) {
            std::string line = name;
            for (const auto& [key, value] : p.Entries())
                if (const auto* n = std::get_if<std::int32_t>(&value)) line += " " + key + "=" + std::to_string(*n);
            events.push_back(line);
        };
        MainGamePlayData::addCoinsToStore = [this](int amount, const std::string& des) {
            stored += amount;
            reasons.push_back(des);
        };
    }
    void TearDown() override {
        MinerSystem::screens = {};
        RewardScreens::Reset();
        MainGamePlayData::addCoinsToStore = nullptr;
        ServicesFixture::TearDown();
    }
    void SetPlays(int n) { PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, n); }
    // The three prizes set by the test (a run picks them at random).
    void Prizes(const char* a, const char* b, const char* c) {
        auto item = [this](const char* id) -> PlayerSkinItemData* {
            if (auto* h = skins->GetItem(SkinListStatus::Head, id); h && h->id == id) return h;
            if (auto* p = skins->GetItem(SkinListStatus::Body, id); p && p->id == id) return p;
            return skins->GetItem(SkinListStatus::Board, id);
        };
        miner.prize = {item(a), item(b), item(c)};
    }

    PlayerSkinData configured;
    std::unique_ptr<PlayerSkinData> skins;
    MainGamePlayData play;
    MinerSystem miner;
    FakeView view;
    std::map<float, float> draws{{4.f, 4.5f}, {2.f, 3.f}};  // 4 taps, 3 coins
    int sodas = 0;
    std::map<int, int> mines;
    int stored = 0;
    std::vector<std::string> reasons;
    std::vector<std::string> events;
    std::vector<std::string> shown;
    std::vector<std::function<void()>> closes;
};

// The results of the first two plays show no box; from the third play on it comes up, unless every drawable
// skin is owned or there is no overlay to show it on (nobody could close it).
TEST_F(MinerSystemTest, TheBoxComesFromTheThirdPlayOnWhileSkinsAreLeft) {
    struct Case {
        int playsCounted;
        bool allOwned;
        bool overlay;
        bool box;
    } cases[] = {{0, false, true, false}, {1, false, true, false}, {2, false, true, true},
                 {5, false, true, true},  {2, false, false, false}, {2, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playsCounted);
        SetPlays(c.playsCounted);
        MinerSystem::screens.view = [this, overlay = c.overlay]() -> MinerView* { return overlay ? &view : nullptr; };
        if (c.allOwned)
            for (const char* id : {"Head_01", "Head_02", "BodyPaint_01", "BoardPaint_01"})
                for (auto kind : {SkinListStatus::Head, SkinListStatus::Body, SkinListStatus::Board})
                    if (auto* item = skins->GetItem(kind, id); item && item->id == id) item->Unlock();
        view.calls.clear();
        auto run = miner.Mining();
        const bool waiting = run.MoveNext();
        EXPECT_EQ(waiting, c.box);
        EXPECT_EQ(view.calls == std::vector<std::string>{"start"}, c.box);
        if (c.box) {
            for (auto* p : view.started) ASSERT_NE(p, nullptr);
            for (auto* p : view.started) EXPECT_FALSE(p->IsUnlock());
            EXPECT_EQ(ApplovinAdManager::BannerScene, "BannerResultMine");
            miner.CancelMin();
            EXPECT_FALSE(run.MoveNext());
        }
    }
}

// A broken box takes the drawn progress (1.35 times on the run's first box, then cut) off all three counters
// and flies twice the uncut progress in mine effects to each slot.
TEST_F(MinerSystemTest, ABrokenBoxMovesTheGaugeByTheDrawnProgress) {
    struct Case {
        bool firstBox;
        float drawn;
        std::array<int, 3> before, after;
        int minesPerSlot;
    } cases[] = {
        {true, 3.7f, {6, 10, 15}, {2, 6, 11}, 10},  // 3.7 x 1.35 = 4.995, cut to 4
        {true, 2.f, {6, 10, 15}, {4, 8, 13}, 6},    // 2.7 -> 2
        {false, 3.7f, {6, 10, 15}, {3, 7, 12}, 8},
        {false, 4.f, {2, 6, 11}, {0, 2, 7}, 8},  // never below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        Prizes("Head_01", "BodyPaint_01", "BoardPaint_01");
        miner.currentMineingRequireTimes = c.before;
        miner.isFirstFree = c.firstBox;
        draws[2.f] = c.drawn;
        mines.clear();
        auto broken = miner.MineComplete();
        broken.MoveNext();
        EXPECT_EQ(miner.currentMineingRequireTimes, c.after);
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(mines[slot], c.minesPerSlot) << slot;
        EXPECT_FALSE(miner.isFirstFree);
        EXPECT_FLOAT_EQ(view.progress, static_cast<float>(15 - c.after[2]) / 15.f);
        EXPECT_FLOAT_EQ(miner.GetItemProgress(0), static_cast<float>(c.after[0]) / 15.f);
    }
}

// Every tap pays the drawn coins into the play and flies twice as many sodas; the box's last tap breaks it;
// a tap with no taps left, or during the tap animation, pays nothing.
TEST_F(MinerSystemTest, TapsPayCoinsUntilTheBoxBreaksAndThenNothing) {
    SetPlays(2);
    auto run = miner.Mining();
    run.MoveNext();
    ASSERT_EQ(miner.CurrentMineRequireTime, 4);

    miner.isMineAnimationPlaying = true;
    EXPECT_EQ(miner.SingleMine(), 0);
    miner.isMineAnimationPlaying = false;
    for (int tap = 0; tap < 4; ++tap) EXPECT_EQ(miner.SingleMine(), 3) << tap;
    EXPECT_EQ(miner.SingleMine(), 0);  // broken: waiting for an ad

    EXPECT_EQ(sodas, 24);
    EXPECT_EQ(play.accumlateCurrencyAmount, 12);
    EXPECT_EQ(stored, 12);
    EXPECT_EQ(reasons, std::vector<std::string>(4, "Result_Coin"));
    EXPECT_EQ(std::vector<std::string>(view.calls.begin(), view.calls.begin() + 5),
              (std::vector<std::string>{"start", "anim", "anim", "anim", "anim final"}));
    EXPECT_EQ(miner.CurrentMineRequireTime, 0);
    miner.CancelMin();
    EXPECT_EQ(miner.SingleMine(), 0);
    run.MoveNext();
}

// A won prize is unlocked, lit and shown in the reward dialog once; a later box does not show it again; the
// prize event comes once however often the dialog reports its close; the overlay then offers what is left.
TEST_F(MinerSystemTest, AWonPrizeIsPaidAndShownOnce) {
    Prizes("Head_01", "BodyPaint_01", "BoardPaint_01");
    miner.currentMineingRequireTimes = {3, 10, 15};
    miner.isFirstFree = false;
    draws[2.f] = 3.f;
    int prizeEvents = 0;
    auto handle = miner.OnGetPrize.Connect([&] { ++prizeEvents; });
    for (int box = 0; box < 2; ++box) {
        auto broken = miner.MineComplete();
        for (bool more = true; more;) {
            Frame(0.25f);
            engine::StepScope step(0.25f, 0.25f);
            more = broken.MoveNext();
        }
    }
    EXPECT_TRUE(skins->GetItem(SkinListStatus::Head, "Head_01")->IsUnlock());
    EXPECT_FALSE(skins->GetItem(SkinListStatus::Body, "BodyPaint_01")->IsUnlock());
    EXPECT_EQ(shown, std::vector<std::string>{"Head"});
    ASSERT_EQ(closes.size(), 1u);
    closes[0]();
    closes[0]();
    EXPECT_EQ(prizeEvents, 1);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "unlock 0"), 1);
    EXPECT_EQ(view.calls.back(), "waiting");
}

// Two slots with the same item: winning it in the first already counts the second as owned; wearing a won
// body paint puts on the body paint.
TEST_F(MinerSystemTest, OwnedItemsNotSlotsEndTheRunAndEquipWearsByKind) {
    Prizes("BodyPaint_01", "BodyPaint_01", "Head_01");
    miner.currentMineingRequireTimes = {1, 10, 1};
    miner.isFirstFree = false;
    draws[2.f] = 2.f;
    auto broken = miner.MineComplete();
    broken.MoveNext();
    EXPECT_TRUE(miner.IsMineTotalyFinish());
    EXPECT_EQ(view.calls.back(), "complete");

    miner.Equip(0);
    EXPECT_EQ(skins->playerStatus.body, "BodyPaint_01");
    EXPECT_EQ(skins->playerStatus.head, PlayerSkinData::DefaultHeadId);
    miner.Equip(7);  // no such slot: nothing
}

// A new box costs a rewarded ad: only a watched one gives it, once per advert, and the ad counts as its first
// tap.
TEST_F(MinerSystemTest, ANewBoxComesOnlyForAWatchedAd) {
    auto ads = meta_testing::ScriptedAds::Install();
    SetPlays(2);
    auto run = miner.Mining();
    run.MoveNext();
    Prizes("Head_01", "BodyPaint_01", "BoardPaint_01");
    skins->GetItem(SkinListStatus::Head, "Head_01")->Unlock();
    miner.CurrentMineRequireTime = 0;
    ads->answers = {RewardResult::Declined, RewardResult::Success};

    miner.WatchAdGetMoreTime();
    Frames(3);
    EXPECT_EQ(miner.CurrentMineRequireTime, 0);
    EXPECT_EQ(stored, 0);

    miner.WatchAdGetMoreTime();
    miner.WatchAdGetMoreTime();  // pressed again while the advert loads: no second advert, no second box
    Frames(3);
    EXPECT_EQ(ads->shown, 2);
    EXPECT_EQ(miner.MaxMineRequireTime, 4);
    EXPECT_EQ(miner.CurrentMineRequireTime, 3);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(ApplovinAdManager::RewardScene, "ResultMineAd");
    EXPECT_EQ(events, (std::vector<std::string>{"ad_click_SettlementBox Times=1", "ad_click_SettlementBox Times=1"}));
    miner.CancelMin();
    run.MoveNext();
}

// On a real page controller: the run shows the box's overlay and, once the player closes the box, leaves it
// itself, even with no screen of the overlay doing it (live overlays are looked up by the page's name), and
// also when the box is closed before its page has finished coming in.
TEST_F(MinerSystemTest, TheRunLeavesItsOverlayWhenThePlayerClosesTheBox) {
    using namespace ZelkorGames::ViewSystem;
    engine::ui::Screen::SetResolution(1080, 1920);
    ViewSystemUtilitys::ClearRectTransformCache();
    world.CreateGameObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto library = std::make_shared<engine::ui::TemplateLibrary>(world, "");
    engine::GameObject* box = world.CreateTemplate("Box");
    engine::ui::EnsureRectTransform(*box);
    box->AddComponent<ViewElement>();
    library->Add("Box", box);
    auto data = std::make_shared<ViewSystemSaveData>();
    data->globalSetting.ViewControllerObjectPath = "ViewController";
    ViewPage& page = *data->viewPages.emplace_back().viewPage;
    page.name = MinerSystem::kPage;
    page.viewPageType = ViewPageType::Overlay;
    ViewPageItem& item = page.viewPageItems.emplace_back();
    item.name = item.viewElementObjectName = "Box";
    engine::GameObject* host = world.CreateGameObject("ViewController");
    host->SetActive(false);
    auto* views = host->AddComponent<ViewController>();
    views->viewSystemSaveData = data;
    views->templates = library;
    host->SetActive(true);
    Frame(0.f);

    auto ads = meta_testing::ScriptedAds::Install();
    SetPlays(2);
    // Closed once the box is in, and closed while its page still slides in (a quick tap on its close button).
    for (int framesShown : {5, 0}) {
        SCOPED_TRACE("closed after " + std::to_string(framesShown) + " frames");
        auto run = miner.Mining();
        ASSERT_TRUE(run.MoveNext());
        Frames(framesShown);
        EXPECT_TRUE(views->IsOverPageLive(MinerSystem::kPage, false));
        miner.CancelMin();
        EXPECT_FALSE(run.MoveNext());
        Frames(30);
        EXPECT_FALSE(views->IsOverPageLive(MinerSystem::kPage, true));
    }

    world.Shutdown();
    ViewController::Instance.reset();
    engine::ui::Screen::Reset();
}

}  // namespace
