// The developer panel driven through its ImGui context as a window would drive it: its buttons run the
// developer actions and open the test scenes, and the pointer goes to it only over its windows.
#include "meta/devtools/DeveloperPanel.h"
#if defined(TUNEWAY_DEVELOPER)

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "engine/audio/SdlCaptureDevice.h"
#include "engine/ui/Image.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviour.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/VIPManager.h"
#include "meta/devtools/AudioOutputTester.h"
#include "meta/devtools/DeveloperOptions.h"
#include "meta/devtools/DeveloperTestScenes.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/MinerView.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/testing/ServicesFixture.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

constexpr float kW = 540.f, kH = 960.f;

constexpr const char* kSkins = R"({
    "gachaPrice_head": [0, 300], "gachaPrice_body": [100], "gachaPrice_board": [50],
    "headDatas": [{"id": "Head_00", "unlockMethod": 0}, {"id": "Head_01"}, {"id": "Head_02"}],
    "bodyPaintDatas": [{"id": "BodyPaint_00", "unlockMethod": 0}, {"id": "BodyPaint_01"}],
    "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0}, {"id": "BoardPaint_01"}]
})";

// The treasure box overlay: what the miner told it.
struct BoxView : MinerView {
    std::vector<std::string> calls;
    std::array<PlayerSkinItemData*, 3> started{};
    void OnStartMine(const std::array<PlayerSkinItemData*, 3>& prizes) override {
        started = prizes;
        calls.push_back("start");
    }
    void PlayMineAnim(bool) override {}
    void UpdateProgress(float, float, bool) override {}
    engine::Vector3 GetItemPosition(int) override { return {}; }
    void SwitchIconColor(int, bool) override {}
    void SwitchEquipBtn(int, bool) override {}
    void SwitchLockIcon(int) override {}
    void WaitingView() override {}
    void TotalyCompleteView() override {}
};

class DeveloperPanelTest : public meta_testing::ServicesFixture {
public:
    void SetUp() override {
        ServicesFixture::SetUp();
        coins.datas.emplace_back(Currency::Type::Coin);
        coins.Init();
        configured.FromJson(nlohmann::json::parse(kSkins));
        skins = std::make_unique<PlayerSkinData>(configured);
        skins->Init();
        miner.playerSkinData = skins.get();
        miner.mainGamePlaydata = &play;
        MinerSystem::screens.view = [this] { return &view; };
        options().currency = [this] { return &coins; };
        options().miner = [this] { return &miner; };
        options().cloudSave = [] { return nullptr; };
        panel.SetOpen(true);
        Show();
    }
    void TearDown() override {
        miner.CancelMin();
        Frames(2);
        for (const std::string& name : DeveloperTestScenes::Names()) DeveloperTestScenes::Close(world, name);
        options().currency = nullptr;
        options().miner = nullptr;
        options().cloudSave = nullptr;
        MinerSystem::screens = {};
        NoteBehaviour::SetIsIndicateNextNote(false);
        ServicesFixture::TearDown();
    }
    static DeveloperOptions& options() { return DeveloperOptions::Current(); }

    // One game frame, then one frame of the panel.
    void Show() {
        Frame(1.f / 60.f);
        panel.Frame(world, kW, kH, 1.f, 1.f / 60.f);
    }
    // A left click on a button of the panel, frame by frame through the panel's ImGui input.
    void Click(const std::string& label) {
        Show();
        const auto rect = panel.ItemRect(label);
        ASSERT_TRUE(rect) << label << " is not in the panel";
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(panel.context());
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(rect->x + rect->width / 2, rect->y + rect->height / 2);
        ImGui::SetCurrentContext(previous);
        Show();
        io.MouseDown[0] = true;
        Show();
        io.MouseDown[0] = false;
        Show();
    }
    int Pending(int id) {
        int n = 0;
        for (const auto& p : Notifications().Pending()) n += p.id == id;
        return n;
    }

    DeveloperPanel panel;
    CurrencySystem coins;
    PlayerSkinData configured;
    std::unique_ptr<PlayerSkinData> skins;
    MainGamePlayData play;
    MinerSystem miner;
    BoxView view;
};

TEST_F(DeveloperPanelTest, ButtonsRunTheirActions) {
    struct Case {
        const char* button;
        std::function<void(DeveloperPanelTest&)> before;
        std::function<void(DeveloperPanelTest&)> check;
    };
    const Case cases[] = {
        {"CoinZero", [](DeveloperPanelTest& t) { t.coins.GetCurrency(Currency::Type::Coin)->setAmount(250); },
         [](DeveloperPanelTest& t) { EXPECT_EQ(t.coins.GetCurrency(Currency::Type::Coin)->amount(), 0); }},
        {"SetTo_New_Method", [](DeveloperPanelTest&) { NoteBehaviour::SetIsIndicateNextNote(false); },
         [](DeveloperPanelTest&) { EXPECT_TRUE(NoteBehaviour::IsIndicateNextNote); }},
        {"SetTo_Nine_Grid", [](DeveloperPanelTest&) { NoteBehaviour::SetIsIndicateNextNote(true); },
         [](DeveloperPanelTest&) { EXPECT_FALSE(NoteBehaviour::IsIndicateNextNote); }},
        {"TestPush2", [](DeveloperPanelTest&) {}, [](DeveloperPanelTest& t) { EXPECT_EQ(t.Pending(1001), 1); }},
        // The treasure box of the third play on: three prizes the player does not own, the result's banner.
        {"Mine", [](DeveloperPanelTest&) { PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 2); },
         [](DeveloperPanelTest& t) {
             EXPECT_EQ(t.view.calls, std::vector<std::string>{"start"});
             for (auto* p : t.view.started) {
                 ASSERT_NE(p, nullptr);
                 EXPECT_FALSE(p->IsUnlock());
             }
             EXPECT_EQ(ApplovinAdManager::BannerScene, "BannerResultMine");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.before(*this);
        Click(c.button);
        c.check(*this);
    }
    // One click runs its action once.
    Click("TestPush");
    Click("TestPush");
    EXPECT_EQ(Pending(1000), 1);
}

TEST_F(DeveloperPanelTest, TestScenesOpenBesideTheGameAndCloseFromTheirWindow) {
    Click(DeveloperTestScenes::kAudioOutput);
    Show();
    engine::GameObject* root = DeveloperTestScenes::Root(world, DeveloperTestScenes::kAudioOutput);
    ASSERT_NE(root, nullptr);
    auto* tester = root->GetComponent<AudioOutputTester>();
    ASSERT_NE(tester, nullptr);
    // No audio output in the test: the scene says so and goes on.
    EXPECT_NE(tester->Description.find("Failed to create.\n"), std::string::npos);
    EXPECT_EQ(tester->Latency.rfind("Latency (AAudio Only): ", 0), 0u);

    Click(DeveloperTestScenes::kTouchPlay);
    EXPECT_TRUE(tester->isTouchPlay);
    auto* image = root->transform()->Find(DeveloperTestScenes::kTouchPlay)->gameObject()->GetComponent<engine::ui::Image>();
    EXPECT_EQ(image->color(), tester->EnableColor);
    Click(DeveloperTestScenes::kTouchPlay);
    EXPECT_FALSE(tester->isTouchPlay);
    EXPECT_EQ(image->color(), engine::Color::White());
    // The device's capture device records (the test driver's gives silence); without one the reason replaces
    // the description and recording stays off.
    std::string noCapture;
    const bool capture = engine::audio::OpenSdlCapture(48000, noCapture) != nullptr;
    Click(DeveloperTestScenes::kRecording);
    EXPECT_EQ(tester->isRecording, capture);
    if (capture) {
        Click(DeveloperTestScenes::kRecording);
        EXPECT_FALSE(tester->isRecording);
    } else {
        EXPECT_EQ(tester->Description, noCapture);
    }

    Click(std::string("Close##") + DeveloperTestScenes::kAudioOutput);
    Show();
    EXPECT_EQ(DeveloperTestScenes::Root(world, DeveloperTestScenes::kAudioOutput), nullptr);
    EXPECT_FALSE(panel.ItemRect(DeveloperTestScenes::kTouchPlay));

    // Offline stand-in: the light is red and says so.
    Click(DeveloperTestScenes::kNetworkCheck);
    Show();
    root = DeveloperTestScenes::Root(world, DeveloperTestScenes::kNetworkCheck);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(panel.ItemRect(std::string("Close##") + DeveloperTestScenes::kNetworkCheck));
    // Opening an open scene keeps it.
    EXPECT_TRUE(DeveloperTestScenes::Open(world, DeveloperTestScenes::kNetworkCheck));
    EXPECT_EQ(DeveloperTestScenes::Root(world, DeveloperTestScenes::kNetworkCheck), root);
    EXPECT_FALSE(DeveloperTestScenes::Open(world, "NoSuchScene"));
}

TEST_F(DeveloperPanelTest, PointerGoesToThePanelOnlyOverItsWindows) {
    const auto coinZero = panel.ItemRect("CoinZero");
    ASSERT_TRUE(coinZero);
    const float x = coinZero->x + coinZero->width / 2, y = coinZero->y + coinZero->height / 2;
    const float outX = kW - 10.f, outY = kH - 10.f;
    ASSERT_TRUE(panel.Covers(x, y));
    ASSERT_FALSE(panel.Covers(outX, outY));

    // A press outside is the game's, and so is its release over the panel.
    EXPECT_FALSE(panel.FeedPointerButton(0, true, outX, outY));
    EXPECT_FALSE(panel.FeedPointerMove(x, y));
    EXPECT_FALSE(panel.FeedPointerButton(0, false, x, y));

    // A press over the panel is its own until released, wherever the pointer goes meanwhile.
    coins.GetCurrency(Currency::Type::Coin)->setAmount(30);
    EXPECT_TRUE(panel.FeedPointerButton(0, true, x, y));
    EXPECT_TRUE(panel.FeedPointerMove(outX, outY));
    EXPECT_TRUE(panel.FeedPointerButton(0, false, outX, outY));
    EXPECT_FALSE(panel.FeedPointerMove(outX, outY));
    EXPECT_FALSE(panel.FeedWheel(outX, outY, 1.f));
    EXPECT_TRUE(panel.FeedWheel(x, y, 1.f));
    // Press and release are shown to a frame each, so the press never became a click.
    Show();
    Show();
    EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 30) << "a press released off its button clicked it";

    // A click whose press and release come between two frames still presses the button, once.
    panel.FeedPointerMove(x, y);
    EXPECT_TRUE(panel.FeedPointerButton(0, true, x, y));
    EXPECT_TRUE(panel.FeedPointerButton(0, false, x, y));
    Show();
    Show();
    EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 0);
    coins.GetCurrency(Currency::Type::Coin)->setAmount(30);
    Show();
    EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 30);

    // A press ended by the window losing focus clicks nothing.
    EXPECT_TRUE(panel.FeedPointerButton(0, true, x, y));
    Show();
    panel.CancelPointer();
    EXPECT_FALSE(panel.HoldsPointer());
    EXPECT_FALSE(panel.FeedPointerMove(x, y));
    Show();
    Show();
    EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 30);

    // Closing drops a held press: reopened, the button was never clicked, and a closed panel takes nothing.
    EXPECT_TRUE(panel.FeedPointerButton(0, true, x, y));
    Show();
    panel.SetOpen(false);
    EXPECT_FALSE(panel.HoldsPointer());
    EXPECT_EQ(panel.Frame(world, kW, kH, 1.f, 1.f / 60.f), nullptr);
    EXPECT_FALSE(panel.FeedPointerButton(0, true, x, y));
    EXPECT_FALSE(panel.FeedPointerButton(0, false, x, y));
    panel.SetOpen(true);
    Show();
    Show();
    EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 30);
}

}  // namespace

#endif
