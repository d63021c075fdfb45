// The gallery: a frame of every screen, dialog and overlay, at 540 × 960 and at 1080 × 1920, in English and in
// Simplified Chinese, written to gallery/<shape>-<language>/ under the build folder (or TUNEWAY_GALLERY_DIR)
// and checked: texts inside their rects and apart from each other, no markup shown as text, nothing over a
// modal box's dimming but the box. The item pictures have their own sheet (ItemPictures_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/CoverImage.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/ads/VIPManager.h"
#include "platform/localization/Localization.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/common/ScriptLocalization.h"
#include "ui/play/UI_GameplayDisplay.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/songs/UI_CoverFlowScrollView.h"
#include "ui/songs/UI_SongListFull.h"
#include "ui/testing/EconomyFixture.h"
#include "ui/testing/Gallery.h"

namespace {

struct Look {
    int width, height;
    const char* language;
};

class GalleryTest : public ui_testing::EconomyFixture, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        ui_testing::GalleryBuilder();
        EconomyFixture::SetUp();
        // The shipped items, so each shows its own picture.
        const std::string resources = std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/";
        skinAsset.FromJson(engine::AssetDatabase::ReadJson(resources + "PlayerSkinData.json")["fields"]);
        coinAsset.FromJson(engine::AssetDatabase::ReadJson(resources + "CurrencySystem.json")["fields"]);
        const Look look = GetParam();
        engine::ui::Screen::SetResolution(look.width, look.height);
        dir = (std::getenv("TUNEWAY_GALLERY_DIR") ? std::string(std::getenv("TUNEWAY_GALLERY_DIR")) : std::string("gallery")) + "/" +
              std::to_string(look.width) + "x" + std::to_string(look.height) + "-" + look.language;
        std::filesystem::create_directories(dir);
        // A small catalogue with covers, so the lists have rows and the pills their difficulty.
        auto cover = std::make_shared<CoverImage>();
        cover->width = cover->height = 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                cover->pixels.insert(cover->pixels.end(), {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(60 + y * 4), 210, 255});
        catalogue.cachedTexture["cover.png"] = cover;
        catalogue.FromJson(engine::AssetDatabase::ReadJson(resources + "SongSaveDataManager.json")["fields"]);
        const char* titles[] = {"Velvet Circuit", "Low Tide", "Halo Street", "Paper Moons", "Starfall", "Pulse Runner", "Afterglow", "Glass City"};
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_shared<RuntimeSongData>();
            s->id = titles[i];
            s->songSaveDataManager = &catalogue;
            s->metadata.title = titles[i];
            s->metadata.author = "Tuneway Studio";
            s->metadata.imagePath = "cover.png";
            s->metadata.audioPath = s->id + ".wav";
            s->difficulty = static_cast<SongDifficulty>(i % 3);
            s->isUnlockByDefault = i % 3 != 2;
            catalogue.songDatas.push_back(s);
        }
        catalogue.IsInit = true;
        song = catalogue.songDatas.front();
        song->difficulty = SongDifficulty::Hard;
        // English texts that read otherwise in the shot's language: one of them on screen was not redone.
        if (std::string(look.language) != "en") {
            const std::string terms = std::string(TUNEWAY_SOURCE_ASSETS) + "/terms/";
            const auto en = engine::AssetDatabase::ReadJson(terms + "en.json");
            const auto own = engine::AssetDatabase::ReadJson(terms + look.language + ".json");
            for (auto it = en.begin(); it != en.end(); ++it) {
                if (!it.value().is_string() || !own.contains(it.key())) continue;
                const std::string english = it.value().get<std::string>();
                if (english.find('{') == std::string::npos && english.size() >= 2 && own[it.key()] != english) english_[english] = it.key();
            }
        }
    }
    void TearDown() override {
        MainGamePlayData::currentSongData.reset();
        EconomyFixture::TearDown();
    }

    void Shoot(const std::string& name, const std::string& modalRoot = "") {
        Frames(12, 0.05f);
        std::string error;
        std::vector<std::string> found;
        ASSERT_TRUE(ui_testing::ShootAndCheck(world, GetParam().width, GetParam().height, dir, {name, modalRoot, &english_}, found, error))
            << error;
        problems.insert(problems.end(), found.begin(), found.end());
    }
    void Overlay(const std::string& page, const std::string& name = "") {
        views->ShowOverlayViewPage(page);
        Shoot(name.empty() ? page : name);
        views->LeaveOverlayViewPage(page);
        Frames(8, 0.05f);
    }

    // Boots in English, then changes to the shot's language, as a player does in the settings.
    void Start() {
        BootEconomy();
        world.FindObjectsOfType<UI_SongListFull>(true).front()->songDataManager = &catalogue;
        for (auto* page : world.FindObjectsOfType<UI_ResultInfo>(true)) page->songSaveDataManager = &catalogue;
        for (auto* hud : world.FindObjectsOfType<UI_GameplaySongInfo>(true)) hud->songsaveDataManager = &catalogue;
        ShowFull("SongList_Full");
        Frames(3);
        platform::Localization::SetCurrentLanguage(GetParam().language);
        Frames(3);
        MainGamePlayData::currentSongData = song;
    }
    // Every problem fails the test and goes to <dir>/problems-<test>.txt.
    void Report() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        FILE* report = std::fopen((dir + "/problems-" + test.substr(0, test.find('/')) + ".txt").c_str(), "w");
        for (const std::string& p : problems) {
            ADD_FAILURE() << p;
            if (report) std::fprintf(report, "%s\n", p.c_str());
        }
        if (report) std::fclose(report);
    }

    std::string dir;
    SongSaveDataManager catalogue;
    std::shared_ptr<RuntimeSongData> song;
    std::map<std::string, std::string> english_;
    std::vector<std::string> problems;
};

// The pages and the overlays over them.
TEST_P(GalleryTest, PagesAndOverlaysReadClearly) {
    Start();

    for (const char* page : {"Home", "SongList_Full", "Skin", "Store", "Workshop"}) {
        ShowFull(page);
        Shoot(page);
    }
    ShowFull("SongList_Full");
    for (const char* page : {"SettingWindow", "Credit", "LuckyDraw", "LuckyDrawInfo", "CloudSave", "FirstGift", "TimeSoda", "UserLevelUp",
                             "SelectMusicSource", "Share", "Loading"})
        Overlay(page);
    ShowFull("Skin");
    Overlay("Tutorial_Skin");
    // Last: its cells start loading their songs, which keeps the loading overlay up.
    ShowFull("CoverFlow");
    if (auto* flow = world.FindObjectsOfType<UI_CoverFlowScrollView>(true).front()) {
        flow->songSaveDataManager = &catalogue;
        flow->UpdateData(catalogue.songDatas);
        flow->SelectCell(2);
    }
    Shoot("CoverFlow");

    Report();
}

// The dialogs, the prizes, the treasure box, the play and its result.
TEST_P(GalleryTest, DialogsAndPlayReadClearly) {
    Start();
    // Dialogs: a one-button box, then the two-button box that follows it.
    ShowFull("SongList_Full");
    using platform::Localization;
    UI_MessageBox::Show("", Localization::GetTranslation("Tutorial/Tutorial_Heart"),
                        {BtnWrapper{Localization::GetTranslation("Confirm"), nullptr, BtnColor::PinkYellow, true}}, "TutorialHeart");
    Shoot("MessageBox_OneButton", "MessageBox");
    UI_MessageBox::Close();
    Frames(10, 0.05f);
    // As the back key asks when nothing is left to go back to.
    UI_MessageBox::Show(ScriptLocalization::Info(), ScriptLocalization::QuitAppCheckMsg(),
                        {{ScriptLocalization::Confirm(), [] {}, BtnColor::Pink, true}, {ScriptLocalization::Cancel(), [] {}, BtnColor::Green, true}},
                        "", nullptr, BtnLayout::Horizon, nullptr, true);
    Shoot("MessageBox_TwoButtons", "MessageBox");
    UI_MessageBox::Close();
    Frames(10, 0.05f);
    // A box over the song list, and the lucky draw's rules over its board: only the box shows above the dimming.
    ShowFull("SongList_Full");
    UI_MessageBox::Show("", Localization::GetTranslation("UnlockSongConfirm_NotEnough"),
                        {BtnWrapper{Localization::GetTranslation("OK"), nullptr, BtnColor::Green, true}});
    Shoot("MessageBox_OverSongList", "MessageBox");
    UI_MessageBox::Close();
    Frames(10, 0.05f);
    views->ShowOverlayViewPage("LuckyDraw");
    Frames(10, 0.05f);
    views->ShowOverlayViewPage("LuckyDrawInfo");
    Shoot("LuckyDrawInfo_OverLuckyDraw", "LuckyDrawInfoPanel");
    views->LeaveOverlayViewPage("LuckyDrawInfo");
    views->LeaveOverlayViewPage("LuckyDraw");
    Frames(10, 0.05f);

    // The bubble over the coins when a price is out of reach.
    ShowFull("Skin");
    ui->ShowCurrencyNotEnoughBubble();
    Frames(6, 0.05f);
    Shoot("NotEnoughBubble");
    Frames(80, 0.05f);

    // The prizes: a skin, then the lucky draw's song.
    PrizeData skin;
    skin.iconSprite = skins->headDatas[3]->itemSprite;
    skin.rewardType = RewardType::SkinHead;
    skin.DisplayText = Localization::GetTranslation("Head");
    UI_GetReward::Show({skin}, nullptr);
    Frames(50, 0.05f);  // the title, then the prize pops in
    Shoot("GetReward_Skin");
    UI_GetReward::Close();
    Frames(10, 0.05f);
    PrizeData songPrize;
    songPrize.rewardType = RewardType::Other;
    songPrize.DisplayText = "<sprite=3>Signal Bloom<size=70%><color=#4AA3FF> (Normal)</color></size>\n<size=60%><color=#C6C6C6>Tuneway Studio</color></size>";
    UI_GetReward::Show({songPrize}, nullptr);
    Frames(50, 0.05f);
    Shoot("GetReward_Song");
    UI_GetReward::Close();
    Frames(10, 0.05f);

    // The treasure box after a play.
    Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 2);
    auto run = ZelkorGames::CoroutineManager::Instance()->StartRoutine(miner->Mining());
    Shoot("AdGacha");
    miner->CancelMin();
    Frames(10, 0.05f);

    // The play and what shows over it.
    ShowFull("Play");
    Shoot("Play");
    for (const char* page : {"Pause", "Continue", "SongLoading", "Tutorial_NoteHit", "Tutorial_NotePath", "Tutorial_NoteTap"}) Overlay(page);

    // A full-combo result.
    play.LastGameResultInfo = MainGamePlayData::GameResultInfo(song, true, 1.f, 1.f, 123456, {}, {1, 12}, true);
    MainGamePlayData::isLastGameHighScore = true;
    if (auto* page = world.FindObjectsOfType<UI_ResultInfo>(true).front()) {
        page->mainGamePlayData = &play;
        page->nextSongData = song;
    }
    ShowFull("Result");
    Frames(80, 0.05f);
    Shoot("Result_FullCombo");
    // A finger held on the replay button: it shows its pressed colours.
    if (auto* page = world.FindObjectsOfType<UI_ResultInfo>(true).front(); page && HoldDown(page->btnReplay.get())) {
        Shoot("Result_ReplayHeld");
        LetGoAt({2.f, 2.f});
    }

    Report();
}

INSTANTIATE_TEST_SUITE_P(Looks, GalleryTest,
                         ::testing::Values(Look{540, 960, "en"}, Look{540, 960, "zh-CN"}, Look{1080, 1920, "en"}, Look{1080, 1920, "zh-CN"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name = std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.language;
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
